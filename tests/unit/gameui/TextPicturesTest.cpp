// Pictures of the popups of the stage select, level select and game, whose texts wrap, in the
// languages whose scripts break and stack differently (Arabic, Japanese, Thai, Traditional Chinese,
// German, Russian, Vietnamese), for a person to look at; only with BV_SCREENSHOT_DIR set.
#include "PopupScreen.h"

using namespace popuptest;

namespace {
struct TextPictures : PopupScreenTest {};
} // namespace

TEST_F(TextPictures, WrappedPopupTexts) {
    if (!std::getenv("BV_SCREENSHOT_DIR")) GTEST_SKIP() << "BV_SCREENSHOT_DIR not set";
    const struct {
        const char* tag;
        const char* lang;
        CountryType content;
    } langs[] = {{"ar", "ar", CountryType::English}, {"ja", "ja", CountryType::Japanese},
                 {"th", "th", CountryType::English}, {"zh-Hant", "zh-Hant", CountryType::TraditionalChniese},
                 {"de", "de", CountryType::English}, {"ru", "ru", CountryType::English},
                 {"vi", "vi", CountryType::English}};
    const struct { int w, h; } sizes[] = {{1080, 1920}, {720, 1280}};
    const SceneType scenes[] = {SceneType::SelectStage, SceneType::SelectLevel, SceneType::InGame};
    for (const auto& size : sizes)
        for (const auto& l : langs)
            for (SceneType scene : scenes) {
                Options o;
                o.scene = scene;
                o.firstStart = scene == SceneType::SelectStage; // with the settings notice
                o.lang = l.lang;
                o.content = l.content;
                o.width = size.w;
                o.height = size.h;
                Open(o);
                host->Render();
                std::string at = "_";
                at += std::to_string(size.w);
                at += 'x';
                at += std::to_string(size.h);
                for (PopupType type : popups()->PopupsOf(scene)) {
                    // The result's own popup and the detail of a finished category have screens of their own.
                    if (type == PopupType::StageClearPopup || type == PopupType::CollectDetailPopup) continue;
                    popups()->ShowPopup(type);
                    host->Step(12);
                    host->Render();
                    MaybeScreenshot(*host, std::string(l.tag) + "_" + SceneTypeName(scene) + "_" +
                                               PopupTypeName(type) + at);
                    popups()->PopHidePopup();
                    host->Step(12);
                }
                host.reset();
            }
}
