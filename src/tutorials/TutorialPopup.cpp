/*
 * Runs a paged tutorial with captions, letter boards in the content language and an animator for
 * each page. PreInit connects the popup to its snap scroll, and SetTexts fills captions and
 * boards. Both ways of showing it go through ShowAt, which sets the page and starts its animation;
 * OnListen later moves the animation to another page, using currIdx to know which animator to
 * switch off.
 */
#include "tutorials/TutorialPopup.h"

#include "gameui/PopupManager.h"

#include "frame/CountryManager.h"
#include "frame/GameUtil.h"
#include "gameui/GameContext.h"
#include "platform/anim/Animator.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/ui/Text.h"

namespace {
// The characters of a UTF-8 string, one string each.
std::vector<std::string> Characters(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 0x41 takes 1 byte, 0xC3 2, 0xE4 3 and 0xF0 4. Other
        // bytes count as 1, so the loop moves on even in malformed text.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        out.push_back(s.substr(i, len));
        i += len;
    }
    return out;
}

void FillBoard(const CountryManager& country, const std::vector<std::string>& strings,
               const std::vector<Ref<Text>>& cells) {
    // Country types count from 1 and the strings from 0, so type 1 reads strings[0]. A type
    // without a string leaves the board as it was.
    const int idx = static_cast<int>(country.currCountryType()) - 1;
    if (idx < 0 || idx >= int(strings.size())) return;
    const std::vector<std::string> chars = Characters(strings[size_t(idx)]);
    for (size_t j = 0; j < cells.size() && j < chars.size(); ++j) {
        Text* t = cells[j].get();
        // An empty cell slot still uses up its character, which keeps the later letters in place.
        if (!t) continue;
        t->text = chars[j];
        t->font = country.GetCurrFontByCurrCountry(chars[j]);
        // A pressed cell repeats the letter in white on its coloured face.
        if (Object* lit = t->object()->parent() ? t->object()->parent()->Find("Lit/Letter") : nullptr)
            if (auto* litText = lit->GetComponent<Text>()) {
                litText->text = t->text;
                litText->font = t->font;
            }
    }
}
} // namespace

void TutorialPopup::PreInit() {
    ThemedPopup::PreInit();
    if (snapScroll) snapScroll->InitSnapScrollView(0, this);
}

void TutorialPopup::SetTexts() {
    for (size_t i = 0; i < tutoDescs.size(); ++i)
        if (Text* t = tutoDescs[i].get())
            t->text = GameUtil::GetTextValue("tutorial" + std::to_string(i + 1), t);
    const CountryManager& country = GameContext::Of(runtime()).country;
    FillBoard(country, t1Tutorial, t1Texts);
    FillBoard(country, t2Tutorial, t2Texts);
    FillBoard(country, t3Tutorial, t3Texts);
}

void TutorialPopup::ShowPopup() {
    ThemedPopup::ShowPopup();
    ShowAt(0);
}

void TutorialPopup::ShowTutorialPopup(int startIdx) {
    ThemedPopup::ShowPopup();
    ShowAt(startIdx);
}

void TutorialPopup::ShowAt(int idx) {
    if (snapScroll) snapScroll->SetPageForIndex(idx);
    // Switches off every animator, not just currIdx's, so that reopening on another page leaves no
    // earlier one playing.
    for (auto& a : anis)
        if (a) a->SetEnabled(false);
    SetAnimation(idx);
}

void TutorialPopup::SetAnimation(int newIdx) {
    if (newIdx < 0 || newIdx >= int(anis.size())) {
        Log::Error("tutorial page " + std::to_string(newIdx) + " has no animation");
        return;
    }
    if (Animator* a = anis[size_t(newIdx)].get()) {
        a->SetEnabled(true);
        // The animator's states are looked up by the country type's name, so each language plays
        // its own.
        a->Play(CountryTypeName(GameContext::Of(runtime()).country.currCountryType()));
    }
    currIdx = newIdx;
}

void TutorialPopup::OnListen(int idx) {
    // A repeated report of the current page must not restart its animation.
    if (idx == currIdx) return;
    if (currIdx >= 0 && currIdx < int(anis.size()) && anis[size_t(currIdx)])
        anis[size_t(currIdx)]->SetEnabled(false);
    SetAnimation(idx);
}

void ShowTutorialPopup(PopupManager& popups, int startIdx) {
    popups.ShowPopupWith(PopupType::TutorialPopup, [startIdx](BasePopup& p) {
        // The cast relies on the popup kept under this type being a TutorialPopup.
        static_cast<TutorialPopup&>(p).ShowTutorialPopup(startIdx);
    });
}
