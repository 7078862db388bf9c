#pragma once
#include <cstddef>
#include <string>

#include "platform/device/Device.h"
#include "platform/services/CloudKeyValueStore.h"

class Localization;

// The desktop's own cloud texts: where the player's progress is mirrored (a folder, a server or
// nowhere), why a folder or server cannot be used and how to name one. Phones keep their own terms.
class DesktopCloudText {
public:
    // Longest path, server address or player name put into a text, in characters; longer ones lose
    // their middle, so they fit a line of the popups.
    static constexpr size_t kMaxPlaceChars = 34;
    // Around every path, address and name put in: it reads left to right inside a right-to-left text.
    static constexpr const char* kIsolateStart = "\u2066";
    static constexpr const char* kIsolateEnd = "\u2069";

    // True on a desktop whose cloud is a folder, a server or none (not a platform's own service).
    static bool Applies(DevicePlatform platform, const CloudPlace& place);
    // The settings section's line: mirrored where, or kept here only, or which place cannot be used.
    static std::string Summary(const Localization& l, const CloudPlace& place, const CloudUser& user);
    // The cloud check's text: the summary with the reason in words, and how to set a cloud up when
    // nothing usable is named.
    static std::string Detail(const Localization& l, const CloudPlace& place, const CloudUser& user);
    // True when trying again can change anything: a folder or server is named and not connected.
    static bool CanRetry(const CloudPlace& place, const CloudUser& user);
    // The term that says `problem` in words ("" for none).
    static const char* ReasonTerm(CloudProblem problem);
    // `utf8` cut to at most `maxChars` characters by putting "…" in place of its middle.
    static std::string ElideMiddle(const std::string& utf8, size_t maxChars);
    // `text` without the isolates, for scripts that are not drawn right to left.
    static std::string WithoutIsolates(std::string text);
    // The user settings file as the player would type it ("~" for the home folder).
    static std::string SettingsFileForDisplay();
};
