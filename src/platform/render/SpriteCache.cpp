#include "platform/render/SpriteCache.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/SvgRasterizer.h"
#include "platform/storage/RegularFile.h"

unsigned SpriteCache::DefaultThreads() {
    // Enough to make a new screen's rasters side by side, leaving cores to the frame's drawing.
    unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores / 3, 1u, 4u);
}

SpriteCache::SpriteCache(Renderer& renderer, std::string contentDir, unsigned rasterThreads,
                         std::shared_ptr<SvgRasterizer> svg)
    : renderer_(renderer), contentDir_(std::move(contentDir)),
      svg_(svg ? std::move(svg) : std::make_shared<SvgRasterizer>()),
      pool_(rasterThreads, WorkerPool::Priority::Background) {}

SpriteCache::~SpriteCache() {
    pool_.Shutdown();
    Clear();
}

void SpriteCache::Clear() {
    for (auto& [k, e] : cache_)
        renderer_.DestroyTexture(e.tex);
    cache_.clear();
    made_.clear();
    asks_.clear();
    bytes_ = 0;
    // Rasters still being made land afterwards, as new ones.
}

static std::string ShapeSvg(const std::string& id, int w, int h) {
    std::ostringstream s;
    s << "<svg xmlns='http://www.w3.org/2000/svg' width='" << w << "' height='" << h << "'>";
    if (id.rfind("shape:shadow:", 0) == 0) {
        double ratio = 0, blurShare = 0;
        std::sscanf(id.c_str() + std::string("shape:shadow:").size(), "%lf:%lf", &ratio, &blurShare);
        const double blur = blurShare * std::min(w, h);
        double iw = std::max(1.0, w - 4 * blur), ih = std::max(1.0, h - 4 * blur);
        double r = ratio * std::min(iw, ih);
        s << "<filter id='b' x='-50%' y='-50%' width='200%' height='200%'><feGaussianBlur stdDeviation='"
          << blur << "'/></filter><rect x='" << 2 * blur << "' y='" << 2 * blur << "' width='" << iw
          << "' height='" << ih << "' rx='" << r << "' ry='" << r << "' fill='#fff' filter='url(#b)'/>";
    } else if (id == "shape:circle") {
        s << "<ellipse cx='" << w / 2.0 << "' cy='" << h / 2.0 << "' rx='" << w / 2.0 << "' ry='" << h / 2.0
          << "' fill='#fff'/>";
    } else {
        double ratio = std::atof(id.c_str() + std::string("shape:rrect:").size());
        double r = ratio * std::min(w, h);
        s << "<rect width='" << w << "' height='" << h << "' rx='" << r << "' ry='" << r << "' fill='#fff'/>";
    }
    s << "</svg>";
    return s.str();
}

std::string SpriteCache::Svg(const std::string& id, int w, int h, bool& ok) {
    ok = true;
    if (id.rfind("shape:", 0) == 0) return ShapeSvg(id, w, h);
    auto it = files_.find(id);
    if (it != files_.end()) return it->second;
    // A drawing is a regular file of at most a few megabytes: a FIFO would hang the frame, a device
    // would fill memory.
    constexpr size_t kMaxSvgBytes = 4u << 20;
    std::string text;
    const std::string path = contentDir_ + "/" + id;
    if (const int rc = RegularFile::Read(path, text, kMaxSvgBytes); rc != 0) {
        Log::Info("[sprites] " + path + ": " + RegularFile::Why(rc, kMaxSvgBytes));
        ok = false;
        return {};
    }
    return files_[id] = std::move(text);
}

// The root element's width and height when both are plain pixel numbers: what librsvg would
// answer, without parsing the whole drawing on the main thread.
static std::optional<Vec2> DeclaredSize(const std::string& svg) {
    const size_t open = svg.find("<svg");
    const size_t close = open == std::string::npos ? open : svg.find('>', open);
    if (close == std::string::npos) return std::nullopt;
    const std::string tag = svg.substr(open, close - open);
    auto number = [&](const char* name) -> float {
        const size_t at = tag.find(name);
        if (at == std::string::npos) return 0;
        const char* start = tag.c_str() + at + std::strlen(name);
        char* end = nullptr;
        const float v = std::strtof(start, &end);
        // Units other than pixels (mm, em, %) are left to librsvg.
        if (end == start || !(std::strncmp(end, "\"", 1) == 0 || std::strncmp(end, "px\"", 3) == 0)) return 0;
        return v;
    };
    const Vec2 size{number(" width=\""), number(" height=\"")};
    if (!(size.x > 0 && size.y > 0)) return std::nullopt;
    return size;
}

