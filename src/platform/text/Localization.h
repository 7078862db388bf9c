#pragma once
#include "platform/text/LocalizationTable.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

// The localisation package: the interface texts by key and the cloud terms by term, in the interface
// language chosen by its code. A text missing in that language falls back to English and is logged
// once; a key unknown to the table yields the key itself, also logged once.
class Localization {
public:
    using LogSink = std::function<void(std::string_view line)>;

    // File names of the two shipped tables inside the localisation folder.
    static constexpr const char* TextsFileName = "texts.tsv";
    static constexpr const char* TermsFileName = "cloudTerms.tsv";

    // Wraps two parsed tables; the language starts as "en".
    Localization(LocalizationTable texts, LocalizationTable terms, LogSink log = {});
    // Loads "texts.tsv" and "cloudTerms.tsv" from `folder`; throws LocalizationError on any fault.
    static Localization LoadFolder(const std::string& folder, LogSink log = {});

    // Selects the interface language for every later lookup; an unknown code selects "en" and logs.
    void SetLanguage(std::string_view code);
    // The code of the current interface language.
    const std::string& GetLanguage() const { return language; }

    // The interface text of `key` in the current language (English when missing there, the key itself
    // when the table has no such key). The reference stays valid as long as this object.
    const std::string& Get(std::string_view key) const;
    // The cloud term `term` in the current language, with the same fallbacks as Get.
    const std::string& GetTerm(std::string_view term) const;

    // The interface-text table.
    const LocalizationTable& Texts() const { return texts; }
    // The cloud-term table.
    const LocalizationTable& Terms() const { return terms; }

private:
    struct Column {
        int current = 0;
        int english = 0;
    };
    const std::string& Lookup(const LocalizationTable& table, const Column& column, std::string_view key,
                              const char* what) const;
    void Log(const std::string& line) const;

    LocalizationTable texts;
    LocalizationTable terms;
    LogSink log;
    std::string language = "en";
    Column textColumn;
    Column termColumn;
    // (table kind, key, code) already reported, so a text that is looked up every frame logs once.
    mutable std::set<std::string, std::less<>> reported;
    // Keys unknown to a table, kept so Get can hand back a stable reference to them.
    mutable std::set<std::string, std::less<>> unknownKeys;
};
