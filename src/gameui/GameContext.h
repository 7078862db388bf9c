#pragma once
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "platform/core/Ref.h"
#include "platform/core/Runtime.h"
#include "platform/core/TypeName.h"

class PlayerPrefsManager;
class StageMapManager;
class CollectingManager;
class CountryManager;
class SoundManager;
class ToastManager;
class PopupManager;

// The run's game services, made once by the boot before the first screen and installed in the run's
// registry: every screen's components reach it through their own runtime (`GameContext::Of`). Nothing
// here is made on demand; a room's own run-long manager above this library (the videos, the cloud,
// the cross-promotion) comes from the registry by type, and a part of the current screen (its
// controller, its coin area) is found in the screen, both throwing when they are missing.
class GameContext {
public:
    GameContext(Runtime& rt, PlayerPrefsManager& store, StageMapManager& stageMaps,
                CollectingManager& collection, CountryManager& country, SoundManager& sound,
                ToastManager& toasts, PopupManager& popups)
        : rt(rt), store(store), stageMaps(stageMaps), collection(collection), country(country), sound(sound),
          toasts(toasts), popups(popups) {}
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    // The running game's context; throws std::logic_error when the boot made none.
    static GameContext& Of(Runtime& rt) { return rt.services.Get<GameContext>(); }

    Runtime& rt;
    PlayerPrefsManager& store;
    StageMapManager& stageMaps;
    CollectingManager& collection;
    CountryManager& country;
    SoundManager& sound;
    ToastManager& toasts;
    PopupManager& popups;

    // A run-long service of a room, from the run's registry; throws when nobody installed it.
    template <class T> T& Get() const { return rt.services.Get<T>(); }

    // The current screen's T (a screen controller, the coin area), or nullptr when it has none.
    template <class T> T* FindInScreen() {
        Ref<Component>& ref = screenParts_[typeid(T)];
        if (Component* c = ref.get(); c && !c->object()->IsDestroying()) return static_cast<T*>(c);
        T* found = rt.FindComponent<T>();
        ref = found;
        return found;
    }
    // The current screen's T; throws std::logic_error when the screen has none.
    template <class T> T& InScreen() {
        if (T* found = FindInScreen<T>()) return *found;
        throw std::logic_error("the screen " + rt.screens.currentScreen() + " has no " + TypeName<T>());
    }

private:
    std::unordered_map<std::type_index, Ref<Component>> screenParts_;
};
