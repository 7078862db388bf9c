// Every popup, shown on a phone and a tablet: inside the screen, with readable texts that fit.
// Set BV_SCREENSHOT_DIR to a folder to get a picture of each.
#include "PopupScreen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

using namespace popuptest;

namespace {
struct PopupLook : PopupScreenTest {};

void ExpectInside(Object* o, Vec2 screenPx, const std::string& what) {
    Rect r = o->rect().PixelRect();
    EXPECT_GE(r.x, -0.5f) << what;
    EXPECT_GE(r.y, -0.5f) << what;
    EXPECT_LE(r.x + r.w, screenPx.x + 0.5f) << what;
    EXPECT_LE(r.y + r.h, screenPx.y + 0.5f) << what;
}
} // namespace

TEST_F(PopupLook, EveryPopupFitsTheScreenWithReadableTexts) {
    const struct {
        SceneType scene;
        CountryType content;
        bool firstStart;
        const char* platform;
    } screens[] = {
        {SceneType::InGame, CountryType::Korean, false, "android"},
        {SceneType::SelectLevel, CountryType::English, false, "android"},
        {SceneType::SelectStage, CountryType::English, true, "android"},
        {SceneType::SelectStage, CountryType::English, false, "desktop"}, // the quit question
    };
    const struct {
        int w, h;
        const char* name;
    } devices[] = {{1080, 1920, "phone"}, {1536, 2048, "tablet"}};
    for (const auto& d : devices)
        for (const auto& s : screens) {
            Options o;
            o.scene = s.scene;
            o.content = s.content;
            o.firstStart = s.firstStart;
            o.platform = s.platform;
            o.width = d.w;
            o.height = d.h;
            Open(o);
            const Vec2 px{float(d.w), float(d.h)};
            host->Render(); // lays the screen out for its size, as every drawn frame does
            ExpectInside(coinArea()->object(), px, "coin area");
            for (PopupType type : popups()->PopupsOf(s.scene)) {
                if (type == PopupType::StageClearPopup) continue; // the result view's own
                const std::string what = std::string(d.name) + " " + PopupTypeName(type);
                if (type == PopupType::CollectDetailPopup)
                    ShowCollectDonePopup(*popups(), 0, nullptr);
                else
                    popups()->ShowPopup(type);
                host->Step(12);
                host->Render();
                BasePopup* p = popups()->Popup(type);
                ASSERT_NE(p, nullptr) << what;
                ExpectInside(p->object(), px, what);
                std::vector<Text*> texts;
                p->object()->GetComponentsInChildren<Text>(texts);
                for (Text* t : texts) {
                    EXPECT_GE(t->fontSize, 24) << what << " " << t->object()->Path();
                    // Rows of a scroll list may lie outside: its mask clips them.
                    if (t->object()->activeInHierarchy() && !t->text.empty() &&
                        !t->object()->GetComponentInParent<RectMask>())
                        ExpectInside(t->object(), px, what + " " + t->object()->name);
                }
                if (p->titleText) {
                    EXPECT_FALSE(p->titleText->text.empty()) << what << " has a title";
                }
                MaybeScreenshot(*host, std::string(d.name) + "_" + PopupTypeName(type));
                popups()->PopHidePopup();
            }
            // Coins on their way from the result view's spot to the counter.
            coinArea()->AddCoinAndApply(20, {-0.38f, 0.89f}, false);
            host->Step(24);
            MaybeScreenshot(*host, std::string(d.name) + "_" + SceneTypeName(s.scene) + "_coins");
            host.reset();
        }
}
