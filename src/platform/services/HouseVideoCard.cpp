/*
 * Builds a full-screen video card from UI objects and plays it as an animation driven by elapsed_.
 * Open makes the tree, wires the close button and the back key, and pushes it as a layer; Update
 * then advances the time and redraws through Show. Every ending goes through End, which only
 * reports to the owner: the owner must call Close to take the card down.
 */
#include "platform/services/HouseVideoCard.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayerStack.h"
#include "platform/ui/Text.h"

namespace {
// Above every screen canvas, popup and toast: a video covers the whole game.
constexpr int kCardOrder = 30000;
constexpr int kRingDots = 24;
constexpr float kRingRadius = 118;
constexpr float kRingY = -222;
constexpr float kBlocksY = 272;
constexpr const char* kLetters = "BRIMVALE";

// Takes 0xRRGGBB: 0x123038 splits into 0x12, 0x30 and 0x38. Alpha runs from 0 to 1 and is rounded,
// so 0.35 becomes 89.
Color Hex(uint32_t rgb, float alpha = 1) {
    return Color::RGBA8(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb),
                        uint8_t(std::lround(alpha * 255)));
}

Image* Box(Object* parent, const char* name, Vec2 size, Vec2 pos, Color color, const std::string& sprite = "",
           Vec2 anchor = {0.5f, 0.5f}) {
    Object* o = Object::Create(name, parent);
    o->rect().SetFixed(anchor, size, pos);
    auto* img = o->AddComponent<Image>();
    img->color = color;
    img->sprite = sprite;
    // Decoration must not catch presses; a part that should be pressed turns this back on.
    img->raycastTarget = false;
    return img;
}

Text* Label(Object* parent, const char* name, const std::string& s, float size, Color color, Vec2 box,
            Vec2 pos) {
    Object* o = Object::Create(name, parent);
    o->rect().SetFixed({0.5f, 0.5f}, box, pos);
    auto* t = o->AddComponent<Text>();
    t->text = s;
    t->fontSize = size;
    t->color = color;
    t->wrap = false;
    return t;
}
} // namespace

HouseVideoCard* HouseVideoCard::Open(Runtime& rt, float seconds, std::function<void(bool)> onEnd) {
    Object* root = Object::Create("HouseVideo");
    rt.KeepAcrossScreens(root);
    auto* scaler = root->AddComponent<CanvasScaler>();
    root->AddComponent<Canvas>()->sortingOrder = kCardOrder;
    auto* c = root->AddComponent<HouseVideoCard>();
    c->onEnd_ = std::move(onEnd);
    c->length_ = seconds;
    c->scaler_ = scaler;
    Object* backdrop = Object::Create("Backdrop", root);
    backdrop->rect().Stretch();
    backdrop->AddComponent<Image>()->color = Hex(0x123038, 0.96f); // takes every press meant for the game

    Image* card = Box(root, "Card", {600, 820}, {0, 0}, Hex(0xfffaf2));
    card->rounded = 48;
    card->object()->AddComponent<Shadow>()->effectColor = {0, 0, 0, 0.3f};
    const uint32_t blockColours[] = {0xffb41d, 0x36c9cc, 0xff7a5c, 0x8fc75b};
    for (int i = 0; kLetters[i]; ++i) {
        // Centres eight letters 70 apart, from -245 to 245. Another word length needs another
        // offset than 3.5. The four colours repeat from the fifth letter.
        Image* b = Box(card->object(), "Block", {62, 62}, {(float(i) - 3.5f) * 70.f, kBlocksY},
                       Hex(blockColours[i % 4]));
        b->rounded = 13;
        Label(b->object(), "Letter", std::string(1, kLetters[i]), 40, Color::White(), {62, 62}, {0, 0});
        c->blocks_.push_back(b);
    }
    Box(card->object(), "Picture", {320, 240}, {0, 82}, Color::White(), "art/video_card.svg")
        ->preserveAspect = true;
    for (int i = 0; i < kRingDots; ++i) {
        const float pi = std::numbers::pi_v<float>;
        // Steps of 15 degrees: dot 0 sits at the top, and dot 6 has angle 0, at the right of the
        // ring.
        const float a = pi / 2 - float(i) * 2 * pi / kRingDots; // clockwise from the top
        c->dots_.push_back(Box(card->object(), "Dot", {22, 22},
                               {kRingRadius * std::cos(a), kRingY + kRingRadius * std::sin(a)}, Hex(0xe9e3da),
                               "shape:circle"));
    }
    c->countdown_ = Label(card->object(), "Countdown", "", 84, Hex(0x3a3f44), {200, 110}, {0, kRingY});

    // Hangs from the top right corner of the root, not of the card, so it stays at the screen's
    // edge.
    Image* close =
        Box(root, "CloseButton", {92, 92}, {-72, -72}, Hex(0x000000, 0.35f), "shape:circle", {1, 1});
    close->raycastTarget = true;
    Box(close->object(), "Icon", {44, 44}, {0, 0}, Color::White(), "art/icon_close.svg")->preserveAspect =
        true;
    auto* button = close->object()->AddComponent<Button>();
    button->targetGraphic = close;
    // The handlers keep a Ref and test it, since a press may come when the card is already gone.
    Ref<HouseVideoCard> self(c);
    button->onClick.AddListener([self] {
        if (HouseVideoCard* v = self.get()) v->End(false);
    });
    // Drawn once now, so the card has its scaling and countdown before the first Update.
    c->Show();

    LayerOptions layer;
    layer.sortOrder = kCardOrder;
    // The back key closes the video early, as the close button does.
    layer.onBack = [self] {
        if (HouseVideoCard* v = self.get()) v->End(false);
        return true;
    };
    rt.layers->Push(root, std::move(layer));
    return c;
}

