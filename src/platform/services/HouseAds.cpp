#include "platform/services/HouseAds.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

#include "platform/core/CompletionQueue.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/storage/DateTime.h"
#include "platform/storage/Settings.h"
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

std::string LocalDay(int64_t unixSeconds) {
    int y, m, d, hh, mm, ss;
    int64_t sub;
    DateTime::LocalFromUnix(unixSeconds).ToCivil(y, m, d, hh, mm, ss, sub);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
}
} // namespace

// The video on screen: animates its card, counts down and ends the show.
class HouseVideoCard : public Component {
public:
    HouseAds* owner = nullptr; // the provider outlives every card (it lives as long as the run)
    float length = 15, elapsed = 0;
    Ref<Object> card;
    std::vector<Ref<Image>> blocks, dots;
    Ref<Text> countdown;
    Ref<CanvasScaler> scaler;

    void Update() override {
        elapsed += runtime().time.deltaTime;
        Show();
        if (elapsed >= length) owner->Finish(true);
    }
    void Show() {
        const Device& d = runtime().device;
        // Portrait phones fit the width, wide windows the height: the card is never cut.
        if (scaler && d.screenHeight > 0)
            scaler->matchWidthOrHeight =
                float(d.screenWidth) / float(d.screenHeight) > 720.f / 1280.f ? 1.f : 0.f;
        for (size_t i = 0; i < blocks.size(); ++i)
            if (Image* b = blocks[i].get()) {
                const float hop = std::max(0.f, std::sin(elapsed * 6.f - float(i) * 0.55f));
                b->rect().anchoredPosition.y = kBlocksY + 26 * hop;
                b->rect().localRotation = 6 * hop * (i % 2 ? 1.f : -1.f);
            }
        const float progress = length > 0 ? std::clamp(elapsed / length, 0.f, 1.f) : 1.f;
        const int lit = int(progress * kRingDots);
        for (int i = 0; i < int(dots.size()); ++i)
            if (Image* dot = dots[size_t(i)].get()) dot->color = i < lit ? Hex(0x19929e) : Hex(0xe9e3da);
        if (countdown)
            countdown->text = std::to_string(int(std::ceil(std::max(0.f, length - elapsed) - 1e-4f)));
    }
};

HouseAdsConfig HouseAdsConfig::FromSettings(const Settings& settings) {
    HouseAdsConfig c;
    const nlohmann::json& ads = settings.Root().value("ads", nlohmann::json::object());
    // Within what the fields hold: 1e300 would not fit an int (undefined behaviour, not a cap).
    auto number = [&](const char* key, double def) {
        auto it = ads.find(key);
        const double v = it != ads.end() && it->is_number() ? it->get<double>() : def;
        return std::min(v, double(std::numeric_limits<int>::max()));
    };
    c.videoSeconds = float(std::max(1.0, number("houseVideoSeconds", c.videoSeconds)));
    c.dailyCapPerPlacement = int(std::max(0.0, number("dailyCapPerPlacement", c.dailyCapPerPlacement)));
    c.pacingSeconds = int(std::max(0.0, number("pacingSeconds", c.pacingSeconds)));
    c.loadSeconds = float(std::max(0.0, number("loadSeconds", c.loadSeconds)));
    return c;
}

HouseAds::HouseAds(Runtime& rt, FileSystem& fs, std::string dataDir, HouseAdsConfig config,
                   std::function<int64_t()> clock)
    : rt_(rt), store_(fs, std::move(dataDir)), config_(config), clock_(std::move(clock)) {}

HouseAds::~HouseAds() { *alive_ = false; }

int64_t HouseAds::Now() const { return clock_ ? clock_() : int64_t(std::time(nullptr)); }

void HouseAds::Post(std::function<void()> fn) {
    if (fn) rt_.work.completions()->Post(std::move(fn));
}

void HouseAds::Init(const std::string& appKey, AdUnit) {
    if (const Settings* s = rt_.services.Find<Settings>()) config_ = HouseAdsConfig::FromSettings(*s);
    Log::Info("house ads: started for " + appKey + " (" + std::to_string(int(config_.videoSeconds)) +
              " s videos, " + std::to_string(config_.dailyCapPerPlacement) + " a day per placement)");
    inited_ = true;
    Load();
    StartLoading();
}

void HouseAds::ValidateIntegration() {
    Log::Info(std::string("house ads: integration ") + (inited_ ? "started" : "not started") +
              ", counts in " + store_.Dir() + "/" + kFileName);
}

void HouseAds::Load() {
    placements_.clear();
    day_.clear();
    std::optional<nlohmann::ordered_json> doc = store_.Read(kFileName);
    if (!doc) return;
    if (auto it = doc->find("day"); it != doc->end() && it->is_string()) day_ = it->get<std::string>();
    if (auto it = doc->find("placements"); it != doc->end() && it->is_object())
        for (auto& [name, p] : it->items()) {
            if (!p.is_object()) continue;
            // A member of the wrong kind counts as nothing rather than stopping the videos.
            auto count = p.find("count"), last = p.find("lastShown");
            Placement one;
            if (count != p.end() && count->is_number_integer()) one.count = count->get<int>();
            if (last != p.end() && last->is_number_integer()) one.lastShown = last->get<int64_t>();
            placements_[name] = one;
        }
}

void HouseAds::Save() {
    nlohmann::ordered_json doc;
    doc["day"] = day_;
    nlohmann::ordered_json all = nlohmann::ordered_json::object();
    for (const auto& [name, p] : placements_)
        all[name] = {{"count", p.count}, {"lastShown", p.lastShown}};
    doc["placements"] = std::move(all);
    store_.Write(kFileName, doc);
}

