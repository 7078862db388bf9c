// libFuzzer target: the settings files, the shipped content/settings.json and the player's own in the
// config folder, as the game reads them: both through real files, the user's laid over the shipped one,
// then every value the game takes from them, and the player store started with the keys they give.
// The input is the shipped file, a separator line "===", then the user file (absent when there is no
// separator).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFiles.h"
#include "MemoryFileSystem.h"
#include "crosspromotion/NewCrossPromotionUtil.h"
#include "platform/services/FfmpegVideoPlayer.h"
#include "platform/services/HouseAds.h"
#include "platform/storage/Settings.h"
#include "playerdata/records/PlayerPrefsManager.h"

namespace {
// Every string the game reads by pointer (CloudBackends, ADManager, NativeReviewManager, ResultScene,
// NotificationManager; the cross-promotion endpoints below).
constexpr const char* kStrings[] = {"/cloud/redis/address",
                                    "/cloud/redis/playerId",
                                    "/cloud/redis/caFile",
                                    "/cloud/redis/passwordFile",
                                    "/cloud/folder",
                                    "/ads/appKey",
                                    "/feedbackAddress",
                                    "/storeLinks/ios",
                                    "/storeLinks/android",
                                    "/storeLinks/androidPackage",
                                    "/storeLinks/quizlarkAndroid",
                                    "/storeLinks/quizlarkIos",
                                    "/storeLinks/quizlarkDesktop",
                                    "/storeLinks/reviewDesktop",
                                    "/notifications/pushServiceId"};

void UseAsTheGameDoes(const Settings& s) {
    for (const char* p : kStrings)
        s.GetString(p, "fallback");
    // A pointer of the wrong shape is a missing value, not an error.
    s.GetString("no/leading/slash", "x");
    s.GetString("/~2", "x");
    const auto keys = s.SecureKeys();
    if (s.HasValidSecureKeys() && (keys.size() != 5 || s.SecurePrivateKey().empty())) __builtin_trap();
    const auto& root = s.Root();
    const auto tls = nlohmann::json::json_pointer("/cloud/redis/tls");
    if (root.contains(tls)) (void)root[tls].is_boolean();

    const HouseAdsConfig ads = HouseAdsConfig::FromSettings(s);
    if (!(ads.videoSeconds >= 1) || ads.dailyCapPerPlacement < 0 || ads.pacingSeconds < 0 ||
        !(ads.loadSeconds >= 0))
        __builtin_trap();
    FfmpegVideoPlayers::SoundOn(s);
    for (auto lang : {SystemLanguage::English, SystemLanguage::Korean, SystemLanguage::Japanese,
                      SystemLanguage::Chinese, SystemLanguage::ChineseSimplified}) {
        const std::string base = NewCrossPromotion::NewCrossPromotionUtil::GetCurRegionBaseURL(s, lang);
        if (!base.empty() && base.back() != '/') __builtin_trap();
    }

    // The tamper-evident preferences take their keys from here: a start on an empty folder, a counter
    // written and read back.
    MemoryFileSystem fs;
    PlayerPrefsManager store(fs, "/data", s, PlayerPrefsEnv{});
    store.SetVisitedSelectLevel(3, false);
    if (s.HasValidSecureKeys() && store.GetVisitedSelectLevel() != 3) __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::Scratch scratch("fuzz-settings");
    const auto files = fuzz::Files(std::string_view(reinterpret_cast<const char*>(data), size), 2);
    scratch.Put("settings.json", files[0]);
    scratch.Put("user.json", files[1]);
    try {
        UseAsTheGameDoes(Settings::Load(scratch.Path("settings.json"), scratch.Path("user.json")));
    } catch (const nlohmann::json::exception&) {
        __builtin_trap(); // the library's own error escaping a reader is a fault
    } catch (const std::exception&) {
        // A settings file the game cannot use may stop the start with its reason.
    }
    // The tools and tests take a parsed document; the game's bounded reader parses it.
    if (auto doc = JsonText::Parse(*files[0])) Settings::FromJson(*doc).GetString("/ads/appKey");
    return 0;
}
