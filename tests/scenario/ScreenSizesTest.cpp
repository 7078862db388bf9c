// Every screen on a phone, a tall phone, a small phone, a tablet and a landscape window: the
// backgrounds reach every edge, and no button leaves the screen. Checked on the laid-out tree; a
// vector picture draws fitted inside its rectangle unless it says it stretches. With
// BV_SCREENSHOT_DIR set, a picture of each screen at each size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "InGame.h"
#include "Scenario.h"
#include "blocks/AnswerCell.h"
#include "blocks/AnswerCellRoot.h"
#include "frame/CountryManager.h"
#include "frame/GameUtil.h"
#include "frame/ScreenFlow.h"
#include "platform/core/Object.h"
#include "platform/render/SpriteCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "puzzle/BoardRoom.h"
#include "puzzle/ExampleBlock.h"
#include "puzzle/LetterBlocks.h"
#include "puzzle/model/StageMapManager.h"

namespace {
struct Size {
    int w, h;
};
const Size kSizes[] = {{1080, 1920}, {1080, 2340}, {720, 1280}, {1536, 2048}, {1920, 1080}};

std::string Name(Size s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

// Whether a picture of the content stretches to its rectangle rather than fitting inside it.
bool Stretches(const std::string& sprite) {
    std::ifstream in(BV_SOURCE_DIR "/content/" + sprite);
    std::stringstream text;
    text << in.rdbuf();
    return text.str().find("preserveAspectRatio=\"none\"") != std::string::npos;
}

// Where an image's picture lands on the screen, in pixels.
Rect Drawn(Runtime& rt, const Image& img) {
    const Rect r = img.rect().PixelRect();
    if (img.sprite.empty() || img.sprite.rfind("shape:", 0) == 0 || !rt.sprites) return r;
    if (!img.preserveAspect && Stretches(img.sprite)) return r;
    return FitInside(r, rt.sprites->NaturalSize(img.sprite));
}

bool SpansWidth(const Rect& r, float w) { return r.x <= 0.5f && r.x + r.w >= w - 0.5f; }
bool SpansHeight(const Rect& r, float h) { return r.y <= 0.5f && r.y + r.h >= h - 0.5f; }

// Whether a group above the object keeps it out of sight and out of reach.
bool Hidden(const Object* o) {
    for (; o; o = o->parent())
        if (auto* g = o->GetComponent<CanvasGroup>(); g && (g->alpha <= 0.002f || !g->blocksRaycasts))
            return true;
    return false;
}

std::string Show(const Rect& r) {
    return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ", " +
           std::to_string(int(r.w)) + " x " + std::to_string(int(r.h)) + ")";
}

// Every image laid out across the whole width (or height) of the screen draws across all of it, and
// every button that does not scroll lies on the screen.
void ExpectFilled(HeadlessHost& host, const std::string& what) {
    Runtime& rt = host.runtime();
    host.Render();
    const float w = float(rt.device.screenWidth), h = float(rt.device.screenHeight);
    std::vector<Image*> images;
    std::vector<Button*> buttons;
    for (const auto& root : rt.roots()) {
        root->GetComponentsInChildren(images);
        root->GetComponentsInChildren(buttons);
    }
    int backgrounds = 0;
    for (Image* img : images) {
        if (!img->object()->activeInHierarchy() || img->color.a <= 0.002f) continue;
        const Rect r = img->rect().PixelRect(), d = Drawn(rt, *img);
        const std::string name = what + " " + img->object()->Path() + " " + Show(d);
        if (SpansWidth(r, w)) {
            EXPECT_TRUE(SpansWidth(d, w)) << name << " stops short of a side";
        }
        if (SpansHeight(r, h)) {
            EXPECT_TRUE(SpansHeight(d, h)) << name << " stops short of the top or bottom";
        }
        backgrounds += SpansWidth(d, w) && SpansHeight(d, h);
    }
    EXPECT_GE(backgrounds, 1) << what << ": nothing covers the whole screen";
    for (Button* b : buttons) {
        Object* o = b->object();
        if (!o->activeInHierarchy() || o->GetComponentInParent<ScrollRect>() || Hidden(o)) continue;
        const Rect r = o->rect().PixelRect();
        EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= w + 0.5f && r.y + r.h <= h + 0.5f)
            << what << " " << o->Path() << " " << Show(r) << " leaves the screen";
    }
    if (const char* dir = std::getenv("BV_SCREENSHOT_DIR"); dir && *dir)
        host.Screenshot(std::string(dir) + "/sizes_" + what + ".png");
}
} // namespace

