/*
 * Turns hex strings into colours, assembles three stage themes from them and picks one by stage
 * index. The table is built on the first lookup and lives until the program ends, so later lookups
 * only wrap the index and copy an entry.
 */
#include "frame/GameColor.h"

#include <cctype>

#include "frame/ScreenFlow.h"
#include "platform/core/Runtime.h"

// Each array argument gets its own new shared allocation, so separately constructed themes share
// nothing; only copies of one theme do. A default-constructed theme has null array pointers
// instead.
StageTheme::StageTheme(Color bg_, std::array<Color, 3> buttons_, std::array<Color, 2> lvButtons_,
                       Color lvButtonDisableText_, Color card_, Color box_, Color boxDropShadow_,
                       Color ansHint_, Color coinShadow_, Color collecting_, std::array<Color, 3> result_,
                       std::array<Color, 2> resultParticle_, Color towerGradient_, Color ribbon_,
                       std::array<Color, 2> startBtnDisable_, std::string textColorHex)
    : bg(bg_), buttons(std::make_shared<std::array<Color, 3>>(buttons_)),
      lvButtons(std::make_shared<std::array<Color, 2>>(lvButtons_)),
      lvButtonDisableText(lvButtonDisableText_), card(card_), box(box_), boxDropShadow(boxDropShadow_),
      ansHint(ansHint_), coinShadow(coinShadow_), collecting(collecting_),
      result(std::make_shared<std::array<Color, 3>>(result_)),
      resultParticle(std::make_shared<std::array<Color, 2>>(resultParticle_)), towerGradient(towerGradient_),
      ribbon(ribbon_), startBtnDisable(std::make_shared<std::array<Color, 2>>(startBtnDisable_)),
      textColor(std::move(textColorHex)) {}

Color GameColor::hexToColor(std::string hex) {
    // Both prefixes go before the length is judged: "#4F2901FF" has nine characters, but the eight
    // left select the form with alpha.
    for (const char* junk : {"0x", "#"})
        for (size_t at; (at = hex.find(junk)) != std::string::npos;)
            hex.erase(at, std::string(junk).size());
    // Indexes without a bounds check, so the length must be tested first. The cast to unsigned
    // char is needed because isxdigit is undefined for negative char values.
    auto isHex = [&](size_t n) {
        for (size_t i = 0; i < n; ++i)
            if (!std::isxdigit(static_cast<unsigned char>(hex[i]))) return false;
        return true;
    };
    // With seven characters, or more than eight, only the first six are checked and used, and
    // alpha becomes 255.
    if (hex.size() < 6 || !isHex(hex.size() == 8 ? 8 : 6)) return Color::White();
    // The digits are already checked, so stoul cannot throw here; "c08000" gives 192, 128 and 0.
    auto byte = [&](size_t i) { return static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)); };
    return Color::RGBA8(byte(0), byte(2), byte(4), hex.size() == 8 ? byte(6) : 255);
}

const std::array<StageTheme, 3>& GameColor::stagesColor() {
    static const std::array<StageTheme, 3> table = [] {
        auto c = [](const char* h) { return hexToColor(h); };
        return std::array<StageTheme, 3>{
            StageTheme(c("c08000"), {c("e47200"), c("e05328"), c("ea6024")}, {c("cd8100"), c("d66f07")},
                       c("542e06"), c("d37e03"), c("ef8425"), c("f49e14"), c("ea6c10"), c("dd7714"),
                       c("ffec66"), {c("ffb81a"), c("ffab17"), c("f9920b")}, {c("fff7a9"), c("f9920b")},
                       c("dc5c0f"), c("d17e06"), {c("a56600"), c("ffcd69")}, "#4F2901FF"),
            StageTheme(c("289c9f"), {c("19929e"), c("19929e"), c("18718c")}, {c("17a29e"), c("198282")},
                       c("092f2f"), c("13a1a9"), c("178496"), c("22afaf"), c("178496"), c("22a1aa"),
                       c("69fffb"), {c("17c1c1"), c("14a6ad"), c("199fa5")}, {c("64f4f0"), c("199fa5")},
                       c("00859a"), c("25a2a2"), {c("207476"), c("5bd7d7")}, "#0C383EFF"),
            StageTheme(c("f85448"), {c("db4c49"), c("c44141"), c("ffae0d")}, {c("f55f53"), c("c83d3d")},
                       c("441313"), c("d84a4a"), c("cc3e3e"), c("e0254b"), c("b23636"), c("e0524b"),
                       c("ffcccc"), {c("ff867d"), c("f9756b"), c("dd4f4b")}, {c("ffb4ae"), c("dd4f4b")},
                       c("de4b3d"), c("f85f53"), {c("c71510"), c("ffa5a3")}, "#621818FF"),
        };
    }();
    return table;
}

// The remainder keeps its sign in C++, hence the added 3: index -1 gives -1, then 2, and stays 2.
StageTheme GameColor::GetTheme(int stageIdx) { return stagesColor()[((stageIdx % 3) + 3) % 3]; }

StageTheme GameColor::GetCurrTheme(Runtime& rt) {
    return GetTheme(rt.services.Get<ScreenFlow>().Place().stageIdx);
}
