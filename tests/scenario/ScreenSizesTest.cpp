// Every screen on a phone, a tall phone, a small phone, a tablet and a landscape window: the
// backgrounds reach every edge, and no button leaves the screen. Checked on the laid-out tree; a
// vector picture draws fitted inside its rectangle unless it says it stretches. With
// BV_SCREENSHOT_DIR set, a picture of each screen at each size.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "InGame.h"
#include "Scenario.h"
#include "frame/GameUtil.h"
#include "frame/ScreenFlow.h"
#include "platform/core/Object.h"
#include "platform/render/SpriteCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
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