void HouseAds::RollDay() {
    const std::string today = LocalDay(Now());
    if (today == day_) return;
    day_ = today;
    // A new day starts the counts again; pacing still remembers the last show.
    for (auto& [name, p] : placements_)
        p.count = 0;
}

int HouseAds::ShownToday(const std::string& placement) {
    RollDay();
    auto it = placements_.find(placement);
    return it == placements_.end() ? 0 : it->second.count;
}

bool HouseAds::IsPlacementCapped(const std::string& placement) {
    RollDay();
    auto it = placements_.find(placement);
    if (it == placements_.end()) return config_.dailyCapPerPlacement <= 0;
    const Placement& p = it->second;
    if (p.count >= config_.dailyCapPerPlacement) return true;
    // Compared this way round, a last show from a file far in the past or future cannot overflow.
    return config_.pacingSeconds > 0 && p.lastShown > Now() - config_.pacingSeconds;
}

void HouseAds::StartLoading() {
    ready_ = false;
    std::weak_ptr<bool> alive = alive_;
    rt_.DelayedCall(config_.loadSeconds, [this, alive] {
        auto token = alive.lock();
        if (!token || !*token || ready_) return;
        ready_ = true;
        if (events_.availabilityChanged) Post([cb = events_.availabilityChanged] { cb(true); });
    });
}

void HouseAds::ShowRewardedVideo(const std::string& placement) {
    if (!inited_ || !ready_ || card_ || IsPlacementCapped(placement)) {
        Log::Info("house ads: no video for " + placement);
        Post(events_.closed);
        return;
    }
    RollDay();
    Placement& p = placements_[placement];
    ++p.count;
    p.lastShown = Now();
    Save();
    showing_ = placement;
    ready_ = false;
    if (events_.availabilityChanged) Post([cb = events_.availabilityChanged] { cb(false); });

    Object* root = Object::Create("HouseVideo");
    rt_.KeepAcrossScreens(root);
    auto* scaler = root->AddComponent<CanvasScaler>();
    root->AddComponent<Canvas>()->sortingOrder = kCardOrder;
    auto* c = root->AddComponent<HouseVideoCard>();
    c->owner = this;
    c->length = config_.videoSeconds;
    c->scaler = scaler;
    Object* backdrop = Object::Create("Backdrop", root);
    backdrop->rect().Stretch();
    backdrop->AddComponent<Image>()->color = Hex(0x123038, 0.96f); // takes every press meant for the game

    Image* card = Box(root, "Card", {600, 820}, {0, 0}, Hex(0xfffaf2));
    card->rounded = 48;
    card->object()->AddComponent<Shadow>()->effectColor = {0, 0, 0, 0.3f};
    c->card = card->object();
    const uint32_t blockColours[] = {0xffb41d, 0x36c9cc, 0xff7a5c, 0x8fc75b};
    for (int i = 0; kLetters[i]; ++i) {
        Image* b = Box(card->object(), "Block", {62, 62}, {(float(i) - 3.5f) * 70.f, kBlocksY},
                       Hex(blockColours[i % 4]));
        b->rounded = 13;
        Label(b->object(), "Letter", std::string(1, kLetters[i]), 40, Color::White(), {62, 62}, {0, 0});
        c->blocks.push_back(b);
    }
    Box(card->object(), "Picture", {320, 240}, {0, 82}, Color::White(), "art/video_card.svg")
        ->preserveAspect = true;
    for (int i = 0; i < kRingDots; ++i) {
        const float pi = std::numbers::pi_v<float>;
        const float a = pi / 2 - float(i) * 2 * pi / kRingDots; // clockwise from the top
        c->dots.push_back(Box(card->object(), "Dot", {22, 22},
                              {kRingRadius * std::cos(a), kRingY + kRingRadius * std::sin(a)}, Hex(0xe9e3da),
                              "shape:circle"));
    }
    c->countdown = Label(card->object(), "Countdown", "", 84, Hex(0x3a3f44), {200, 110}, {0, kRingY});

    Image* close =
        Box(root, "CloseButton", {92, 92}, {-72, -72}, Hex(0x000000, 0.35f), "shape:circle", {1, 1});
    close->raycastTarget = true;
    Box(close->object(), "Icon", {44, 44}, {0, 0}, Color::White(), "art/icon_close.svg")->preserveAspect =
        true;
    auto* button = close->object()->AddComponent<Button>();
    button->targetGraphic = close;
    Ref<HouseVideoCard> self(c);
    button->onClick.AddListener([self] {
        if (HouseVideoCard* v = self.get()) v->owner->Finish(false);
    });
    c->Show();
    card_ = c;

    LayerOptions layer;
    layer.sortOrder = kCardOrder;
    // The back key closes the video early, as the close button does.
    layer.onBack = [self] {
        if (HouseVideoCard* v = self.get()) v->owner->Finish(false);
        return true;
    };
    rt_.layers->Push(root, std::move(layer));
}

Object* HouseAds::card() const { return card_ ? card_->object() : nullptr; }

float HouseAds::SecondsLeft() const { return card_ ? std::max(0.f, card_->length - card_->elapsed) : 0.f; }

void HouseAds::Finish(bool watchedToEnd) {
    HouseVideoCard* c = card_.get();
    if (!c) return;
    card_ = nullptr;
    Object* root = c->object();
    rt_.layers->Pop(root);
    rt_.Destroy(root);
    const std::string placement = std::exchange(showing_, std::string());
    Log::Info("house ads: " + placement + (watchedToEnd ? " watched to the end" : " closed early"));
    if (watchedToEnd && events_.rewarded) Post([cb = events_.rewarded, placement] { cb(placement); });
    Post(events_.closed);
    StartLoading();
}
