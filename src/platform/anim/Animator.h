#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"

class Object;

// A keyframed property of one object of the animated tree.
struct AnimTrack {
    enum class Property { Scale, ScaleX, ScaleY, Rotation, PosX, PosY, Alpha, Active };
    std::string path; // child path from the animator's object; "" for itself
    Property property = Property::Scale;
    std::vector<std::pair<float, float>> keys; // (time, value), linear between keys
};

// A track of `property` of the object at `path`, through `keys`.
inline AnimTrack Track(const std::string& path, AnimTrack::Property property,
                       std::vector<std::pair<float, float>> keys) {
    return {path, property, std::move(keys)};
}

// A named clip: tracks, a length, looping, and events at given times.
struct AnimClip {
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<AnimTrack> tracks;
    std::vector<std::pair<float, std::string>> events;
};

// Plays named states (clips defined in code). Bool parameters drive transitions between states;
// events call `onEvent` with their name when the playhead passes them. Advances in frame step 5.
class Animator : public Component {
public:
    struct Transition {
        std::string from; // "" = from any state
        std::string to;
        std::string parameter;
        bool value = true;
    };
    void AddState(AnimClip clip) { clips_[clip.name] = std::move(clip); }
    void AddTransition(Transition t) { transitions_.push_back(std::move(t)); }
    // Starts a state from its beginning.
    void Play(const std::string& state);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    const std::string& currentState() const { return state_; }
    // Seconds into the current state.
    float stateTime() const { return time_; }
    std::function<void(const std::string&)> onEvent;
    std::string defaultState;

    void Awake() override;
    void OnEnable() override;

private:
    void Tick(float dt);
    void Apply();
    std::map<std::string, AnimClip> clips_;
    std::vector<Transition> transitions_;
    std::map<std::string, bool> bools_;
    std::string state_;
    float time_ = 0;
};
