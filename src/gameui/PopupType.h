#pragma once
#include <cstdint>

// The popup kinds; a screen builds its own set of them.
enum class PopupType : int32_t {
    ShopPopup = 0,
    LackCoinPopup = 1,
    HintPopup = 2,
    CollectPopup = 3,
    TutorialPopup = 4,
    StageClearPopup = 5,
    ShowAdPopup = 6,
    CreditPopup = 7,
    CollectDetailPopup = 8,
    CoinAdPopup = 9,
    SettingTuto = 10,
    KoreanTuto = 11,
    SimpleChineseTuto = 12,
    TraditionalChineseTuto = 13,
    AskCloudSyncPopup = 14,
    AskQuitPopup = 15 // the desktop's stage selection asks before the back key quits
};

// The enumeration name of a kind ("ShopPopup").
const char* PopupTypeName(PopupType type);
