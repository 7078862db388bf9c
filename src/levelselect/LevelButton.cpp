/*
 * Dresses one level's badge for its state and opens the level when pressed. InitLevelButton stores
 * the index and state that OnPressedLevelButton later relies on, so it has to run before the
 * button is of use.
 */
#include "levelselect/LevelButton.h"

#include "frame/GameColor.h"
#include "frame/GameUtil.h"
#include "frame/ScreenFlow.h"
#include "frame/SoundManager.h"
#include "gameui/GameContext.h"
#include "platform/anim/TweenManager.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void LevelButton::InitLevelButton(int levelIdx, ButtonType type) {
    myLvIndex = levelIdx;
    buttonType_ = type;
    Text* label = levelText.get();
    if (label) label->text = GameUtil::GetFormatedTextValue("levelButton", levelIdx + 1, label);
    const StageTheme theme = GameColor::GetCurrTheme(runtime());
    const bool open = type != ButtonType::Locked;
    // Entry 0 of the theme's pair is the open look, entry 1 the locked one.
    if (Image* bg = buttonBg.get()) bg->color = (*theme.lvButtons)[open ? 0 : 1];
    if (label) label->color = open ? Color::White() : theme.lvButtonDisableText;
    if (Button* b = lvButton.get()) b->interactable = open;
    if (Object* icon = startIcon.get()) icon->SetActive(type == ButtonType::Challanging);
    if (Object* lock = lockIcon.get()) {
        lock->SetActive(!open);
        // A locked level's number stands right of its padlock, never under it.
        if (label && buttonBg) {
            RectTransform& r = label->rect();
            const float half = buttonBg->rect().sizeDelta.x / 2;
            const float lockRight = lock->rect().anchoredPosition.x + lock->rect().sizeDelta.x / 2;
            // For a badge 196 wide with a 28 wide padlock at -72, a locked number runs from -52 to
            // 86: 138 wide, centred at 17. An open one runs from -75 to 75, centred at 0.
            const float left = open ? -half + 23 : lockRight + 6;
            const float right = open ? half - 23 : half - 12;
            r.sizeDelta.x = right - left;
            r.anchoredPosition.x = (left + right) / 2;
        }
    }
    // The marker of the level to play bobs while the screen lives.
    if (Object* icon = startIcon.get(); icon && type == ButtonType::Challanging && !bobbing_) {
        // The loop has no end, so the flag keeps a repeated setup from adding a second one, which
        // would also take its base height from mid-bob.
        bobbing_ = true;
        const float y = icon->rect().anchoredPosition.y;
        runtime()
            .tweens->LocalMoveY(icon, y + 12, 0.55f)
            .SetEase(Ease::InOutQuad)
            .SetLoops(-1, LoopType::Yoyo);
    }
}

void LevelButton::OnPressedLevelButton() {
    // The button is not interactable while locked; the press of a locked badge never gets here.
    if (buttonType_ == ButtonType::Locked) return;
    GameContext& game = GameContext::Of(runtime());
    ScreenFlow& flow = game.Get<ScreenFlow>();
    game.sound.PlayEffect(EffectSound::Touch);
    // Only the level index is kept on the button; the stage is read at the press.
    flow.PlayLevel({flow.Place().stageIdx, myLvIndex});
}
