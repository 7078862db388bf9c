// Every text the game draws must read against what is behind it, in each of the three colour themes:
// 4.5 : 1 for text under 24 px on a 1080 x 1920 phone, 3 : 1 for larger (relative luminance as the
// web's accessibility guidelines define it). Each view is opened on the headless host; the colours
// are those of the laid-out graphics, the background being whatever is drawn under the text's
// centre, blended as drawn. With BV_SCREENSHOT_DIR set, every view is pictured.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "InGame.h"
#include "frame/GameColor.h"
#include "frame/Toast.h"
#include "gameui/PopupManager.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/SvgRasterizer.h"
#include "platform/render/TextMarkup.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/Utf8.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRender.h"
#include "rewards/ADManager.h"
#include "stageselect/StageScrollView.h"

namespace {
// The relative luminance of an opaque colour.
double Luminance(const Color& c) {
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
double Ratio(const Color& a, const Color& b) {
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// `top` drawn with its alpha over an opaque `under`.
Color Over(const Color& top, const Color& under) {
    auto mix = [&](float t, float u) { return t * top.a + u * (1 - top.a); };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 1};
}
std::string Hex(const Color& c) {
    char s[8];
    std::snprintf(s, sizeof s, "%02x%02x%02x", c.R8(), c.G8(), c.B8());
    return s;
}

// One text colour against its background, as drawn.
struct Pair {
    std::string text; // the object's path and its text
    Color ink, behind;
    int px;
    std::string behindPath;
    double ratio() const { return Ratio(ink, behind); }
    double needed() const { return px < 24 ? 4.5 : 3.0; }
};

// The colour of a drawing at `point` when drawn into `at` (output pixels), straight alpha.
Color ArtPixel(const std::string& sprite, const Rect& at, Vec2 point) {
    static SvgRasterizer svg;
    static std::map<std::string, std::vector<uint32_t>> rasters;
    const int w = std::max(1, int(std::lround(at.w))), h = std::max(1, int(std::lround(at.h)));
    const std::string key = sprite + "@" + std::to_string(w) + "x" + std::to_string(h);
    auto found = rasters.find(key);
    if (found == rasters.end()) {
        std::ifstream in(BV_SOURCE_DIR "/content/" + sprite);
        std::stringstream text;
        text << in.rdbuf();
        found = rasters.emplace(key, svg.Rasterize(text.str(), w, h, 0xFFFFFF)).first;
    }
    const std::vector<uint32_t>& px = found->second;
    const int x = std::clamp(int(point.x - at.x), 0, w - 1), y = std::clamp(int(point.y - at.y), 0, h - 1);
    EXPECT_EQ(px.size(), size_t(w) * h) << sprite << " could not be drawn";
    if (px.size() != size_t(w) * h) return Color::White();
    const uint32_t p = px[size_t(y) * w + x];
    const float a = float(p >> 24) / 255.f;
    if (a <= 0) return Color::Clear();
    auto ch = [&](int shift) { return std::min(1.f, float((p >> shift) & 0xFF) / 255.f / a); };
    return {ch(16), ch(8), ch(0), a};
}

// The pairs of every text in view now: each colour of its markup, blended over the graphics drawn
// under the centre of its rectangle.
std::vector<Pair> PairsInView(Runtime& rt) {
    const std::vector<UiLayout::Item>& items = rt.layout->Build(rt.layout->ScreenSize());
    const Vec2 screen = rt.layout->ScreenSize();
    const Rect whole{0, 0, screen.x, screen.y};
    std::vector<Pair> out;
    for (size_t i = 0; i < items.size(); ++i) {
        auto* text = dynamic_cast<Text*>(items[i].graphic);
        if (!text || items[i].ctx.alpha < 0.05f || items[i].rect.w < 1 || items[i].rect.h < 1) continue;
        const Rect& r = items[i].rect;
        const Vec2 centre = r.Center();
        if (!whole.Contains(centre) || (items[i].ctx.clipped && !items[i].ctx.clip.Contains(centre)))
            continue;
        std::u32string chars = DecodeUtf8(text->text);
        bool visible = false;
        for (char32_t ch : chars)
            visible = visible || (ch > U' ' && !IsInvisibleControl(ch));
        if (!visible) continue;
        // What is under the centre, from the clear colour up.
        Color behind = UiRender::background;
        std::string behindPath = "clear colour";
        for (size_t j = 0; j < i; ++j) {
            auto* img = dynamic_cast<Image*>(items[j].graphic);
            if (!img || !items[j].rect.Contains(centre)) continue;
            if (items[j].ctx.clipped && !items[j].ctx.clip.Contains(centre)) continue;
            Color c = img->color * img->tint;
            if (!img->sprite.empty() && img->sprite.find(".svg") != std::string::npos) {
                // Artwork: the drawing's own pixel there, tinted.
                Rect at = items[j].rect;
                if (img->preserveAspect && rt.sprites)
                    at = FitInside(at, rt.sprites->NaturalSize(img->sprite));
                if (!at.Contains(centre)) continue;
                c = c * ArtPixel(img->sprite, at, centre);
            }
            c.a *= items[j].ctx.alpha;
            if (c.a < 0.02f) continue;
            behind = Over(c, behind);
            behindPath = img->object()->Path() + (img->sprite.empty() ? "" : " (" + img->sprite + ")");
        }
        const float scale = text->rect().WorldMatrix().ScaleY();
        TextStyle style;
        style.color = text->color * text->tint;
        style.font = text->font;
        style.wrap = text->wrap;
        style.richText = text->richText;
        style.lineSpacing = text->lineSpacing;
        style.boxWidth = text->wrap ? int(r.w) : 0;
        style.pixelSize = std::max(1, int(std::lround(text->fontSize * scale)));
        style.pixelsPerUnit = scale;
        // Best fit shrinks the text as drawing does, so that the size judged is the size drawn.
        const int minPx = std::max(1, int(std::lround(text->minSize * scale)));
        while (text->bestFit && rt.text && style.pixelSize > minPx) {
            const Vec2 need = rt.text->Measure(text->text, style);
            if (need.x <= r.w + 1 && need.y <= r.h + 1) break;
            style.pixelSize = std::max(minPx, int(style.pixelSize * 0.92f));
            style.pixelsPerUnit = float(style.pixelSize) / text->fontSize;
        }
        std::set<std::pair<std::string, int>> seen;
        for (const TextGlyph& g : ParseTextMarkup(chars, style)) {
            if (g.ch <= U' ' || IsInvisibleControl(g.ch)) continue;
            Color ink = g.color;
            ink.a *= items[i].ctx.alpha;
            ink = Over(ink, behind);
            if (!seen.insert({Hex(ink), g.size}).second) continue;
            out.push_back(
                {text->object()->Path() + " \"" + text->text + "\"", ink, behind, g.size, behindPath});
        }
    }
    return out;
}

// A view of the game to check, opened in the theme of stage `stage`'s colours.
struct View {
    const char* name;
    std::function<void(InGame&, int theme)> open;
    const char* lang = "en-US";
    int themes = 3; // a first start's notice comes in the first stage's colours only
};

void ShowPopup(InGame& g, PopupType type) {
    g.Game().popups.ShowPopup(type);
    g.host->StepSeconds(1.0f);
}
void OpenLevel(InGame& g, int stage, int level) {
    g.Store().SetLastStageLevel(stage, level);
    g.Open({stage, level});
}

const View kViews[] = {
    {"stage select",
     [](InGame& g, int theme) {
         g.Store().SetLastStageLevel(theme, 3);
         g.rt().services.Get<ScreenFlow>().BackToStageSelect();
         g.host->StepSeconds(1.5f);
     }},
    {"stage select, closed stage",
     [](InGame& g, int theme) {
         // The stage after the challenging one: the start button closed.
         g.Store().SetLastStageLevel(theme + 2, 3);
         g.rt().services.Get<ScreenFlow>().BackToStageSelect();
         g.host->StepSeconds(1.5f);
         g.rt().FindComponent<StageScrollView>()->OnPressedNextButton(true);
         g.host->StepSeconds(1.5f);
     }},
    {"coming soon",
     [](InGame& g, int) {
         // Progress past the last stage opens the stage select at the coming-soon circle.
         g.Store().SetLastStageLevel(999, 0);
         g.rt().services.Get<ScreenFlow>().BackToStageSelect();
         g.host->StepSeconds(1.5f);
     },
     "en-US", 1},
    {"level select",
     [](InGame& g, int theme) {
         // Cleared, challenging and locked levels side by side.
         g.Store().SetLastStageLevel(theme, 3);
         g.rt().services.Get<ScreenFlow>().ToLevelSelect({theme, 3});
         g.host->StepSeconds(1.5f);
     }},
    {"in game",
     [](InGame& g, int theme) {
         OpenLevel(g, theme, 20);
         g.host->StepSeconds(1.0f);
         // One answer found, so that opened cells show beside closed ones.
         auto strokes = SolutionStrokes(g.Grid());
         ASSERT_TRUE(strokes && strokes->size() > 1);
         g.host->Stroke(InGame::Between(strokes->front()));
         g.host->StepSeconds(2.0f);
         // And a letter shown by a hint.
         g.host->Tap(g.rt().FindObject("HintButton"));
         g.host->StepSeconds(1.0f);
         Object* hint = g.rt().FindObject("HintPopup");
         ASSERT_TRUE(hint && hint->FindDeep("BuyButton"));
         g.host->Tap(hint->FindDeep("BuyButton"));
         g.host->StepSeconds(1.0f);
         EXPECT_TRUE(g.Popups().empty());
     }},
    {"result",
     [](InGame& g, int theme) {
         OpenLevel(g, theme, 5);
         ASSERT_TRUE(g.Clear());
         g.host->StepSeconds(1.2f);
     }},
    {"stage clear",
     [](InGame& g, int theme) {
         OpenLevel(g, theme, 5);
         ShowPopup(g, PopupType::StageClearPopup);
     }},
    {"hint", [](InGame& g, int theme) { OpenLevel(g, theme, 5), ShowPopup(g, PopupType::HintPopup); }},
    {"shop", [](InGame& g, int theme) { OpenLevel(g, theme, 5), ShowPopup(g, PopupType::ShopPopup); }},
    {"free coins",
     [](InGame& g, int theme) {
         g.Store().SetLastStageLevel(theme, 3);
         g.rt().services.Get<ScreenFlow>().ToLevelSelect({theme, 3});
         g.host->StepSeconds(1.0f);
         ShowPopup(g, PopupType::CoinAdPopup);
     }},
    {"shop, a video comes",
     [](InGame& g, int theme) {
         OpenLevel(g, theme, 5);
         ShowPopup(g, PopupType::ShopPopup);
         g.Game().Get<ADManager>().SetCoinAdButtons(true);
         g.host->Step();
     }},
    {"shop, the video goes",
     [](InGame& g, int theme) {
         OpenLevel(g, theme, 5);
         ShowPopup(g, PopupType::ShopPopup);
         g.host->ads().available = false;
         g.Game().Get<ADManager>().SetCoinAdButtons(false);
         g.host->Step();
     }},
    {"video", [](InGame& g, int theme) { OpenLevel(g, theme, 5), ShowPopup(g, PopupType::ShowAdPopup); }},
    {"collection",
     [](InGame& g, int theme) { OpenLevel(g, theme, 5), ShowPopup(g, PopupType::CollectPopup); }},
    {"cloud question",
     [](InGame& g, int theme) { OpenLevel(g, theme, 5), ShowPopup(g, PopupType::AskCloudSyncPopup); }},
    {"tutorial",
     [](InGame& g, int theme) { OpenLevel(g, theme, 5), ShowPopup(g, PopupType::TutorialPopup); }},
    {"Korean notice",
     [](InGame& g, int theme) { OpenLevel(g, theme, 5), ShowPopup(g, PopupType::KoreanTuto); }, "ko-KR"},
    {"Simplified Chinese notice",
     [](InGame& g, int theme) { OpenLevel(g, theme, 5), ShowPopup(g, PopupType::SimpleChineseTuto); },
     "zh-CN"},
    {"Traditional Chinese notice",
     [](InGame& g, int theme) { OpenLevel(g, theme, 5), ShowPopup(g, PopupType::TraditionalChineseTuto); },
     "zh-TW"},
    {"toast",
     [](InGame& g, int theme) {
         OpenLevel(g, theme, 5);
         g.Game().toasts.PushMessage("gameRule1");
         g.host->StepSeconds(0.8f);
     }},
    {"settings",
     [](InGame& g, int theme) {
         g.Store().SetLastStageLevel(theme, 3);
         g.rt().services.Get<ScreenFlow>().BackToStageSelect();
         g.host->StepSeconds(1.5f);
         ShowPopup(g, PopupType::CreditPopup);
     }},
    {"setting notice",
     [](InGame& g, int) {
         // A Korean phone's first start tells where the language is set.
         EXPECT_EQ(g.Popups(), std::vector<PopupType>{PopupType::SettingTuto});
         g.host->StepSeconds(1.0f);
     },
     "ko-KR", 1},
};

class Contrast : public ::testing::TestWithParam<size_t> {};

TEST_P(Contrast, EveryTextReadsInEveryTheme) {
    const View& view = kViews[GetParam()];
    const char* shots = std::getenv("BV_SCREENSHOT_DIR");
    for (int theme = 0; theme < view.themes; ++theme) {
        SCOPED_TRACE(std::string(view.name) + ", theme " + std::to_string(theme));
        InGame g(view.lang);
        view.open(g, theme);
        if (::testing::Test::HasFatalFailure()) return;
        if (shots && *shots) {
            std::string file = view.name;
            for (char& c : file)
                c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
            g.host->Screenshot(std::string(shots) + "/contrast_" + file + "_" + std::to_string(theme) +
                               ".png");
        }
        std::vector<Pair> pairs = PairsInView(g.rt());
        EXPECT_FALSE(pairs.empty()) << "no text in view";
        for (const Pair& p : pairs) {
            if (std::getenv("BV_CONTRAST_LIST"))
                std::printf("%s | %d | %s | %s on %s | %d px | %.2f\n", view.name, theme, p.text.c_str(),
                            Hex(p.ink).c_str(), Hex(p.behind).c_str(), p.px, p.ratio());
            EXPECT_GE(p.ratio(), p.needed()) << p.text << ": " << Hex(p.ink) << " on " << Hex(p.behind)
                                             << " (" << p.behindPath << "), " << p.px << " px";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Views, Contrast, ::testing::Range<size_t>(0, std::size(kViews)),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             std::string n = kViews[info.param].name;
                             std::string out;
                             for (char c : n)
                                 if (std::isalnum(static_cast<unsigned char>(c))) out += c;
                             return out;
                         });
} // namespace