std::optional<Color> SpriteCache::ColourAt(const std::string& id, int w, int h, Vec2 at) {
    bool ok = true;
    const std::string svg = Svg(id, w, h, ok);
    if (!ok || w <= 0 || h <= 0) return std::nullopt;
    const std::vector<uint32_t> px = svg_->Rasterize(svg, w, h, 0xFFFFFF);
    if (px.size() != size_t(w) * size_t(h)) return std::nullopt;
    const int x = std::clamp(int(at.x * w), 0, w - 1), y = std::clamp(int(at.y * h), 0, h - 1);
    const uint32_t p = px[size_t(y) * w + x];
    const float a = float(p >> 24) / 255;
    if (a <= 0) return Color(0, 0, 0, 0);
    auto channel = [&](int shift) { return std::min(1.f, float((p >> shift) & 0xFF) / 255 / a); };
    return Color(channel(16), channel(8), channel(0), a);
}

Vec2 SpriteCache::NaturalSize(const std::string& id) {
    if (id.rfind("shape:", 0) == 0) return {100, 100};
    if (auto it = natural_.find(id); it != natural_.end()) return it->second;
    bool ok;
    std::string data = Svg(id, 0, 0, ok);
    Vec2 size{100, 100};
    if (auto declared = ok ? DeclaredSize(data) : std::nullopt) return natural_[id] = *declared;
    if (auto own = ok ? svg_->NaturalSize(data) : std::nullopt) size = *own;
    return natural_[id] = size;
}

size_t SpriteCache::BudgetForScreen(int w, int h) {
    return kScreensKept * size_t(std::max(w, 1)) * size_t(std::max(h, 1)) * 4;
}

uint32_t SpriteCache::Rgb(Color c) { return uint32_t(c.R8()) << 16 | uint32_t(c.G8()) << 8 | c.B8(); }

std::string SpriteCache::Key(const std::string& id, int w, int h, uint32_t rgb) {
    char tag[32];
    std::snprintf(tag, sizeof tag, "|%06x|%dx%d", unsigned(rgb), w, h);
    return id + tag;
}

Texture* SpriteCache::Cached(const std::string& key) {
    auto it = cache_.find(key);
    if (it == cache_.end()) return nullptr;
    it->second.lastUse = ++clock_;
    it->second.frame = frame_;
    return it->second.tex;
}

std::optional<SpriteCache::Made> SpriteCache::Nearby(const std::string& id, std::optional<uint32_t> rgb,
                                                     int w, int h, bool close) {
    auto it = made_.find(id);
    if (it == made_.end()) return std::nullopt;
    // Waiting for rasters, a frame stands in with what the cache would hold on no budget, made
    // again when evicted, so that its picture does not depend on the budget; else with what is in.
    const bool anyMade = waitBudgetMs < 0;
    const float aspect = float(w) / float(h);
    // The smallest raster at least as large; else the largest smaller one.
    const Made* best = nullptr;
    for (const Made& m : it->second) {
        if (!anyMade && !m.kept) continue;
        if (rgb && m.rgb != *rgb) continue;
        if (close && (m.w > 2 * w + 2 || m.h > 2 * h + 2 || 2 * m.w + 2 < w || 2 * m.h + 2 < h)) continue;
        if (std::abs(float(m.w) / float(m.h) - aspect) > 0.05f * aspect) continue;
        const bool larger = m.w >= w && m.h >= h;
        const bool bestLarger = best && best->w >= w && best->h >= h;
        if (!best || (larger && (!bestLarger || m.w < best->w)) || (!larger && !bestLarger && m.w > best->w))
            best = &m;
    }
    return best ? std::optional<Made>(*best) : std::nullopt;
}

