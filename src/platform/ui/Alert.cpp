#include "platform/ui/Alert.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayerStack.h"
#include "platform/ui/Text.h"

namespace {
// The look of the phones' own alerts, in units of the 720-wide reference canvas.
constexpr float kCardWidth = 540;
constexpr float kCorner = 28;
constexpr float kPadTop = 40, kPadSide = 36, kGap = 14, kPadBottom = 36;
constexpr float kTitleSize = 34, kMessageSize = 28, kButtonSize = 32;
constexpr float kRowHeight = 92, kHairline = 2;
const Color kDim{0, 0, 0, 0.4f};
const Color kCard = Color::White();
const Color kTitleInk = Color::RGBA8(28, 28, 30, 255);
const Color kMessageInk = Color::RGBA8(60, 60, 67, 255);
const Color kButtonInk = Color::RGBA8(10, 108, 255, 255);
const Color kLine = Color::RGBA8(209, 209, 214, 255);
const Color kPressed = Color::RGBA8(229, 229, 234, 255);

// Height a text needs in a box `width` wide; a rough count of lines when nothing can measure.
float TextHeight(Runtime& rt, const std::string& s, const std::string& font, float size, float width) {
    if (s.empty()) return 0;
    if (rt.text) {
        TextStyle style;
        style.font = font;
        style.pixelSize = int(size);
        style.boxWidth = int(width);
        // Broken as the shown text breaks: Thai breaks by its own rules.
        style.language = Text::InterfaceLanguage(rt.device.systemLanguage);
        // Thai marks and Arabic dots ink beyond the lines' box: the centred box grows by the
        // larger reach on both sides, so none of it leaves the box.
        const TextInk ink = rt.text->Inspect(s, style);
        const float boxTop = float(ink.marginTop), boxBottom = boxTop + float(ink.boxHeight);
        float reach = 0;
        for (const TextInk::Line& line : ink.lines) {
            if (line.ink.h <= 0) continue;
            reach = std::max({reach, boxTop - line.ink.y, line.ink.y + line.ink.h - boxBottom});
        }
        return rt.text->Measure(s, style).y + 2 * std::ceil(reach);
    }
    float perLine = std::max(1.f, width / (size * 0.55f));
    return std::ceil(float(s.size()) / perLine) * size * 1.3f;
}

Text* AddText(Object* parent, const char* name, const std::string& s, const std::string& font, float size,
              Color ink, float top, float height) {
    Object* o = Object::Create(name, parent);
    o->rect().SetFixed({0.5f, 1}, {kCardWidth - 2 * kPadSide, height}, {0, -top - height / 2});
    auto* t = o->AddComponent<Text>();
    t->text = s;
    t->font = font;
    t->fontSize = size;
    t->color = ink;
    t->alignment = TextAnchor::MiddleCenter;
    return t;
}
} // namespace

Alert* Alert::Show(Runtime& rt, AlertContent content) {
    // Built whole before anything wakes, so the buttons start in their configured colours.
    rt.BeginBuild();
    Object* root = Object::Create(kRootName);
    // A system alert keeps its size on wide screens (tablets) and fits the width of narrow ones.
    const float aspect = float(rt.device.screenWidth) / float(std::max(1, rt.device.screenHeight));
    root->AddComponent<CanvasScaler>()->matchWidthOrHeight = aspect < 0.55f ? 0.f : 1.f;
    root->AddComponent<Canvas>();
    // A screen load underneath (the game carries on) must not take the dialog with it.
    rt.KeepAcrossScreens(root);
    auto* alert = root->AddComponent<Alert>();
    alert->content_ = std::move(content);
    alert->Build();
    rt.EndBuild();
    LayerOptions layer;
    layer.sortOrder = kSortOrder;
    layer.dim = kDim;
    Ref<Alert> self = alert;
    layer.onBack = [self] {
        if (Alert* a = self.get()) a->Choose(a->CancelIndex());
        return true; // modal: nothing below hears the key
    };
    rt.layers->Push(root, std::move(layer));
    return alert;
}

size_t Alert::CancelIndex() const {
    if (content_.cancelButton >= 0 && size_t(content_.cancelButton) < content_.buttons.size())
        return size_t(content_.cancelButton);
    return content_.buttons.empty() ? 0 : content_.buttons.size() - 1;
}

void Alert::Choose(size_t index) {
    if (closed_) return;
    closed_ = true;
    std::function<void()> action = index < content_.buttons.size() ? content_.buttons[index].action : nullptr;
    runtime().Destroy(object());
    // After closing, so an action that shows another alert puts it on top of a clean stack.
    if (action) action();
}

void Alert::Build() {
    Runtime& rt = runtime();
    const float inner = kCardWidth - 2 * kPadSide;
    const float titleH = TextHeight(rt, content_.title, content_.titleFont, kTitleSize, inner);
    const float messageH = TextHeight(rt, content_.message, content_.font, kMessageSize, inner);
    const float textsH = kPadTop + titleH + (titleH > 0 && messageH > 0 ? kGap : 0) + messageH + kPadBottom;
    const float cardH = textsH + float(content_.buttons.size()) * (kRowHeight + kHairline);

    Object* card = Object::Create("AlertCard", object());
    card->rect().SetFixed({0.5f, 0.5f}, {kCardWidth, cardH});
    auto* face = card->AddComponent<Image>();
    face->color = kCard;
    face->rounded = kCorner;
    auto* shadow = card->AddComponent<Shadow>();
    shadow->effectColor = {0, 0, 0, 0.22f};
    shadow->effectDistance = {0, -8};
    shadow->softness = 16;

    AddText(card, "AlertTitle", content_.title, content_.titleFont, kTitleSize, kTitleInk, kPadTop, titleH);
    AddText(card, "AlertMessage", content_.message, content_.font, kMessageSize, kMessageInk,
            kPadTop + titleH + (titleH > 0 ? kGap : 0), messageH);

    float top = textsH;
    for (size_t i = 0; i < content_.buttons.size(); ++i) {
        const AlertButton& b = content_.buttons[i];
        Object* line = Object::Create("AlertLine", card);
        line->rect().SetFixed({0.5f, 1}, {kCardWidth, kHairline}, {0, -top - kHairline / 2});
        auto* lineImg = line->AddComponent<Image>();
        lineImg->color = kLine;
        lineImg->raycastTarget = false;
        top += kHairline;

        Object* row = Object::Create(b.name.empty() ? "AlertButton" + std::to_string(i) : b.name, card);
        row->rect().SetFixed({0.5f, 1}, {kCardWidth, kRowHeight}, {0, -top - kRowHeight / 2});
        auto* rowImg = row->AddComponent<Image>();
        rowImg->color = kPressed; // seen only through the pressed state's tint
        auto* button = row->AddComponent<Button>();
        button->targetGraphic = rowImg;
        button->colors.normalColor = {1, 1, 1, 0};
        button->colors.highlightedColor = {1, 1, 1, 0};
        button->colors.pressedColor = Color::White();
        Ref<Alert> self = this;
        button->onClick.AddListener([self, i] {
            if (Alert* a = self.get()) a->Choose(i);
        });
        // The cancel choice reads heavier, as on the phones.
        const bool cancel = i == CancelIndex();
        Text* label = AddText(row, "Label", b.title, cancel ? content_.titleFont : content_.font, kButtonSize,
                              kButtonInk, 0, kRowHeight);
        label->object()->rect().Stretch(kPadSide / 2, 0, kPadSide / 2, 0);
        label->bestFit = true;
        label->minSize = 24;
        label->wrap = false;
        top += kRowHeight;
    }
}
