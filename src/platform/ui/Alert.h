#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

class Runtime;

// One button of an alert: the name of its object, its title, and what choosing it does (nothing
// when empty: it only closes the alert).
struct AlertButton {
    std::string name;
    std::string title;
    std::function<void()> action;
};

// What an alert shows.
struct AlertContent {
    std::string title;
    std::string message;
    // Stacked top to bottom, as the phones stack them when they do not fit side by side.
    std::vector<AlertButton> buttons;
    // The button the back key chooses; out of range: the last one.
    int cancelButton = -1;
    // Font assets of the message and buttons, and of the title (the caller knows the language).
    std::string font = "englishFont";
    std::string titleFont = "englishBoldFont";
};

// The device's own alert dialog: a white rounded card with a title, a message and stacked buttons,
// modal over everything on a dimmed overlay, surviving screen loads. The caller does not wait for
// it: choosing a button (a tap, or the back key for the cancel button) closes it and then runs
// that button's action. Tapping outside the card does nothing.
class Alert : public Component {
public:
    // Object name of every alert's root.
    static constexpr const char* kRootName = "NativeAlert";
    // Draw order of the alert overlay: above every layer of the game.
    static constexpr int kSortOrder = 1000000;

    // Builds the alert and shows it as an overlay at the end of this frame.
    static Alert* Show(Runtime& rt, AlertContent content);

    // Closes the alert, then runs the action of button `index`; later choices do nothing.
    void Choose(size_t index);
    // The button the back key chooses.
    size_t CancelIndex() const;
    const AlertContent& content() const { return content_; }
    // True once a button was chosen.
    bool closed() const { return closed_; }

private:
    void Build();
    AlertContent content_;
    bool closed_ = false;
};