Texture* SpriteCache::TextureOf(const std::string& id, const std::optional<Made>& m) {
    if (!m) return nullptr;
    const std::string key = Key(id, m->w, m->h, m->rgb);
    if (Texture* t = Cached(key)) return t;
    if (waitBudgetMs >= 0) return nullptr;
    Request(id, m->w, m->h, Color::RGBA8(uint8_t(m->rgb >> 16), uint8_t(m->rgb >> 8), uint8_t(m->rgb)));
    return Await(key, true) ? Cached(key) : nullptr;
}

bool SpriteCache::Wanted(const std::string& key) {
    // Only a size asked for frame after frame is made: the passing sizes of an animation are not,
    // however often the animation plays.
    if (asks_.size() > 4096) asks_.clear();
    Ask& a = asks_[key];
    a.streak = a.frame + 1 == frame_ ? a.streak + 1 : (a.frame == frame_ ? a.streak : 1);
    a.frame = frame_;
    return a.streak >= kAsksBeforeMaking;
}

void SpriteCache::Request(const std::string& id, int w, int h, Color bake) {
    const uint32_t rgb = Rgb(bake);
    std::string key = Key(id, w, h, rgb);
    if (cache_.count(key) || pending_.count(key) || failed_.count(id)) return;
    bool ok;
    std::string svg = Svg(id, w, h, ok);
    if (!ok) {
        failed_[id] = true;
        Log::Error("sprite could not be read: " + id);
        return;
    }
    pending_.insert(key);
    auto job = std::make_shared<Job>(Job{std::move(key), id, {rgb, w, h}, ++asked_, {}});
    pool_.Submit([job, svg = std::move(svg), rasterizer = svg_, finished = finished_] {
        job->pixels = rasterizer->Rasterize(svg, job->made.w, job->made.h, job->made.rgb);
        std::lock_guard lock(finished->mutex);
        finished->jobs.push_back(job);
        finished->ready.notify_all();
    });
}

void SpriteCache::Collect() {
    std::vector<std::shared_ptr<Job>> jobs;
    {
        std::lock_guard lock(finished_->mutex);
        jobs.swap(finished_->jobs);
    }
    // Workers finish in any order; the cache's use clock and the stand-ins' lists must not.
    std::sort(jobs.begin(), jobs.end(), [](const auto& a, const auto& b) { return a->asked < b->asked; });
    for (auto& job : jobs) {
        pending_.erase(job->key);
        if (job->pixels.empty()) {
            if (!failed_[job->id]) Log::Error("sprite could not be read: " + job->id);
            failed_[job->id] = true;
            continue;
        }
        const Made m = job->made;
        Texture* tex = renderer_.AdoptPremultiplied(m.w, m.h, std::move(job->pixels));
        if (!tex) continue;
        cache_[job->key] = {tex, ++clock_, frame_, job->id, m};
        std::vector<Made>& made = made_[job->id];
        auto same = std::find_if(made.begin(), made.end(), [&](const Made& x) { return x.Same(m); });
        if (same == made.end())
            made.push_back(m);
        else
            same->kept = true;
        bytes_ += Bytes(m);
    }
    if (bytes_ > budgetBytes) Evict();
}

void SpriteCache::AwaitAll() {
    {
        std::unique_lock lock(finished_->mutex);
        finished_->ready.wait(lock, [&] { return finished_->jobs.size() >= pending_.size(); });
    }
    Collect();
}

bool SpriteCache::Await(const std::string& key, bool always) {
    using Clock = std::chrono::steady_clock;
    // Taking in only the one asked for would let the others that happen to be done stand in
    // for the rest of the frame: which ones those are is up to the workers.
    if (waitBudgetMs < 0 && always && pending_.count(key)) AwaitAll();
    while (pending_.count(key)) {
        if (!always && waitLeftMs_ <= 0) return false;
        const auto start = Clock::now();
        {
            std::unique_lock lock(finished_->mutex);
            auto some = [&] { return !finished_->jobs.empty(); };
            if (always)
                finished_->ready.wait(lock, some);
            else
                finished_->ready.wait_for(lock, std::chrono::duration<double, std::milli>(waitLeftMs_), some);
        }
        waitLeftMs_ -= std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        Collect();
    }
    return cache_.count(key) > 0;
}

