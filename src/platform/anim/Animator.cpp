/*
 * Plays one clip at a time and writes its sampled tracks into the object tree. Play, called
 * directly, from OnEnable or through a bool transition, switches the state, rewinds the clock and
 * poses the tree at once. After that, each late tick moves the clock, collects the events passed,
 * applies the pose and only then calls onEvent.
 */
#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Graphic.h"

void Animator::Awake() {
    runtime().AddLateTicker(this, [this](float dt) { Tick(dt); });
}

void Animator::OnEnable() {
    if (state_.empty() && !defaultState.empty()) Play(defaultState);
}

void Animator::Play(const std::string& state) {
    // An unknown name changes nothing: the current state and its clock run on.
    if (!clips_.count(state)) return;
    state_ = state;
    time_ = 0;
    Apply();
}

void Animator::SetBool(const std::string& name, bool value) {
    bools_[name] = value;
    // Transitions are tested only here, in the order they were added. Stopping at the first match
    // keeps the state just entered from setting off another.
    for (auto& t : transitions_)
        if ((t.from.empty() || t.from == state_) && t.parameter == name && t.value == value &&
            t.to != state_) {
            Play(t.to);
            break;
        }
}

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::Tick(float dt) {
    auto it = clips_.find(state_);
    if (it == clips_.end()) return;
    const AnimClip& clip = it->second;
    float before = time_;
    time_ += dt;
    std::vector<std::string> fired;
    for (auto& [t, name] : clip.events)
        if (t > before && t <= time_) fired.push_back(name);
    // With length 1, time 0.95 and dt 0.1, events after 0.95 and up to 1.05 are collected, the
    // clock wraps to 0.05, and events up to 0.05 follow.
    if (clip.loop && clip.length > 0 && time_ >= clip.length) {
        time_ -= clip.length;
        for (auto& [t, name] : clip.events)
            if (t <= time_) fired.push_back(name);
    }
    Apply();
    // Handlers run last, from copied names, because one may call Play and change state_ and time_.
    for (auto& name : fired)
        if (onEvent) onEvent(name);
}

static float Sample(const std::vector<std::pair<float, float>>& keys, float t) {
    if (keys.empty()) return 0;
    if (t <= keys.front().first) return keys.front().second;
    // Keys must be in ascending time. Two keys at the same time make a step: the first value holds
    // at that time, the second right after it.
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].first) {
            auto [t0, v0] = keys[i - 1];
            auto [t1, v1] = keys[i];
            return t1 > t0 ? v0 + (v1 - v0) * (t - t0) / (t1 - t0) : v1;
        }
    return keys.back().second;
}

void Animator::Apply() {
    auto it = clips_.find(state_);
    if (it == clips_.end()) return;
    // Without looping, time_ runs on past the length, so this clamp holds the last pose.
    float t = std::min(time_, it->second.length);
    for (auto& track : it->second.tracks) {
        Object* o = track.path.empty() ? object() : object()->Find(track.path);
        if (!o) continue;
        float v = Sample(track.keys, t);
        auto& r = o->rect();
        using P = AnimTrack::Property;
        switch (track.property) {
        case P::Scale:
            r.localScale = {v, v, v};
            break;
        case P::ScaleX:
            r.localScale.x = v;
            break;
        case P::ScaleY:
            r.localScale.y = v;
            break;
        case P::Rotation:
            r.localRotation = v;
            break;
        case P::PosX:
            r.anchoredPosition.x = v;
            break;
        case P::PosY:
            r.anchoredPosition.y = v;
            break;
        case P::Alpha:
            if (auto* g = o->GetComponent<Graphic>()) g->color.a = v;
            break;
        case P::Active:
            // Values between keys are linear, so a 0 to 1 track switches on halfway. The
            // animator's own object is left out.
            if (o != object()) o->SetActive(v >= 0.5f);
            break;
        }
    }
}
