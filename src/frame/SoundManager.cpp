/*
 * Turns effect requests and the stored sound setting into calls on the audio device, which is
 * looked up in the run's services at each use. Awake builds the table from effect to file that
 * immediate and delayed effects both read, so it must run before the first effect. Delayed effects
 * pass through a queue, with one timer started per request.
 */
#include "frame/SoundManager.h"

#include "frame/PlayerSettingsStore.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Runtime.h"

AudioDevice& SoundManager::Audio() const { return runtime().services.Get<AudioDevice>(); }

void SoundManager::Awake() {
    effectDic = {{EffectSound::Touch, touchEff},           {EffectSound::CardTouch, cardTouchEff},
                 {EffectSound::CardAnswer, cardAnswerEff}, {EffectSound::Collecting, collectingEff},
                 {EffectSound::Result, resultEff},         {EffectSound::Coin, coinEff},
                 {EffectSound::Unlock, unlockEff}};
    isSoundOn = true;
}

void SoundManager::PlayEffect(EffectSound effSound, float delay) {
    if (!isSoundOn) return;
    if (delay == 0) {
        Audio().PlayEffect(effectDic[effSound], 1);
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
    Audio().PlayEffect(effectDic[e], 1);
}

void SoundManager::PlayBGM() {
    // The flag keeps a repeated call from starting the track again; ApplySetting clears it on
    // stopping, so switching sound back on can start the music anew.
    if (!isSoundOn || musicPlaying_) return;
    Audio().PlayMusic(bgm, true);
    musicPlaying_ = true;
}

void SoundManager::ApplySetting() {
    isSoundOn = runtime().services.Get<PlayerSettingsStore>().SoundSetting();
    if (isSoundOn) {
        PlayBGM();
    } else {
        Audio().StopMusic();
        musicPlaying_ = false;
    }
}

void SoundManager::SetMusicVolume(float volume) { Audio().SetMusicVolume(volume); }
