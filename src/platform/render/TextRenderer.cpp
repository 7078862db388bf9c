/*
 * Answers each request from the cache if it can, then from a stretched rendering of a near size,
 * and renders only when neither will do. The pending set links the calling thread to the workers:
 * a key enters it when its job is started and leaves it when Collect takes the result in. The
 * cache, the pending set and the measurements are touched only by the calling thread; workers
 * receive copies of the text and style and hand back pixels.
 */
#include "platform/render/TextRenderer.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "platform/render/FontLibrary.h"
#include "platform/render/TextKey.h"
#include "platform/render/TextLayout.h"
#include "platform/render/TextRaster.h"
#include "platform/render/TextRenderWorkers.h"

unsigned TextRenderer::DefaultThreads() {
    unsigned cores = std::thread::hardware_concurrency();
    // 8 cores give 2 threads and 16 give 3; an unknown count, reported as 0, gives 1.
    return std::clamp(cores / 4, 1u, 3u);
}

TextRenderer::TextRenderer(Renderer& renderer, FontLibrary& fonts, unsigned threads)
    : fonts_(fonts), cache_(renderer),
      workers_(threads ? std::make_unique<TextRenderWorkers>(threads, fonts.resolver()) : nullptr) {}

TextRenderer::~TextRenderer() {
    // The workers go first, so no thread is still rendering while the rest is torn down.
    workers_.reset();
    Clear();
}

void TextRenderer::Clear() {
    cache_.Clear();
    standIns_.Clear();
    // Texts still being rendered ahead land afterwards, as new ones.
}

TextDraw TextRenderer::Draw(const std::string& utf8, const TextStyle& st) {
    if (utf8.empty()) return {};
    const std::string key = TextKey(utf8, st);
    auto cached = [&](const std::string& k, float stretch) -> std::optional<TextDraw> {
        if (std::optional<TextImage> image = cache_.Use(k)) return TextDraw{*image, stretch};
        return std::nullopt;
    };
    // An exact hit returns before the plan is made, so it does not add to the streak of asks.
    if (auto exact = cached(key, 1)) return *exact;
    const TextStandIns::Plan plan = standIns_.PlanFor(utf8, st, key, cache_, cache_.EntryLimit(Limits()));
    // Being rendered ahead: whatever stands in meanwhile, however coarse, rather than waiting.
    if (pending_.count(key)) {
        if (plan.close)
            if (auto d = cached(plan.close->key, plan.close->stretch)) return *d;
        if (plan.far)
            if (auto d = cached(plan.far->key, plan.far->stretch)) return *d;
    } else if (!plan.wanted && plan.close) {
        if (auto d = cached(plan.close->key, plan.close->stretch)) return *d;
    }
    return {Render(utf8, st), 1};
}

void TextRenderer::Prefetch(const std::string& utf8, const TextStyle& st) {
    if (utf8.empty() || !workers_) return;
    std::string key = TextKey(utf8, st);
    if (cache_.Has(key) || pending_.count(key)) return;
    // What drawing would render: the exact text once it is wanted, or when nothing near stands in.
    const TextStandIns::Plan plan = standIns_.PlanFor(utf8, st, key, cache_, cache_.EntryLimit(Limits()));
    // The same test as in Draw, so a text that will be drawn stretched does not take up a worker.
    if (!plan.wanted && plan.close) return;
    if (!workers_->Ready()) return;
    // The key must be recorded before it is moved into the job below.
    pending_.insert(key);
    auto job = std::make_unique<TextRenderWorkers::Job>();
    job->key = std::move(key);
    job->utf8 = utf8;
    job->style = st;
    workers_->Start(std::move(job));
}

void TextRenderer::NextFrame() {
    // The cache and the streaks step to the new frame before finished renderings are stored, so
    // those count as part of the new one.
    cache_.NextFrame(Limits());
    standIns_.NextFrame();
    Collect();
}

bool TextRenderer::TakeRendered() {
    Collect();
    // Until a thread has its fonts open nothing is rendered ahead: what is asked for meanwhile
    // would be rendered on the spot.
    return pending_.empty() && (!workers_ || workers_->Ready());
}

void TextRenderer::Collect(const std::string* waitFor) {
    if (!workers_) return;
    do {
        // A turn may bring in other jobs than the awaited one, so the loop repeats until that key
        // has left the pending set. Blocking is only asked for while the key is pending, which
        // means its job is still to come.
        for (auto& job : workers_->TakeDone(waitFor && pending_.count(*waitFor))) {
            pending_.erase(job->key);
            if (cache_.Has(job->key)) continue;
            Store(job->key, job->utf8, job->style, std::move(job->pixels));
            ++renderedAhead_;
        }
    } while (waitFor && pending_.count(*waitFor));
}

Vec2 TextRenderer::Measure(const std::string& utf8, const TextStyle& style) {
    // Layouts ask every frame (best fit); the answer only changes with the text or style.
    std::string key = TextKey(utf8, style);
    if (auto it = measured_.find(key); it != measured_.end()) return it->second;
    const std::optional<TextLayout> layout = LayOutText(fonts_, utf8, style);
    // The whole table is dropped rather than single entries; a limit of 600 lets it pass 2400
    // first. Lost sizes are just laid out again.
    if (measured_.size() > 4 * cache_.EntryLimit(Limits())) measured_.clear();
    return measured_[key] = layout ? Vec2{float(layout->width), float(layout->boxHeight)} : Vec2{0, 0};
}

TextImage TextRenderer::Render(const std::string& utf8, const TextStyle& st) {
    if (utf8.empty()) return {};
    const std::string key = TextKey(utf8, st);
    // Waiting for a rendering already under way avoids doing the same work twice; the cache lookup
    // that follows then finds it.
    if (pending_.count(key)) Collect(&key);
    if (std::optional<TextImage> image = cache_.Use(key)) return *image;
    TextPixels px = RenderText(fonts_, utf8, st);
    ++renderedHere_;
    return Store(key, utf8, st, std::move(px));
}

TextImage TextRenderer::Store(const std::string& key, const std::string& utf8, const TextStyle& st,
                              TextPixels&& pixels) {
    return cache_.Store(key, TextFamilyKey(utf8, st), {st.pixelSize, st.boxWidth, st.pixelsPerUnit},
                        std::move(pixels), Limits());
}
