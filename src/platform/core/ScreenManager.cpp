/*
 * Holds screen requests, as a name or as a ScreenLoad shared with the caller, until EndOfFrame
 * passes them to Activate; a finished background load gives way to a direct request and activates
 * at a later frame's end.
 */
#include "platform/core/ScreenManager.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/log/Log.h"

void ScreenManager::LoadScreen(const std::string& name) { pending_ = name; }

std::shared_ptr<ScreenLoad> ScreenManager::LoadScreenAsync(const std::string& name) {
    async_ = std::make_shared<ScreenLoad>();
    async_->screen = name;
    async_->framesLeft = asyncLoadFrames;
    return async_;
}

void ScreenManager::EndOfFrame() {
    if (async_) {
        // Loading climbs to 0.9 and waits there until activation is allowed.
        if (async_->framesLeft > 0) --async_->framesLeft;
        // With asyncLoadFrames at 2, the first frame's end gives 0.45 and the second 0.9; max
        // avoids dividing by zero when it is 0.
        async_->progress = 0.9f * (1.f - float(async_->framesLeft) / float(std::max(1, asyncLoadFrames)));
        if (async_->framesLeft == 0 && async_->allowActivation && pending_.empty()) {
            auto op = std::move(async_);
            Activate(op->screen);
            op->progress = 1;
            op->isDone = true;
        }
    }
    if (!pending_.empty()) {
        // Emptied before Activate, so a LoadScreen made during activation is kept for the next
        // frame's end.
        std::string name = std::move(pending_);
        pending_.clear();
        Activate(name);
    }
}

void ScreenManager::Activate(const std::string& name) {
    // Checked before anything is destroyed: an unknown name leaves the current screen standing.
    if (!runtime_.resources.Has(name)) {
        Log::Error("no screen named " + name);
        return;
    }
    runtime_.DestroyScreenObjects();
    ++runtime_.screenId_;
    current_ = name;
    history_.push_back(name);
    runtime_.resources.Instantiate(name, nullptr);
}
