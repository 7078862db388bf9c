/*
 * Turns the state of the desktop's cloud into text for the player. StateText picks the line for
 * the place and the connection, and Filled replaces the slots of a localized term with shortened,
 * isolated values. Summary returns that line alone; Detail first words the problem through
 * ReasonTerm, hands it to StateText as the reason and adds setup help when no kind of place is
 * set. Nothing is kept between calls.
 */
#include "cloud/DesktopCloudText.h"

#include <cstdlib>
#include <string_view>

#include "platform/render/Utf8.h"
#include "platform/storage/Settings.h"
#include "platform/text/Localization.h"

namespace {
// Replaces each `slot` in `text`. The search resumes behind the inserted value, so a value that
// itself contains the slot is not expanded again and cannot keep the loop running.
void Fill(std::string& text, std::string_view slot, const std::string& value) {
    for (size_t at = text.find(slot); at != std::string::npos; at = text.find(slot, at + value.size()))
        text.replace(at, slot.size(), value);
}

// `v` with a word joiner between its characters: a path or a setting's name wraps as a whole, never at
// a slash or at the ellipsis (it is short enough for a line).
std::string Unbroken(const std::string& v) {
    // Works on code points rather than bytes, so a joiner cannot land inside a multi-byte
    // character.
    const std::u32string cps = DecodeUtf8(v);
    std::u32string out;
    for (size_t i = 0; i < cps.size(); ++i) {
        if (i > 0) out += U'\u2060';
        out += cps[i];
    }
    return EncodeUtf8(out);
}

std::string Filled(const Localization& l, const char* term, const CloudPlace& place,
                   const std::string& reason) {
    std::string s = l.GetTerm(term);
    const size_t max = DesktopCloudText::kMaxPlaceChars;
    // Values are shortened before they get here, so joiners and isolates do not count towards the
    // 34 characters. The joiners also split anything in a value that looks like a slot: a folder
    // called "{player}" is not replaced by a later Fill.
    auto isolated = [](const std::string& v) {
        return DesktopCloudText::kIsolateStart + Unbroken(v) + DesktopCloudText::kIsolateEnd;
    };
    Fill(s, "{folder}", isolated(DesktopCloudText::ElideMiddle(place.where, max)));
    Fill(s, "{server}", isolated(DesktopCloudText::ElideMiddle(place.where, max)));
    Fill(s, "{player}", isolated(DesktopCloudText::ElideMiddle(place.player, max)));
    Fill(s, "{settings}", isolated(DesktopCloudText::SettingsFileForDisplay()));
    Fill(s, "{folderKey}", isolated("/cloud/folder"));
    Fill(s, "{serverKey}", isolated("/cloud/redis"));
    Fill(s, "{logOption}", isolated("--log"));
    // The reason goes in unwrapped, because Detail has already passed it through this function
    // with its own values isolated.
    Fill(s, "{reason}", reason);
    // Without a reason the line that held it goes too.
    while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
        s.pop_back();
    return s;
}

bool Connected(const CloudUser& user) { return user.accountStatus == CloudAccountStatus::Available; }
} // namespace

bool DesktopCloudText::Applies(DevicePlatform platform, const CloudPlace& place) {
    return platform == DevicePlatform::Desktop && place.kind != CloudPlace::Kind::Platform;
}

const char* DesktopCloudText::ReasonTerm(CloudProblem problem) {
    switch (problem) {
    case CloudProblem::None:
    case CloudProblem::NotConfigured:
        return "";
    case CloudProblem::SettingsIncomplete:
        return "cloudReasonSettings_Desktop";
    case CloudProblem::NotThere:
        return "cloudReasonNotThere_Desktop";
    case CloudProblem::NoPermission:
        return "cloudReasonNoPermission_Desktop";
    case CloudProblem::ReadOnly:
        return "cloudReasonReadOnly_Desktop";
    case CloudProblem::NotAFolder:
        return "cloudReasonNotAFolder_Desktop";
    case CloudProblem::DiskFull:
        return "cloudReasonDiskFull_Desktop";
    case CloudProblem::HostUnknown:
        return "cloudReasonHostUnknown_Desktop";
    case CloudProblem::NoAnswer:
        return "cloudReasonNoAnswer_Desktop";
    case CloudProblem::SecureConnection:
        return "cloudReasonSecure_Desktop";
    case CloudProblem::SignInRefused:
        return "cloudReasonSignIn_Desktop";
    case CloudProblem::Other:
        return "cloudReasonOther_Desktop";
    }
    // Reached only by a value that matches none of the cases; it reads like Other.
    return "cloudReasonOther_Desktop";
}

