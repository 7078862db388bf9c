/*
 * Sets up one stage's tower once its template exists. InitBrimvale paints the sky, sizes the
 * backdrop, attaches safe areas, then builds the levels and starts the clouds. InitLevelButtons
 * compares the stage in view with the last stage and level in the store to decide each level's
 * state, and calls BuildTower first so that the content has its height before it is scrolled.
 * Buttons, labels and scroll position share kLevelPitch, so a change to it moves them together.
 */
#include "levelselect/Brimvale.h"

#include <algorithm>
#include <cmath>

#include "frame/GameColor.h"
#include "frame/GameUtil.h"
#include "frame/SafeAreaSetter.h"
#include "frame/ScreenFlow.h"
#include "gameui/GameContext.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "puzzle/model/StageMapManager.h"

std::string Brimvale::ButtonName(int levelIdx) { return "LevelButton" + std::to_string(levelIdx + 1); }

// The content moves down one pitch per level, within the tower's limit. Level index 5 gives -500;
// index 40 gives -4000, which stops at -3200 below stage index 10 and stays -4000 from there on.
float Brimvale::ScrollFor(int stageIdx, int levelIdx) {
    const float end = stageIdx >= kTallTowerFrom ? kTallTowerEnd : kShortTowerEnd;
    return std::clamp(-kLevelPitch * static_cast<float>(levelIdx), end, 0.f);
}

void Brimvale::InitBrimvale() {
    const StageTheme theme = GameColor::GetCurrTheme(runtime());
    if (Image* g = gradinetBg.get()) g->color = theme.towerGradient;

    if (Object* bg = bgImgTrs.get()) {
        RectTransform& r = bg->rect();
        const Device& device = runtime().device;
        if (GameUtil::GetScaleMatch(device) <= 0.1f) {
            // Going back to the sprite's own size first makes the two factors below apply to the
            // artwork, not to the size set in the template.
            if (auto* img = bg->GetComponent<Image>()) img->SetNativeSize();
            r.sizeDelta = {r.sizeDelta.x * 0.69f, r.sizeDelta.y * 0.66f};
        } else {
            const float w = static_cast<float>(GameUtil::GetNormalizedWidth(device));
            // The height follows the width to keep the picture's proportions: 1100 by 800 at a
            // width of 1375 becomes 1375 by 1000. The check avoids dividing by a zero width.
            if (r.sizeDelta.x > 0) r.sizeDelta = {w, r.sizeDelta.y * w / r.sizeDelta.x};
        }
    }

    for (const char* name : {"Top", "LevelScrollView"})
        if (Object* o = object()->FindDeep(name)) {
            auto* safe = o->GetComponent<SafeAreaSetter>();
            // A setter already on the object is reused, so it never gets a second one from here.
            if (!safe) safe = o->AddComponent<SafeAreaSetter>();
            safe->BottomAttach(kSafeAreaBottom);
        }

    InitLevelButtons();
    InitClouds();
}

void Brimvale::BuildTower(int levelCount) {
    Object* content = levelScrollContent.get();
    if (!content) return;
    // Rounds up, so a part-filled floor still gets its piece: 25 levels at 10 per floor make 3. No
    // levels still make one floor.
    const int floors = std::max(1, (levelCount + levelsPerFloor - 1) / levelsPerFloor);
    float viewHeight = 0;
    if (Object* view = content->parent()) viewHeight = view->rect().Size().y;
    // Measured before a narrow screen's blend makes the canvas taller: allow for the tallest.
    viewHeight = std::max(viewHeight, kTallestView);
    // Tall enough for the art and for the last level to scroll down to its resting place.
    const float art = groundHeight + floorHeight * static_cast<float>(floors) + crownHeight;
    // The content scrolls by its height less the view's, so this leaves one pitch for each level
    // after the first. With 50 levels and a view of 1500 it is 1500 + 4900 = 6400, more than the
    // art's 300 + 5000 + 732 = 6032.
    const float reach = viewHeight + kLevelPitch * static_cast<float>(std::max(0, levelCount - 1));
    content->rect().sizeDelta.y = std::max(art, reach);

    Object* tower = towerRoot.get();
    if (!tower) return;
    for (int k = 0; k < floors; ++k) {
        Object* f = Object::Create("Floor" + std::to_string(k), tower);
        // The half puts the piece's centre mid-floor: with the default sizes floor 0 is centred at
        // 800 and floor 1 at 1800, so they meet at 1300.
        f->rect().SetFixed({0.5f, 0}, {floorWidth, floorHeight},
                           {0, groundHeight + floorHeight * (0.5f + k)});
        auto* img = f->AddComponent<Image>();
        img->sprite = floorSprite;
        img->raycastTarget = false;
    }
    // A ledge caps the column; the building stands on it.
    const float top = groundHeight + floorHeight * static_cast<float>(floors);
    Object* cap = Object::Create("Cap", tower);
    // Centred 11 above the column and 30 high, the ledge runs from top - 4 to top + 26,
    // overlapping the last floor so no gap shows. It is 12 wider on each side.
    cap->rect().SetFixed({0.5f, 0}, {floorWidth + 24, 30}, {0, top + 11});
    auto* capImg = cap->AddComponent<Image>();
    capImg->rounded = 10;
    capImg->raycastTarget = false;
    if (!crownSprite.empty()) {
        Object* c = Object::Create("Crown", tower);
        // The building stands on the column's top ledge.
        const float y = top + 26 + crownHeight * 0.5f - 12;
        // The building's lower edge lands at top + 14, sunk 12 into the ledge.
        c->rect().SetFixed({0.5f, 0}, {crownWidth, crownHeight}, {0, y});
        auto* img = c->AddComponent<Image>();
        img->sprite = crownSprite;
        img->raycastTarget = false;
    }
}

