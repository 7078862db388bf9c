#pragma once
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class CanvasScaler;
class Image;
class Object;
class Runtime;
class Text;

// A house video on screen: a full-screen card over the game (bouncing logo blocks, a progress ring,
// a countdown and a close button) that counts its seconds down.
class HouseVideoCard : public Component {
public:
    // Puts up a card of `seconds` above every screen, popup and toast. `onEnd` hears how it ended:
    // run to its end (true), or closed early by its button or the back key (false).
    static HouseVideoCard* Open(Runtime& rt, float seconds, std::function<void(bool watchedToEnd)> onEnd);
    // Takes the card down (at the end of the frame).
    void Close();
    // Seconds left of the video.
    float SecondsLeft() const;
    // Moves the video on; at its end, tells how it ended.
    void Update() override;

private:
    // Animates the blocks, lights the ring and counts down for the time elapsed.
    void Show();
    // Tells the owner how the video ended (it may close the card).
    void End(bool watchedToEnd);
    std::function<void(bool)> onEnd_;
    float length_ = 15, elapsed_ = 0;
    std::vector<Ref<Image>> blocks_, dots_;
    Ref<Text> countdown_;
    Ref<CanvasScaler> scaler_;
};
