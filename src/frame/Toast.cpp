#include "frame/Toast.h"

#include "frame/EasingUtil.h"
#include "frame/GameUtil.h"
#include "frame/UiBuild.h"
#include "platform/core/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void Toast::InitToast() {
    if (!rectTrs) rectTrs = &rect();
    object()->SetAsLastSibling();
    rectTrs->localScale = {1, 1, 1};
    rectTrs->sizeDelta = {0, 135};
    rectTrs->anchoredPosition = {0, 0};
}

Routine Toast::ShowToastByKey(std::string key) {
    if (messageText) messageText->text = GameUtil::GetTextValue(key, messageText.get());
    Vec2 start = rectTrs->anchoredPosition;
    const Vec2 end{0, -180};
    float elapsed = 0;
    while (elapsed < showTime) {
        elapsed += runtime().time.deltaTime;
        float t = std::min(1.f, elapsed / showTime);
        rectTrs->anchoredPosition = {EasingUtil::easeOutBack(start.x, end.x, t),
                                     EasingUtil::easeOutBack(start.y, end.y, t)};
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
        co_await WaitForSeconds{viewTime};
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