// The layer is popped while its root still exists, then the root is destroyed with this card on
// it; nothing here may be used afterwards.
void HouseVideoCard::Close() {
    Object* root = object();
    runtime().layers->Pop(root);
    runtime().Destroy(root);
}

// The last frame usually steps past the length, so the result is held at zero.
float HouseVideoCard::SecondsLeft() const { return std::max(0.f, length_ - elapsed_); }

void HouseVideoCard::Update() {
    elapsed_ += runtime().time.deltaTime;
    Show();
    // Kept last: the owner may destroy the card inside End. Drawing comes first, so the final
    // frame shows a full ring and 0. A card left open would report its end on every frame.
    if (elapsed_ >= length_) End(true);
}

void HouseVideoCard::End(bool watchedToEnd) {
    // A copy: the owner may close the card, and the card's end must not pull the call out from under itself.
    const std::function<void(bool)> onEnd = onEnd_;
    if (onEnd) onEnd(watchedToEnd);
}

void HouseVideoCard::Show() {
    // Worked out on each call, so a resized window is followed. 1080x1920 gives exactly 0.5625 and
    // matches the width; 1920x1080 gives 1.78 and matches the height.
    const Device& d = runtime().device;
    // Portrait phones fit the width, wide windows the height: the card is never cut.
    if (scaler_ && d.screenHeight > 0)
        scaler_->matchWidthOrHeight =
            float(d.screenWidth) / float(d.screenHeight) > 720.f / 1280.f ? 1.f : 0.f;
    for (size_t i = 0; i < blocks_.size(); ++i)
        if (Image* b = blocks_[i].get()) {
            // The negative half of the sine is cut off, so a block rests between hops. Each one
            // trails its neighbour by 0.55 / 6, about 0.09 seconds.
            const float hop = std::max(0.f, std::sin(elapsed_ * 6.f - float(i) * 0.55f));
            b->rect().anchoredPosition.y = kBlocksY + 26 * hop;
            // Neighbours tilt opposite ways, and the tilt returns to zero as the block lands.
            b->rect().localRotation = 6 * hop * (i % 2 ? 1.f : -1.f);
        }
    // A length of zero counts as finished, which avoids dividing by it.
    const float progress = length_ > 0 ? std::clamp(elapsed_ / length_, 0.f, 1.f) : 1.f;
    // Rounded down, so a dot lights only when its share has passed: 7.5 of 15 seconds lights 12 of
    // 24.
    const int lit = int(progress * kRingDots);
    for (int i = 0; i < int(dots_.size()); ++i)
        if (Image* dot = dots_[size_t(i)].get()) dot->color = i < lit ? Hex(0x19929e) : Hex(0xe9e3da);
    // Rounded up, so 14.2 seconds left reads 15. The small subtraction keeps float noise just
    // above 14 from showing 15, and at the end -0.0001 still rounds up to 0.
    if (countdown_)
        countdown_->text = std::to_string(int(std::ceil(std::max(0.f, length_ - elapsed_) - 1e-4f)));
}
