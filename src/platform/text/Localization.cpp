/*
 * Answers text and term lookups from two tables through one shared Lookup, which tries the current
 * language, then English, then hands back the key. SetLanguage resolves the language code to
 * column indices once, so a lookup passes only numbers to the table. The sets of reported notes
 * and unknown keys grow during const lookups.
 */
#include "platform/text/Localization.h"

#include <algorithm>

Localization::Localization(LocalizationTable texts, LocalizationTable terms, LogSink log)
    : texts(std::move(texts)), terms(std::move(terms)), log(std::move(log)) {
    // Needed even though language already starts as "en": the column indices default to 0, and the
    // header may put English elsewhere.
    SetLanguage("en");
}

Localization Localization::LoadFolder(const std::string& folder, LogSink log) {
    // An empty folder leaves the bare file names, relative to the working directory; "data"
    // becomes "data/".
    std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    return Localization(LocalizationTable::LoadFile(base + TextsFileName),
                        LocalizationTable::LoadFile(base + TermsFileName), std::move(log));
}

void Localization::SetLanguage(std::string_view code) {
    const auto& known = LocalizationTable::KnownCodes();
    if (std::find(known.begin(), known.end(), code) == known.end()) {
        Log("[QZ] Unknown interface language \"" + std::string(code) + "\", using \"en\"");
        code = "en";
    }
    language = std::string(code);
    // A table without the column simply falls back to English for every key.
    textColumn = {texts.CodeIndex(language), texts.CodeIndex("en")};
    termColumn = {terms.CodeIndex(language), terms.CodeIndex("en")};
}

const std::string& Localization::Get(std::string_view key) const {
    return Lookup(texts, textColumn, key, "text");
}

const std::string& Localization::GetTerm(std::string_view term) const {
    return Lookup(terms, termColumn, term, "term");
}

const std::string& Localization::Lookup(const LocalizationTable& table, const Column& column,
                                        std::string_view key, const char* what) const {
    if (const std::string* text = table.Find(key, column.current)) return *text;

    // The language is part of the note, so a gap is reported again after a switch to another
    // language.
    std::string note = std::string(what) + "|" + std::string(key) + "|" + language;
    bool first = reported.insert(note).second;
    if (const std::string* english = table.Find(key, column.english)) {
        if (first)
            Log("[QZ] No \"" + language + "\" " + what + " for \"" + std::string(key) + "\", using English");
        return *english;
    }
    if (first && table.HasKey(key))
        Log("[QZ] No " + std::string(what) + " at all for \"" + std::string(key) + "\", showing the key");
    else if (first)
        Log("[QZ] Unknown " + std::string(what) + " key \"" + std::string(key) + "\"");
    // A set never moves its elements, so the reference survives later insertions; a repeated key
    // returns the element already stored.
    return *unknownKeys.emplace(key).first;
}

void Localization::Log(const std::string& line) const {
    if (log) log(line);
}
