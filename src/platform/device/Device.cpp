#include "platform/device/Device.h"

#include <algorithm>
#include <cctype>

#include "platform/log/Log.h"

SystemLanguage SystemLanguageFromTag(const std::string& rawTag) {
    std::string tag;
    for (char ch : rawTag) {
        if (ch == '.' || ch == '@') break; // POSIX locale suffixes: ".UTF-8", "@euro"
        tag += ch == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    auto lang = tag.substr(0, tag.find('-'));
    auto has = [&](const char* part) { return tag.find(part) != std::string::npos; };
    if (lang == "zh") {
        // The script names the writing outright; the region only stands in for it when it is missing
        // ("zh-Hans-HK" is Simplified in Hong Kong).
        if (has("-hant")) return SystemLanguage::ChineseTraditional;
        if (has("-hans")) return SystemLanguage::ChineseSimplified;
        if (has("-tw") || has("-hk") || has("-mo")) return SystemLanguage::ChineseTraditional;
        if (has("-cn") || has("-sg")) return SystemLanguage::ChineseSimplified;
        return SystemLanguage::Chinese;
    }
    static const std::pair<const char*, SystemLanguage> table[] = {
        {"en", SystemLanguage::English},    {"ko", SystemLanguage::Korean},
        {"ja", SystemLanguage::Japanese},   {"ar", SystemLanguage::Arabic},
        {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},
        {"id", SystemLanguage::Indonesian}, {"in", SystemLanguage::Indonesian},
        {"pt", SystemLanguage::Portuguese}, {"ru", SystemLanguage::Russian},
        {"es", SystemLanguage::Spanish},    {"th", SystemLanguage::Thai},
        {"tr", SystemLanguage::Turkish},    {"vi", SystemLanguage::Vietnamese},
    };
    for (auto& [code, value] : table)
        if (lang == code) return value;
    if (lang.empty() || lang == "c" || lang == "posix") return SystemLanguage::English;
    return SystemLanguage::Other;
}

bool Device::IsOpenableURL(const std::string& url) {
    // Store pages, mails and promoted apps: nothing else, so a bad setting cannot start a program
    // or open a local file through the system's opener.
    return LinkPolicy::IsOpenableShape(url);
}

void Device::OpenURL(const std::string& url) {
    std::string why, host;
    if (!links.Allows(url, &why, &host)) {
        // A list of links to one stranger is one line; a malformed address is told each time.
        if (host.empty() || refusalsTold_.insert(host).second) Log::Warn(why);
        return;
    }
    openedUrls.push_back(url);
    if (openUrl) openUrl(url);
}