void Brimvale::InitLevelButtons() {
    // The screen's tower template leaves btnRoot unset, so there the root is found by its name,
    // which must stay "ButtonRoot".
    levelButtonRoot = btnRoot ? btnRoot : Ref<Object>(object()->FindDeep("ButtonRoot"));
    Object* buttonParent = levelButtonRoot.get();
    Object* labelParent = levelTextRoot.get();
    GameContext& game = GameContext::Of(runtime());
    const StageLevel challenging = game.store.GetLastStageLevel();
    const StageLevel place = game.Get<ScreenFlow>().Place();
    const int stage = place.stageIdx;
    const int count = game.stageMaps.GetStageLevelCount(stage);
    const Color disabled = GameColor::GetCurrTheme(runtime()).lvButtonDisableText;
    BuildTower(count);

    buttons_.clear();
    labels_.clear();
    Resources& res = runtime().resources;
    for (int i = 0; i < count; ++i) {
        // Measured from the roots, which stand at the ground's height. Button and label take the
        // same y, so they stay level with each other.
        const float y = kFirstLevelY + kLevelPitch * static_cast<float>(i);
        // Stays Locked for a stage beyond the challenging one. With stage 2, level 7 challenging
        // (indices), stage 1 is all played; in stage 2 levels 0 to 6 are played, 7 is next and the
        // rest are locked.
        ButtonType type = ButtonType::Locked;
        if (stage < challenging.stageIdx)
            type = ButtonType::Cleard;
        else if (stage == challenging.stageIdx)
            type = i < challenging.levelIdx    ? ButtonType::Cleard
                   : i == challenging.levelIdx ? ButtonType::Challanging
                                               : ButtonType::Locked;

        if (Object* b = buttonParent ? res.Instantiate(levelButtonTemplate, buttonParent) : nullptr) {
            b->name = ButtonName(i);
            b->rect().localScale = {1, 1, 1};
            b->rect().anchoredPosition = {0, y};
            if (auto* lb = b->GetComponent<LevelButton>()) {
                lb->InitLevelButton(i, type);
                buttons_.push_back(lb);
            }
        }
        if (Object* l = labelParent ? res.Instantiate(levelLabelTemplate, labelParent) : nullptr) {
            l->rect().anchoredPosition = {0, y};
            if (auto* t = l->GetComponent<Text>()) {
                t->text = GameUtil::GetFormatedTextValue("levelButton", i + 1, t);
                // Played levels of this stage keep the template's colour.
                const bool played = stage == challenging.stageIdx && i < challenging.levelIdx;
                // White therefore goes to the level to play next and to the levels of earlier
                // stages.
                if (type == ButtonType::Locked)
                    t->color = disabled;
                else if (!played)
                    t->color = Color::White();
                labels_.push_back(t);
            }
        }
    }

    if (Object* content = levelScrollContent.get())
        content->rect().anchoredPosition = {
            // Any stage but the challenging one opens at the bottom, on its first level.
            0, stage == challenging.stageIdx ? ScrollFor(stage, place.levelIdx) : 0.f};
}

void Brimvale::InitClouds() {
    Random& random = runtime().random;
    for (size_t k = 0; k < clouds.size(); ++k) {
        Cloud* c = clouds[k].get();
        if (!c) continue;
        // Whole seconds from 7 to 11, and each cloud waits a little longer than the one before.
        const float moveTime = static_cast<float>(random.Range(7, 12));
        // The first cloud starts at once, the second after 1 to 1.5 seconds, the third after 2 to
        // 3. The cloud waits this long before every pass, not just the first.
        const float delay = random.Range(1.f, 1.5f) * static_cast<float>(k);
        // Must come before StartCloud, whose routine runs on the path and times set here.
        c->InitCloud(moveTime, delay);
        c->StartCloud();
    }
}