TEST(ScreenSizes, BackgroundsReachEveryEdgeOfEveryScreen) {
    for (Size s : kSizes) {
        SCOPED_TRACE(Name(s));
        TempDir data;
        auto host = StartPhone("en-US", data.path, s.w, s.h, 0.2f);
        Runtime& rt = host->runtime();
        // The first screens go by on their own: each is looked at in its first frames.
        std::vector<std::string> seen;
        while (rt.screens.currentScreen() != "SelectStage" && rt.time.time < 10) {
            host->Step();
            const std::string& now = rt.screens.currentScreen();
            if (now != "SelectStage" && (seen.empty() || seen.back() != now)) {
                seen.push_back(now);
                host->Step(); // its start has run
                ExpectFilled(*host, now + "_" + Name(s));
            }
        }
        EXPECT_EQ(seen, (std::vector<std::string>{"Splash", "Loading"}));
        host->StepSeconds(1);
        ExpectFilled(*host, "SelectStage_" + Name(s));

        InGame g("en-US", "", s.w, s.h);
        g.Store().SetTutorialStep(int(TutorialStep::AllClear), false);
        g.Store().SetLastStageLevel(1, 14);
        g.rt().services.Get<ScreenFlow>().ToLevelSelect({1, 14});
        g.host->StepSeconds(0.5f);
        ExpectFilled(*g.host, "SelectLevel_" + Name(s));
        // The near hills at the tower's foot go on to both edges.
        float left = float(s.w), right = 0;
        for (const char* part : {"Ground", "GroundLeft", "GroundRight"})
            if (Object* o = g.rt().FindObject(part); o && o->activeInHierarchy()) {
                const Rect d = Drawn(g.rt(), *o->GetComponent<Image>());
                if (d.w < 0.5f) continue;
                left = std::min(left, d.x);
                right = std::max(right, d.x + d.w);
            }
        EXPECT_LE(left, 0.5f) << "the ground's left edge";
        EXPECT_GE(right, float(s.w) - 0.5f) << "the ground's right edge";
        g.Open({1, 14});
        ExpectFilled(*g.host, "InGame_" + Name(s));
        ASSERT_TRUE(g.Clear());
        g.host->StepSeconds(2);
        ExpectFilled(*g.host, "Result_" + Name(s));
    }
}

TEST(ScreenSizes, TheBoardGrowsWithTheWidthWhileItFits) {
    const struct {
        const char* what;
        float canvasWidth, top, bottom, half;
        float growth, shift;
    } cases[] = {
        {"a phone", 720, 400, -400, 300, 1, 0},
        {"a narrow phone", 632, 400, -400, 300, 1, 0},
        {"a tablet, a small board: by the width, centred in the room", 960, 300, -300, 300, 4.f / 3, -43.5f},
        {"a tablet, a crowded board keeps its size", 960, 440, -527, 300, 1, 0},
        {"a tablet, a board as high as the room allows", 960, 400, -400, 300, 967.f / 800, -43.5f},
        {"a landscape window: no more than a tablet", 2275, 200, -200, 300, 4.f / 3, -43.5f},
        {"a wide board: by the sides", 960, 100, -100, 400, 456.f / 400, -43.5f},
    };
    for (const auto& c : cases) {
        const Vec2 fit = BoardRoom::Fit(c.canvasWidth, c.top, c.bottom, c.half, 440, -527);
        EXPECT_NEAR(fit.x, c.growth, 1e-4f) << c.what;
        EXPECT_NEAR(fit.y, c.shift, 1e-3f) << c.what;
    }
}

