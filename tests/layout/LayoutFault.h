#pragma once
#include <string>

// One way a screen's interface does not fit or read well, where it was found.
struct LayoutFault {
    std::string screen;  // what was on the screen ("SelectStage", "ShopPopup", "InGame_4x4")
    std::string lang;    // interface language, as the column of the texts table ("de")
    std::string size;    // output size ("1080x1920")
    std::string element; // object path; for an overlap both paths, joined by " & "
    std::string kind;    // overflow, offscreen, cut, overlap, icon, touch, break or contrast
    std::string detail;  // by how much, for the person reading the failure
    // The line that names it in the list of known faults: the fields but the detail, tab-separated.
    std::string Key() const { return screen + '\t' + lang + '\t' + size + '\t' + element + '\t' + kind; }
};
