#pragma once
#include <cstdint>

// The five screens; a screen is always loaded by the name of its value.
enum class SceneType : int32_t { Splash = 0, SelectStage = 1, SelectLevel = 2, InGame = 3, Loading = 4 };

// The screen resource name of a value.
inline const char* SceneTypeName(SceneType s) {
    switch (s) {
    case SceneType::Splash:
        return "Splash";
    case SceneType::SelectStage:
        return "SelectStage";
    case SceneType::SelectLevel:
        return "SelectLevel";
    case SceneType::InGame:
        return "InGame";
    case SceneType::Loading:
        return "Loading";
    }
    return "Splash";
}
