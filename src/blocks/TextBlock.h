#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class Graphic;
class Image;
class Text;

// A text on a coloured square whose colours fade over time; the base of the letter blocks and of
// the answer cells.
class TextBlock : public Component {
public:
    // The text the block stands for; the shown text can differ (an answer cell hides its letter).
    std::string myText;
    Ref<Image> blockBG;
    Ref<Text> textObj;
    RoutineHandle blockBGCo;
    RoutineHandle textCo;

    // Stands for `text` and shows it.
    void InitTextBlock(const std::string& text);
    // Stands for `newText` and shows it.
    void SetText(const std::string& newText);
    // Stands for a blank; the shown text stays.
    void ReleaseBlock();
    // Fades the square to `colour` over `time` seconds (at once when `time` is 0 or less); a new
    // fade replaces the running one.
    void SetBgColor(Color colour, float time);
    // The same for the text.
    void SetTextColor(Color colour, float time);

private:
    // Eases the colour from where it is to `target` with ease-out-quadratic, once per frame.
    Routine FadeColor(Ref<Graphic> graphic, Color target, float time);
};
