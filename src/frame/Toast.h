#pragma once
#include <queue>
#include <string>

#include "frame/Singleton.h"

class Text;

// The banner of the in-game screen that slides 180 units down into view with a hint.
class Toast : public Component {
public:
    Ref<RectTransform> rectTrs;
    Ref<Text> messageText;
    float showTime = 0.35f;

    // Puts the banner on top of its siblings at its hidden place.
    void InitToast();
    // Sets the text of `key` and slides the banner in; the routine ends when the slide is done.
    Routine ShowToastByKey(std::string key);
    // Back to the hidden place at once.
    void HideToast();
};

// Queues toast keys so toasts show one after another, never twice for the same key at once.
class ToastManager : public Singleton<ToastManager> {
public:
    std::string toastTemplate = "Toast";
    float viewTime = 2.0f;
    float toastWaitInterval = 0.3f;
    Ref<Object> toastParent;
    Ref<Toast> currToast;
    std::queue<std::string> messagekeyQueue;
    RoutineHandle toastRoutine;
    std::string currKey;

    void Awake() override { AwakeAsPersistent(); }
    // Builds the banner of the current screen under its "Canvas" object.
    void InitToastMgr();
    // Queues a key unless it is showing or queued already.
    void PushMessage(const std::string& key);
    // Stops showing, hides the banner and forgets every queued key.
    void ResetMessageQueue();
    bool isShowing() const { return !toastRoutine.IsDone(); }

private:
    Routine ShowAll();
    RoutineHandle slide_;
};

// Registers the banner template "Toast".
void RegisterToastTemplate(Resources& resources);
