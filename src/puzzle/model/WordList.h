#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// A language's word list, for the stage generator and the daily puzzle: one word per line, '#' comments and
// blank lines skipped, easiest first.
class WordList {
public:
    // Parses the text; words are upper-cased with the rules of culture ("en-US"), later duplicates
    // dropped; a line that is not a usable word (not 2 to 8 letters, outside the BMP, a blank inside) is
    // skipped and described in problems.
    static WordList Parse(std::string_view text, const std::string& sourceName, std::string_view culture);

    // Reads (a regular file of at most ContentFile::kWordListBytes) and parses a file, upper-casing with
    // culture; a file that can't be read gives an empty list with one problem saying why.
    static WordList Load(const std::filesystem::path& path, std::string_view culture);

    // The words, in list order.
    std::vector<std::string> words;
    // One line per skipped entry, "file line N: why".
    std::vector<std::string> problems;
};
