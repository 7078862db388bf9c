/*
 * Shows a text on a coloured square and fades either colour over time. The square and the text
 * keep separate routine handles, so both can fade at once. Setting a colour first stops the fade
 * running for that part, or the old one would write over the new colour.
 */
#include "blocks/TextBlock.h"

#include <algorithm>

#include "frame/EasingUtil.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void TextBlock::InitTextBlock(const std::string& text) { SetText(text); }

void TextBlock::SetText(const std::string& newText) {
    myText = newText;
    if (textObj) textObj->text = newText;
}

void TextBlock::ReleaseBlock() { myText.assign(1, ' '); }

void TextBlock::SetBgColor(Color colour, float time) {
    StopRoutine(blockBGCo);
    blockBGCo = {};
    if (!blockBG) return;
    if (time > 0)
        blockBGCo = StartRoutine(FadeColor(Ref<Graphic>(blockBG.get()), colour, time));
    else
        blockBG->color = colour;
}

void TextBlock::SetTextColor(Color colour, float time) {
    StopRoutine(textCo);
    textCo = {};
    if (!textObj) return;
    if (time > 0)
        textCo = StartRoutine(FadeColor(Ref<Graphic>(textObj.get()), colour, time));
    else
        textObj->color = colour;
}

Routine TextBlock::FadeColor(Ref<Graphic> graphic, Color target, float time) {
    const Color start = graphic->color;
    float elapsed = 0;
    while (elapsed < time) {
        elapsed += runtime().time.deltaTime;
        // The cap ends the easing at 1: with time 0.5 and elapsed 0.52 the ratio would be 1.04.
        const float t = std::min(1.f, elapsed / time);
        // The graphic can go away during the wait between frames, so it is tested before the
        // write.
        if (!graphic) co_return;
        graphic->color = EasingUtil::EaseColor(EasingUtil::easeOutQuad, start, target, t, true);
        co_await NextFrame{};
    }
    if (graphic) graphic->color = target;
}
