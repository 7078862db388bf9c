#pragma once
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvent.h"

// Logs "name:event" for the pointer events its object gets, and where each enter happened.
struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    std::vector<Vec2>* enteredAt = nullptr;
    bool OnPointerDown(PointerEvent&) override { return Note("down"); }
    bool OnPointerUp(PointerEvent&) override { return Note("up"); }
    bool OnPointerEnter(PointerEvent& e) override {
        if (enteredAt) enteredAt->push_back(e.position);
        return Note("enter");
    }
    bool OnPointerExit(PointerEvent&) override { return Note("exit"); }
    bool Note(const char* what) {
        log->push_back(object()->name + ":" + what);
        return true;
    }
};

// Makes `rt` a 720 × 1280 screen whose root canvas "Screen" is one full-screen button counting its
// clicks in `clicks`; returns that canvas.
inline Object* ClickCountingScreen(Runtime& rt, int& clicks) {
    rt.device.screenWidth = 720;
    rt.device.screenHeight = 1280;
    Object* canvas = Object::Create("Screen");
    canvas->AddComponent<CanvasScaler>();
    canvas->AddComponent<Canvas>();
    Object* b = Object::Create("ScreenButton", canvas);
    b->rect().Stretch();
    b->AddComponent<Image>();
    b->AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
    return canvas;
}

// A press and a release at screen pixel `px`, one frame of 1/60 s each.
inline void TapAt(Runtime& rt, Vec2 px) {
    for (bool held : {true, false}) {
        rt.input.BeginFrame();
        rt.input.pointerPosition = px;
        rt.input.pointerDown = held;
        rt.input.pointerUp = !held;
        rt.input.pointerHeld = held;
        rt.Frame(1.f / 60.f);
    }
}

// A 720 × 1280 screen (scale 1) with a root canvas.
struct Scene {
    Runtime rt;
    Object* canvas;
    Scene() {
        rt.device.screenWidth = 720;
        rt.device.screenHeight = 1280;
        canvas = Object::Create("Canvas");
        canvas->AddComponent<CanvasScaler>();
        canvas->AddComponent<Canvas>();
    }
    Image* Box(const char* name, Vec2 pos, Vec2 size = {100, 100}, Object* parent = nullptr) {
        Object* o = Object::Create(name, parent ? parent : canvas);
        o->rect().SetFixed({0.5f, 0.5f}, size, pos);
        return o->AddComponent<Image>();
    }
    // Screen pixel (y up) of a canvas point relative to the centre.
    static Vec2 Px(Vec2 p) { return {360 + p.x, 640 + p.y}; }
    // One frame with the pointer at a canvas point, set through the polled state only.
    void Pointer(Vec2 canvasPoint, bool held) {
        bool was = rt.input.pointerHeld;
        rt.input.BeginFrame();
        rt.input.pointerPosition = Px(canvasPoint);
        rt.input.pointerHeld = held;
        rt.input.pointerDown = held && !was;
        rt.input.pointerUp = !held && was;
        rt.Frame(1.f / 60);
    }
};
