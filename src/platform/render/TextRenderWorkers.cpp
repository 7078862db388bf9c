/*
 * Runs text jobs on a pool, lending each job one font library from an idle list for as long as it
 * renders. One mutex guards the idle list, the finished list and the ready count, while rendering
 * and library creation happen outside it so they can overlap.
 */
#include "platform/render/TextRenderWorkers.h"

#include "platform/render/FontLibrary.h"
#include "platform/render/TextRaster.h"

TextRenderWorkers::TextRenderWorkers(unsigned threads, FontResolver& resolver) : pool_(threads) {
    for (unsigned i = 0; i < threads; ++i)
        pool_.Submit([this, &resolver] {
            auto fonts = std::make_unique<FontLibrary>(resolver);
            std::lock_guard lock(mutex_);
            idle_.push_back(std::move(fonts));
            ++ready_;
            changed_.notify_all();
        });
}

TextRenderWorkers::~TextRenderWorkers() { pool_.Shutdown(); }

bool TextRenderWorkers::Ready() {
    std::lock_guard lock(mutex_);
    return ready_ > 0;
}

void TextRenderWorkers::Start(std::unique_ptr<Job> job) {
    // A shared pointer keeps the closure copyable, which a captured unique_ptr would not.
    pool_.Submit([this, job = std::shared_ptr<Job>(std::move(job))] {
        std::unique_ptr<FontLibrary> fonts;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return !idle_.empty(); });
            fonts = std::move(idle_.back());
            idle_.pop_back();
        }
        job->pixels = RenderText(*fonts, job->utf8, job->style);
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(fonts));
        done_.push_back(std::make_unique<Job>(std::move(*job)));
        // Jobs waiting for a library and a caller waiting for a result share this condition, so
        // all are woken to check their own.
        changed_.notify_all();
    });
}

std::vector<std::unique_ptr<TextRenderWorkers::Job>> TextRenderWorkers::TakeDone(bool waitForOne) {
    std::vector<std::unique_ptr<Job>> done;
    std::unique_lock lock(mutex_);
    // This wait has no timeout: ask for it only while a job is under way.
    if (waitForOne) changed_.wait(lock, [&] { return !done_.empty(); });
    done.swap(done_);
    return done;
}
