/*
 * Shows short messages on sliding banners through two separate queues: hints on the current
 * screen's canvas, notices on a layer kept across screens. Pushing a key starts its queue's
 * routine only when none is running; a running one picks the new key up in its loop. InitToastMgr
 * must have built a banner before a hint is pushed, while the notice banner is built on first use.
 */
#include "frame/Toast.h"

#include "frame/EasingUtil.h"
#include "frame/GameUtil.h"
#include "frame/UiBuild.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void Toast::InitToast() {
    if (!rectTrs) rectTrs = &rect();
    object()->SetAsLastSibling();
    rectTrs->localScale = {1, 1, 1};
    rectTrs->sizeDelta = {0, 135};
    // With the template's anchors on the top edge and its pivot at the bottom, y = 0 puts the
    // whole banner above the screen; at the default -180 its 135 units span 45 to 180 below the
    // edge.
    rectTrs->anchoredPosition = {0, 0};
}

Routine Toast::ShowToastByKey(std::string key) {
    if (messageText) messageText->text = GameUtil::GetTextValue(key, messageText.get());
    Vec2 start = rectTrs->anchoredPosition;
    const Vec2 end = shownAt;
    float elapsed = 0;
    while (elapsed < showTime) {
        elapsed += runtime().time.deltaTime;
        float t = std::min(1.f, elapsed / showTime);
        rectTrs->anchoredPosition = {EasingUtil::easeOutBack(start.x, end.x, t),
                                     EasingUtil::easeOutBack(start.y, end.y, t)};
        // Leaving here avoids one more frame of waiting after the last step; the line after the
        // loop then sets the exact resting place, whatever the easing returned.
        if (elapsed >= showTime) break;
        co_await NextFrame{};
    }
    rectTrs->anchoredPosition = end;
}

void Toast::HideToast() {
    if (rectTrs) rectTrs->anchoredPosition = {0, 0};
}

void ToastManager::InitToastMgr() {
    StopRoutine(toastRoutine);
    // The slide was started on the banner, not on this component, so it is stopped there through
    // its own handle.
    if (Toast* t = currToast.get()) t->StopRoutine(slide_);
    toastRoutine = {};
    toastParent = runtime().FindObject("Canvas");
    Object* banner = runtime().resources.Instantiate(toastTemplate, toastParent.get());
    currToast = banner ? banner->GetComponent<Toast>() : nullptr;
    if (currToast) currToast->InitToast();
}

void ToastManager::PushMessage(const std::string& key) {
    if (!currToast) {
        Log::Error("Please INIT TOAST MGR");
        return;
    }
    if (key == currKey) return;
    // std::queue cannot be walked, so a copy is emptied to look for the key.
    for (auto q = messagekeyQueue; !q.empty(); q.pop())
        if (q.front() == key) return;
    messagekeyQueue.push(key);
    if (toastRoutine.IsDone()) toastRoutine = StartRoutine(ShowAll());
}

Routine ToastManager::ShowAll() {
    while (!messagekeyQueue.empty()) {
        std::string key = messagekeyQueue.front();
        messagekeyQueue.pop();
        currKey = key;
        if (Toast* t = currToast.get()) {
            slide_ = t->StartRoutine(t->ShowToastByKey(key));
            co_await slide_;
        }
        // The view time counts from the end of the slide: by default 0.35 seconds of sliding, 2 in
        // view, then a gap of 0.3.
        co_await WaitForSeconds{viewTime};
        // Looked up again after the wait, since the banner may have gone meanwhile. currKey stays
        // set until the gap is over, so PushMessage refuses the same key up to then.
        if (Toast* t = currToast.get()) {
            t->HideToast();
            co_await WaitForSeconds{toastWaitInterval};
            currKey.clear();
        }
    }
    toastRoutine = {};
}

void ToastManager::ResetMessageQueue() {
    StopRoutine(toastRoutine);
    if (Toast* t = currToast.get()) t->StopRoutine(slide_); // the slide belongs to the show
    toastRoutine = {};
    currKey.clear();
    if (Toast* t = currToast.get()) t->HideToast();
    messagekeyQueue = {};
}

void ToastManager::PushNotice(const std::string& key) {
    for (const std::string& k : noticeQueue_)
        if (k == key) return;
    noticeQueue_.push_back(key);
    if (noticeRoutine_.IsDone()) noticeRoutine_ = StartRoutine(ShowNotices());
}

Routine ToastManager::ShowNotices() {
    if (!noticeToast_) {
        // A layer of its own above the popups and the first-start page, kept across screens, so a
        // notice is read whatever is open and a screen change does not cut it short.
        Object* layer = UiBuild::CanvasRoot("NoticeLayer", kNoticeOrder);
        layer->GetComponent<CanvasScaler>()->matchWidthOrHeight = GameUtil::GetScaleMatch(runtime().device);
        runtime().KeepAcrossScreens(layer);
        Object* banner = runtime().resources.Instantiate(toastTemplate, layer);
        if (banner) {
            banner->name = "Notice";
            noticeToast_ = banner->GetComponent<Toast>();
        }
        if (!noticeToast_) {
            Log::Error("[QZ] no banner for the notices");
            // Queue and handle are both reset, so the next push starts a new routine that tries to
            // build the banner again.
            noticeQueue_.clear();
            noticeRoutine_ = {};
            co_return;
        }
        // At -330 the banner spans 195 to 330 units below the edge, which on canvases of equal
        // scale leaves a hint's 45 to 180 uncovered.
        noticeToast_->shownAt = {0, -330};
        noticeToast_->InitToast();
    }
    while (!noticeQueue_.empty() && noticeToast_) {
        Toast* t = noticeToast_.get();
        t->HideToast();
        t->StartRoutine(t->ShowToastByKey(noticeQueue_.front()));
        // The slide is not awaited, so its 0.35 seconds count within the 4 of the view time. The
        // key leaves the queue only afterwards, which keeps it in pendingNotices and makes
        // PushNotice refuse a duplicate while it shows.
        co_await WaitForSeconds{noticeViewTime};
        noticeQueue_.pop_front();
        if (Toast* banner = noticeToast_.get()) banner->HideToast();
        co_await WaitForSeconds{toastWaitInterval};
    }
    noticeRoutine_ = {};
}

void RegisterToastTemplate(Resources& resources) {
    resources.Register("Toast", [](Object* parent) {
        // A rounded dark banner across the top, hidden just above the screen's top edge.
        Object* o = Object::Create("Toast", parent);
        o->rect().anchorMin = {0, 1};
        o->rect().anchorMax = {1, 1};
        o->rect().pivot = {0.5f, 0};
        auto* bg = o->AddComponent<Image>();
        bg->color = Color(0.16f, 0.12f, 0.1f, 0.88f);
        bg->rounded = 34;
        bg->raycastTarget = false;
        Text* msg = UiBuild::TextAt(o, "Message", "", 32, Color::White(), {600, 110});
        msg->object()->rect().Stretch(40, 12, 40, 12);
        auto* toast = o->AddComponent<Toast>();
        toast->rectTrs = &o->rect();
        toast->messageText = msg;
        toast->showTime = 0.35f;
        return o;
    });
}
