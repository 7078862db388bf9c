#pragma once
#include <cstdint>
#include <functional>
#include <string>

class GameContext;
class PopupManager;

// The collection words among a level's found answers. A catalogue word not collected yet is
// recorded; one that completes its category stores the category's reward with it, and the level's
// end waits until the category's popup has been shown and closed.
class WordCollecting {
public:
    // pendingCategory() when no popup is pending; the record's answer for a word that completes no
    // category too.
    static constexpr int32_t kNone = 99;

    // What a found word did to the collection.
    enum class Found { Nothing, Collected, CompletedCategory };

    // Records a found `word` when it is a catalogue word not collected yet; a category it
    // completes is paid now and its popup is pending.
    Found Record(GameContext& game, const std::string& word);
    // Shows the pending category's popup, if any; `onHidden` runs once when it closes.
    void ShowPending(PopupManager& popups, std::function<void()> onHidden);
    // The pending category's popup was closed: the level may end.
    void Closed() { waiting_ = false; }
    // A new level: nothing pending.
    void Reset();

    // True while a category's popup is pending or shown.
    bool isWaitingResult() const { return waiting_; }
    // The category completed by the last found word, until its popup shows; kNone otherwise.
    int32_t pendingCategory() const { return pending_; }

private:
    int32_t pending_ = kNone;
    bool waiting_ = false;
};
