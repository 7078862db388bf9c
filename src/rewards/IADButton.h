#pragma once

// A button that follows whether a free-coin video can be shown.
class IADButton {
public:
    virtual ~IADButton() = default;
    // Told true when a free-coin video can be shown, false when not.
    virtual void SetAdButton(bool enable) = 0;
};
