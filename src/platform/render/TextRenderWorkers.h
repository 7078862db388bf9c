#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/WorkerPool.h"
#include "platform/render/TextPixels.h"
#include "platform/render/TextStyle.h"

class FontLibrary;
class FontResolver;

// Texts rendered ahead: a few threads, each taking a font library of its own for a job. Each
// thread makes its library as the workers start, and they are only Ready once one is made; the
// libraries find their faces through one shared resolver.
class TextRenderWorkers {
public:
    // A text to render, and its pixels once rendered.
    struct Job {
        std::string key, utf8;
        TextStyle style;
        TextPixels pixels;
    };
    // `threads` threads, each making its font library over `resolver` at once.
    TextRenderWorkers(unsigned threads, FontResolver& resolver);
    // Waits for the jobs under way; the ones not started are dropped.
    ~TextRenderWorkers();
    TextRenderWorkers(const TextRenderWorkers&) = delete;
    TextRenderWorkers& operator=(const TextRenderWorkers&) = delete;
    // Whether a font library is open, so that a job can start.
    bool Ready();
    // Renders the job's text on a thread; it comes back from TakeDone.
    void Start(std::unique_ptr<Job> job);
    // The jobs finished since the last call; with `waitForOne`, first waits until one is.
    std::vector<std::unique_ptr<Job>> TakeDone(bool waitForOne);

private:
    std::mutex mutex_;
    std::condition_variable changed_; // a library came free, or a job is done
    std::vector<std::unique_ptr<FontLibrary>> idle_;
    std::vector<std::unique_ptr<Job>> done_;
    unsigned ready_ = 0;
    WorkerPool pool_; // last: stopped first
};