namespace {
// The state line, with `reason` where the text has room for one.
std::string StateText(const Localization& l, const CloudPlace& place, const CloudUser& user,
                      const std::string& reason) {
    using Kind = CloudPlace::Kind;
    // A place of kind None may still carry an address; it is then worded as a server. Only None
    // with an empty `where` gets the plain "no cloud" text.
    const bool server = place.kind == Kind::Server || (place.kind == Kind::None && !place.where.empty());
    if (place.kind == Kind::None && !server) return l.GetTerm("noCloudDesc_Desktop");
    if (Connected(user))
        return Filled(l, server ? "activationCloudDescServer_Desktop" : "activationCloudDescFolder_Desktop",
                      place, "");
    return Filled(l, server ? "deactivationCloudDescServer_Desktop" : "deactivationCloudDescFolder_Desktop",
                  place, reason);
}
} // namespace

std::string DesktopCloudText::Summary(const Localization& l, const CloudPlace& place, const CloudUser& user) {
    return StateText(l, place, user, "");
}

std::string DesktopCloudText::Detail(const Localization& l, const CloudPlace& place, const CloudUser& user) {
    const char* reasonTerm = Connected(user) ? "" : ReasonTerm(user.problem);
    // A store that has not answered yet has no reason to give.
    const std::string reason = *reasonTerm ? Filled(l, reasonTerm, place, "") : "";
    std::string s = StateText(l, place, user, reason);
    // This also holds for None with an address, which then shows the server line followed by the
    // setup help.
    if (place.kind == CloudPlace::Kind::None) {
        s += '\n';
        s += Filled(l, "noCloudSetup_Desktop", place, "");
    }
    return s;
}

// Kind None gives false even when it carries an address, although StateText words that case as a
// server.
bool DesktopCloudText::CanRetry(const CloudPlace& place, const CloudUser& user) {
    return (place.kind == CloudPlace::Kind::Folder || place.kind == CloudPlace::Kind::Server) &&
           !Connected(user);
}

std::string DesktopCloudText::ElideMiddle(const std::string& utf8, size_t maxChars) {
    const std::u32string cps = DecodeUtf8(utf8);
    if (cps.size() <= maxChars || maxChars < 3) return utf8;
    // The end of a path names the folder itself: keep more of it than of the start.
    const size_t head = (maxChars - 1) / 3;
    const size_t tail = maxChars - 1 - head;
    return EncodeUtf8(cps.substr(0, head) + U"\u2026" + cps.substr(cps.size() - tail));
}

std::string DesktopCloudText::WithoutIsolates(std::string text) {
    // After an erase the following text moves down to `at`, so the search goes on from the same
    // position and finds adjacent marks too.
    for (const std::string_view mark : {std::string_view(kIsolateStart), std::string_view(kIsolateEnd)})
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
            text.erase(at, mark.size());
    return text;
}

std::string DesktopCloudText::SettingsFileForDisplay() {
    std::string path = Settings::UserSettingsPath();
    if (const char* home = std::getenv("HOME"); home && *home) {
        const std::string h = home;
        // The character after the home folder must be a slash, so that with HOME as /home/ann the
        // path /home/anna/x stays as it is, while /home/ann/x becomes ~/x.
        if (path.size() > h.size() && path.compare(0, h.size(), h) == 0 && path[h.size()] == '/')
            path.replace(0, h.size(), 1, '~');
    }
    if (path.empty()) path = "~/.config/brimvale/settings.json";
    return ElideMiddle(path, kMaxPlaceChars);
}
