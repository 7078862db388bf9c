/*
 * Keeps a cell's letter in myWord apart from what textObj shows, so a hint can reveal it later
 * without being given it again. A cell goes through InitAnswerCell, perhaps UsedHint, then
 * ReleaseAnswerCell, and may be used again for another letter.
 */
#include "blocks/AnswerCell.h"

#include "base/CountryType.h"
#include "frame/CountryManager.h"
#include "frame/GameColor.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void AnswerCell::InitAnswerCell(const std::string& word, bool opened) {
    myText = word;
    myWord = word;
    isOnExampleBlock = false;
    isOpened = opened;
    // Below the game's context: the content language comes from the run's registry.
    const CountryManager& countries = runtime().services.Get<CountryManager>();
    if (textObj) {
        textObj->font = countries.GetCurrFontByCurrCountry(word);
        // The size follows the content language, not the letter. With None the text keeps the size
        // it already had.
        switch (countries.currCountryType()) {
        case CountryType::English:
        case CountryType::Korean:
        case CountryType::Japanese:
            textObj->fontSize = 45;
            break;
        case CountryType::SimpleChniese:
        case CountryType::TraditionalChniese:
            textObj->fontSize = 40;
            break;
        case CountryType::None:
            break;
        default:
            Log::Error("[QZ] InitAnswerCell: no content language " +
                       std::to_string(static_cast<int>(countries.currCountryType())));
            break;
        }
    }
    // A duration of 0 applies the colour at once, so a reused cell doesn't fade from its previous
    // look.
    SetTextColor(Color::White(), 0);
    const StageTheme theme = GameColor::GetCurrTheme(runtime());
    if (isOpened) {
        SetBgColor(theme.ansHint, 0);
        if (textObj) textObj->text = myWord;
    } else {
        SetBgColor(theme.box, 0);
        if (textObj) textObj->text.clear();
    }
}

void AnswerCell::UsedHint() {
    if (textObj) textObj->text = myWord;
    isOpened = true;
    SetBgColor(GameColor::GetCurrTheme(runtime()).ansHint, 0.2f);
}

// The next InitAnswerCell sets myWord, isOpened and isOnExampleBlock afresh, so this body leaves
// them alone.
void AnswerCell::ReleaseAnswerCell() {
    ReleaseBlock();
    SetText("");
}
