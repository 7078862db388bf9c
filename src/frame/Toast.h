#pragma once
#include <deque>

#include <queue>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

class Resources;
class Text;

// The banner of the in-game screen that slides 180 units down into view with a hint.
class Toast : public Component {
public:
    Ref<RectTransform> rectTrs;
    Ref<Text> messageText;
    float showTime = 0.35f;
    // Where the banner rests once it has slid in.
    Vec2 shownAt{0, -180};

    // Puts the banner on top of its siblings at its hidden place.
    void InitToast();
    // Sets the text of `key` and slides the banner in; the routine ends when the slide is done.
    Routine ShowToastByKey(std::string key);
    // Back to the hidden place at once.
    void HideToast();
};

// Queues toast keys so toasts show one after another, never twice for the same key at once.
class ToastManager : public Component {
public:
    std::string toastTemplate = "Toast";
    float viewTime = 2.0f;
    float toastWaitInterval = 0.3f;
    Ref<Object> toastParent;
    Ref<Toast> currToast;
    std::queue<std::string> messagekeyQueue;
    RoutineHandle toastRoutine;
    std::string currKey;

    // Builds the banner of the current screen under its "Canvas" object.
    void InitToastMgr();
    // Queues a key unless it is showing or queued already.
    void PushMessage(const std::string& key);
    // Stops showing, hides the banner and forgets every queued key.
    void ResetMessageQueue();
    bool isShowing() const { return !toastRoutine.IsDone(); }

    // How long a store notice stays in view.
    float noticeViewTime = 4.0f;
    // Draw order of the notices' layer: above the popups and the first-start page, below alerts.
    static constexpr int kNoticeOrder = 200000;
    // Notices the player must read (a save that failed, a damaged save kept aside): shown one after
    // another on a layer of their own that outlives screen changes, never taking a touch; a level's
    // reset or clear does not drop them.
    void PushNotice(const std::string& key);
    // The notices not yet shown, the one showing first.
    const std::deque<std::string>& pendingNotices() const { return noticeQueue_; }
    // The banner of the notices, absent until the first one shows.
    Toast* noticeBanner() const { return noticeToast_.get(); }

private:
    Routine ShowAll();
    Routine ShowNotices();
    RoutineHandle slide_;
    std::deque<std::string> noticeQueue_;
    RoutineHandle noticeRoutine_;
    Ref<Toast> noticeToast_;
};

// Registers the banner template "Toast".
void RegisterToastTemplate(Resources& resources);
