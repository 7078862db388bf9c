#include "frame/SoundManager.h"

#include "frame/GameServices.h"
#include "platform/audio/AudioDevice.h"

void SoundManager::Awake() {
    if (!AwakeAsPersistent()) return;
    effectDic = {{EffectSound::Touch, touchEff},           {EffectSound::CardTouch, cardTouchEff},
                 {EffectSound::CardAnswer, cardAnswerEff}, {EffectSound::Collecting, collectingEff},
                 {EffectSound::Result, resultEff},         {EffectSound::Coin, coinEff},
                 {EffectSound::Unlock, unlockEff}};
    isSoundOn = true;
}

void SoundManager::PlayEffect(EffectSound effSound, float delay) {
    if (!isSoundOn) return;
    if (delay == 0) {
        if (AudioDevice* a = runtime().audio) a->PlayEffect(effectDic[effSound], 1);
        return;
    }
    delayEffQueue.push(effSound);
    Invoke([this] { PlayDelayed(); }, delay);
}

void SoundManager::PlayDelayed() {
    // The head of the queue plays at each delay step, so effects keep their request order.
    if (delayEffQueue.empty()) return;
    EffectSound e = delayEffQueue.front();
    delayEffQueue.pop();
    if (AudioDevice* a = runtime().audio) a->PlayEffect(effectDic[e], 1);
}

void SoundManager::PlayBGM() {
    if (!isSoundOn || musicPlaying_) return;
    if (AudioDevice* a = runtime().audio) a->PlayMusic(bgm, true);
    musicPlaying_ = true;
}

void SoundManager::ApplySetting() {
    isSoundOn = GameServices::Get().SoundSetting();
    if (isSoundOn) {
        PlayBGM();
    } else {
        if (AudioDevice* a = runtime().audio) a->StopMusic();
        musicPlaying_ = false;
    }
}

void SoundManager::SetMusicVolume(float volume) {
    if (AudioDevice* a = runtime().audio) a->SetMusicVolume(volume);
}
