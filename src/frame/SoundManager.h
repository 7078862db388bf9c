#pragma once
#include <map>
#include <queue>
#include <string>

#include "platform/core/Component.h"

class AudioDevice;

// The seven effect sounds, with their uses.
enum class EffectSound : int32_t {
    Touch = 0,
    CardTouch = 1,
    CardAnswer = 2,
    Collecting = 3,
    Result = 4,
    Coin = 5,
    Unlock = 6
};

// Plays the music and the effects, obeying the sound setting; effects can wait for a delay.
class SoundManager : public Component {
public:
    std::string bgm = "sounds/bgm.ogg";
    std::string touchEff = "sounds/touch.ogg";
    std::string cardTouchEff = "sounds/cardTouch.ogg";
    std::string cardAnswerEff = "sounds/cardAnswer.ogg";
    std::string collectingEff = "sounds/collecting.ogg";
    std::string resultEff = "sounds/result.ogg";
    std::string coinEff = "sounds/coin.ogg";
    std::string unlockEff = "sounds/unlock.ogg";
    std::map<EffectSound, std::string> effectDic;
    std::queue<EffectSound> delayEffQueue;
    bool isSoundOn = true;

    void Awake() override;
    // Plays an effect now, or after `delay` seconds (in request order); nothing when sound is off.
    void PlayEffect(EffectSound effSound, float delay = 0);
    // Starts the music when sound is on and it is not playing yet.
    void PlayBGM();
    // Reads the stored sound setting and applies it (music on or off).
    void ApplySetting();
    // Music volume 0 … 1 (the result view lowers it).
    void SetMusicVolume(float volume);
    bool isMusicPlaying() const { return musicPlaying_; }

private:
    AudioDevice& Audio() const;
    void PlayDelayed();
    bool musicPlaying_ = false;
};