void SpriteCache::NextFrame() {
    ++frame_;
    waitLeftMs_ = waitBudgetMs;
    if (waitBudgetMs < 0)
        AwaitAll();
    else
        Collect();
}

bool SpriteCache::TakeMade() {
    Collect();
    return pending_.empty();
}

Texture* SpriteCache::Get(const std::string& id, int w, int h, Color bake) {
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return nullptr;
    const std::string key = Key(id, w, h, Rgb(bake));
    if (Texture* t = Cached(key)) return t;
    Request(id, w, h, bake);
    return Await(key, true) ? Cached(key) : nullptr;
}

SpriteDraw SpriteCache::Draw(const std::string& id, int w, int h, Color colour) {
    return Resolve(id, w, h, colour, true);
}

void SpriteCache::Prefetch(const std::string& id, int w, int h, Color colour) {
    Resolve(id, w, h, colour, false);
}

SpriteDraw SpriteCache::Resolve(const std::string& id, int w, int h, Color colour, bool mayWait) {
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return {};
    const Color white = Color::White();
    colour.a = 1;
    const uint32_t rgb = Rgb(colour), plain = Rgb(white);
    const std::string key = Key(id, w, h, rgb);
    if (Texture* t = Cached(key)) return {t, white};
    if (failed_.count(id)) return {};
    // What could stand in: this colour near this size, or white tinted.
    const std::optional<Made> near = Nearby(id, rgb, w, h, true);
    const std::optional<Made> nearWhite = rgb != plain ? Nearby(id, plain, w, h, true) : std::nullopt;
    // What is worth making: the exact raster once asked for often enough; else, with nothing near,
    // this colour when the sprite has no other colour near this size (its colour is most likely
    // steady), or white when it has (the colour is changing, and every later colour can share it).
    std::optional<Color> make;
    if (Wanted(key))
        make = colour;
    else if (!near && !nearWhite)
        make = rgb == plain || Nearby(id, std::nullopt, w, h, true) ? white : colour;
    if (make) Request(id, w, h, *make);
    if (!mayWait) return {};
    const bool steady = waitBudgetMs < 0;
    auto made = [&]() -> SpriteDraw {
        const uint32_t m = Rgb(*make);
        return {Cached(Key(id, w, h, m)), m == rgb ? white : colour};
    };
    if (make && steady && Await(Key(id, w, h, Rgb(*make)), true)) return made();
    if (Texture* t = TextureOf(id, near)) return {t, white};
    if (Texture* t = TextureOf(id, nearWhite)) return {t, colour};
    // Still being made: any size of it, blurred or coarse for a moment, rather than waiting.
    if (Texture* t = TextureOf(id, Nearby(id, rgb, w, h, false))) return {t, white};
    if (rgb != plain)
        if (Texture* t = TextureOf(id, Nearby(id, plain, w, h, false))) return {t, colour};
    // Nothing of it yet: worth a wait within the frame's budget.
    if (make && Await(Key(id, w, h, Rgb(*make)), false)) return made();
    return {};
}

void SpriteCache::Evict() {
    std::vector<std::pair<uint64_t, std::string>> order;
    for (auto& [k, e] : cache_)
        if (e.frame != frame_) order.push_back({e.lastUse, k});
    std::sort(order.begin(), order.end());
    for (size_t i = 0; i < order.size() && bytes_ > budgetBytes; ++i) {
        auto it = cache_.find(order[i].second);
        // The sprite's list of rasters keeps it, as no longer in.
        const Made gone = it->second.made;
        if (auto m = made_.find(it->second.id); m != made_.end())
            for (Made& x : m->second)
                if (x.Same(gone)) x.kept = false;
        bytes_ -= Bytes(gone);
        renderer_.DestroyTexture(it->second.tex);
        cache_.erase(it);
    }
}
