/*
 * Builds a word list from text with one word per line, keeping usable words in file order and
 * describing the unusable ones. Load turns a failed read into an empty list with one problem, so
 * callers learn of both kinds of trouble from problems.
 */
#include "puzzle/model/WordList.h"

#include <unordered_set>

#include "platform/text/CultureCase.h"
#include "puzzle/model/ContentError.h"
#include "puzzle/model/ContentFile.h"
#include "puzzle/model/LetterText.h"
#include "puzzle/model/StageMapParser.h"

WordList WordList::Parse(std::string_view text, const std::string& sourceName, std::string_view culture) {
    WordList list;
    std::unordered_set<std::string> seen;
    int32_t lineNumber = 0;
    for (std::string_view line : StageMapParser::SplitLines(text)) {
        // Counted before the skip, so blank and comment lines keep the reported numbers in step
        // with the file.
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        const std::string where = sourceName + " line " + std::to_string(lineNumber) + ": ";
        const std::string word = CultureCase::ToUpperUtf8(line, culture);
        // Measured after casing, since that is the form stored. The length is judged only once the
        // word is known to be BMP-only, where one UTF-16 unit is one character.
        const std::size_t length = LetterText::Utf16Length(word);
        if (!LetterText::IsBmpOnly(word)) {
            list.problems.push_back(where + "\"" + word + "\" is not BMP-only UTF-8");
        } else if (word.find_first_of(" /\t") != std::string::npos) {
            list.problems.push_back(where + "\"" + word + "\" holds a blank or a slash");
        } else if (length < 2 || length > 8) {
            list.problems.push_back(where + "\"" + word + "\" has " + std::to_string(length) + " letters");
        } else if (seen.insert(word).second) {
            // A repeat fails the insert and is dropped without a problem; the first one keeps its
            // place in the order.
            list.words.push_back(word);
        }
    }
    return list;
}

WordList WordList::Load(const std::filesystem::path& path, std::string_view culture) {
    // The game reads the lists too: a FIFO or a huge file in their place must not hang or flood it.
    std::string text;
    try {
        text = ContentFile::Read(path, path.string(), ContentFile::kWordListBytes);
    } catch (const ContentError& e) {
        WordList list;
        list.problems.push_back(e.Describe());
        return list;
    }
    return Parse(text, path.filename().string(), culture);
}
