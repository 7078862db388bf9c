// The room popups get: phones keep them as built; a tablet's wider screen lets them grow as far
// as its height leaves room, clear of the bars at the top and the bottom.
#include "gameui/PopupRoom.h"
#include <algorithm>
#include <vector>

#include "PopupScreen.h"

using namespace popuptest;

TEST(PopupRoomGrowth, GrowsWithTheShorterSideWithinTheRoom) {
    const struct {
        const char* what;
        Vec2 canvas;
        float up, down, side;
        float growth;
    } cases[] = {
        {"a phone", {720, 1280}, 300, 300, 300, 1},
        {"a tall phone (the canvas matches its width)", {720, 1560}, 300, 300, 300, 1},
        {"a narrow tall phone", {632, 1369}, 300, 300, 300, 1},
        {"a tablet, a small popup: by the shorter side", {960, 1280}, 300, 300, 300, 4.f / 3},
        {"a tablet, a tall popup: by the height", {960, 1280}, 490 / 1.2f, 300, 300, 1.2f},
        {"a tablet, reaching further down than up", {960, 1280}, 200, 490 / 1.1f, 300, 1.1f},
        {"a tablet, a popup taller than the room keeps its size", {960, 1280}, 600, 600, 300, 1},
        {"a landscape window: no more than a tablet", {2275, 1280}, 200, 200, 300, 4.f / 3},
        {"a wide popup on a tablet: by the sides", {960, 1280}, 100, 100, 456 / 1.25f, 1.25f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(PopupRoom::Growth(c.canvas, c.up, c.down, c.side, c.side), c.growth, 1e-4f) << c.what;
}

namespace {
struct PopupRoomTest : PopupScreenTest {};
} // namespace

// Every popup of each screen at each size: as built on phones, grown on the tablet where it is
// small enough, and always on the screen and clear of the header.
TEST_F(PopupRoomTest, PopupsTakeTheRoomOfTheirScreen) {
    const struct {
        SceneType scene;
        CountryType content;
    } screens[] = {{SceneType::InGame, CountryType::Korean},
                   {SceneType::SelectLevel, CountryType::English},
                   {SceneType::SelectStage, CountryType::English}};
    const struct {
        int w, h;
        bool grows;
    } devices[] = {{1080, 1920, false}, {1080, 2340, false}, {720, 1280, false}, {1536, 2048, true}};
    // Small popups have the room to grow on a tablet; the tall ones stay as they are.
    const std::vector<PopupType> small = {PopupType::HintPopup,         PopupType::ShopPopup,
                                          PopupType::ShowAdPopup,       PopupType::CoinAdPopup,
                                          PopupType::AskCloudSyncPopup, PopupType::CollectDetailPopup};
    for (const auto& d : devices)
        for (const auto& s : screens) {
            Options o;
            o.scene = s.scene;
            o.content = s.content;
            o.width = d.w;
            o.height = d.h;
            Open(o);
            for (PopupType type : popups()->PopupsOf(s.scene)) {
                if (type == PopupType::StageClearPopup) continue; // the result view's own
                const std::string what =
                    std::to_string(d.w) + "x" + std::to_string(d.h) + " " + PopupTypeName(type);
                if (type == PopupType::CollectDetailPopup)
                    ShowCollectDonePopup(*popups(), 0, nullptr);
                else
                    popups()->ShowPopup(type);
                host->Step(12);
                host->Render();
                BasePopup* p = popups()->Popup(type);
                ASSERT_NE(p, nullptr) << what;
                const float headerBottom = screen->header->rect().PixelRect().y;
                const float g = p->rect().localScale.x;
                EXPECT_EQ(g, p->rect().localScale.y) << what;
                if (!d.grows) {
                    EXPECT_EQ(g, 1) << what << " keeps its phone size";
                } else if (std::find(small.begin(), small.end(), type) != small.end()) {
                    EXPECT_GT(g, 1.05f) << what << " grows on the tablet";
                }
                const Rect r = p->rect().PixelRect();
                EXPECT_GE(r.x, -0.5f) << what;
                EXPECT_LE(r.x + r.w, float(d.w) + 0.5f) << what;
                EXPECT_GE(r.y, -0.5f) << what;
                if (g > 1) {
                    EXPECT_LE(r.y + r.h, headerBottom + 0.5f) << what << " grows under the header";
                }
                MaybeScreenshot(*host, "room_" + what);
                popups()->PopHidePopup();
            }
            host.reset();
        }
}
