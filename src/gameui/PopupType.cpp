/*
 * Gives each popup kind a fixed text. PopupManager uses it as the template name as well as in its
 * log, so changing a string here also changes which template is loaded.
 */
#include "gameui/PopupType.h"

const char* PopupTypeName(PopupType type) {
    switch (type) {
    case PopupType::ShopPopup:
        return "ShopPopup";
    case PopupType::LackCoinPopup:
        return "LackCoinPopup";
    case PopupType::HintPopup:
        return "HintPopup";
    case PopupType::CollectPopup:
        return "CollectPopup";
    case PopupType::TutorialPopup:
        return "TutorialPopup";
    case PopupType::StageClearPopup:
        return "StageClearPopup";
    case PopupType::ShowAdPopup:
        return "ShowAdPopup";
    case PopupType::CreditPopup:
        return "CreditPopup";
    case PopupType::CollectDetailPopup:
        return "CollectDetailPopup";
    case PopupType::CoinAdPopup:
        return "CoinAdPopup";
    case PopupType::SettingTuto:
        return "SettingTuto";
    case PopupType::KoreanTuto:
        return "KoreanTuto";
    case PopupType::SimpleChineseTuto:
        return "SimpleChineseTuto";
    case PopupType::TraditionalChineseTuto:
        return "TraditionalChineseTuto";
    case PopupType::AskCloudSyncPopup:
        return "AskCloudSyncPopup";
    case PopupType::AskQuitPopup:
        return "AskQuitPopup";
    }
    // Reached only by a value outside the enumeration. The switch has no default, which lets
    // compilers warn when a new kind lacks its case.
    return "Unknown";
}