// The grid and its answers at each size: as built on phones; on a tablet and in a landscape window a
// sparse level grows, and whatever the level, blocks and cells stay on the screen, off the bars and
// apart, and a found word's blocks land on their cells.
TEST(ScreenSizes, TheBoardTakesTheRoomOfTheScreen) {
    const struct {
        Size size;
        bool grows;
    } devices[] = {{{1080, 1920}, false},
                   {{1080, 2340}, false},
                   {{720, 1280}, false},
                   {{1536, 2048}, true},
                   {{1920, 1080}, true}};
    for (const auto& d : devices) {
        SCOPED_TRACE(Name(d.size));
        InGame g("en-US", "", d.size.w, d.size.h);
        g.Store().SetTutorialStep(int(TutorialStep::AllClear), false);
        g.Store().SetCoin(500);
        const Rect screen{0, 0, float(d.size.w), float(d.size.h)};
        // A sparse 3 x 3 level and the first crowded 6 x 6 one.
        StageMapManager& maps = g.Game().stageMaps;
        StageLevel crowded{-1, 0};
        for (int s = 1; s < maps.GetStageCnt(g.Game().country.currCountryType()) && crowded.stageIdx < 0; ++s)
            for (int l = 0; l < maps.GetStageLevelCount(s) && crowded.stageIdx < 0; ++l)
                if (maps.GetStageMap(s, l).size() == 6 && maps.GetAnswer(s, l).size() >= 6) crowded = {s, l};
        ASSERT_GE(crowded.stageIdx, 1);
        for (StageLevel at : {StageLevel{1, 14}, crowded}) {
            SCOPED_TRACE(at.ToString());
            g.Open(at);
            g.host->Render();
            const float scale = g.Grid().object()->rect().localScale.x;
            if (!d.grows) {
                EXPECT_EQ(scale, 1) << "as built";
            } else if (at == StageLevel{1, 14}) {
                EXPECT_GT(scale, 1.2f) << "the sparse level grows";
            }
            std::vector<Rect> parts;
            for (auto& b : g.Grid().letterBlocks().blocks()) {
                // Grown in from nothing: its full size is its width around its centre.
                const Vec2 c = b->rect().PixelRect().Center();
                const float side = LetterBlocks::LayoutFor(g.Grid().letterBlocks().size()).width *
                                   b->object()->parent()->rect().WorldMatrix().ScaleY();
                parts.push_back({c.x - side / 2, c.y - side / 2, side, side});
            }
            const size_t blocks = parts.size();
            for (auto& row : g.Grid().answerList().rows())
                for (auto& cell : row->cellList)
                    parts.push_back(cell->object()->rect().PixelRect());
            std::vector<Rect> bars;
            for (const char* n : {"CollectButton", "HintButton", "ResetButton", "FreeCoinButton",
                                  "BackButton", "StageText", "TraceText"})
                if (Object* o = g.rt().FindObject(n)) bars.push_back(o->rect().PixelRect());
            int faults = 0; // one report of a kind is enough to see it
            auto fault = [&](bool bad, const std::string& what) {
                if (bad && faults++ == 0) ADD_FAILURE() << what;
            };
            auto overlap = [](const Rect& a, const Rect& b) {
                return a.x + 1 < b.x + b.w && b.x + 1 < a.x + a.w && a.y + 1 < b.y + b.h &&
                       b.y + 1 < a.y + a.h;
            };
            for (size_t i = 0; i < parts.size(); ++i) {
                const Rect& r = parts[i];
                fault(!screen.Contains({r.x, r.y}) || !screen.Contains({r.x + r.w, r.y + r.h}),
                      "off the screen: " + Show(r));
                for (const Rect& b : bars)
                    fault(overlap(r, b), Show(r) + " lies on a bar " + Show(b));
                for (size_t j = blocks; j < parts.size(); ++j)
                    if (i < blocks)
                        fault(overlap(r, parts[j]), "a block " + Show(r) + " on a cell " + Show(parts[j]));
            }
            // A found word's blocks come to rest on its cells.
            auto strokes = SolutionStrokes(g.Grid());
            ASSERT_TRUE(strokes && !strokes->empty());
            g.host->Stroke(InGame::Between(strokes->front()));
            g.host->StepSeconds(1);
            int landed = 0;
            for (auto& b : g.Grid().letterBlocks().blocks()) {
                if (!b->isDone) continue;
                const Vec2 c = b->rect().PixelRect().Center();
                bool onCell = false;
                for (auto& row : g.Grid().answerList().rows())
                    for (auto& cell : row->cellList) {
                        const Vec2 k = cell->object()->rect().PixelRect().Center();
                        onCell |= std::abs(k.x - c.x) < 2 && std::abs(k.y - c.y) < 2;
                    }
                EXPECT_TRUE(onCell) << "a found block at " << c.x << ", " << c.y << " is not on a cell";
                ++landed;
            }
            EXPECT_GT(landed, 0);
            if (const char* dir = std::getenv("BV_SCREENSHOT_DIR"); dir && *dir)
                g.host->Screenshot(std::string(dir) + "/board_" + Name(d.size) + "_" +
                                   std::to_string(at.stageIdx + 1) + "_" + std::to_string(at.levelIdx + 1) +
                                   ".png");
        }
    }
}
