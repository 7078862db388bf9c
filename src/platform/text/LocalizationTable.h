#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// One localisation table: texts by key (rows) and interface-language code (columns), read from a
// tab-separated UTF-8 file that translators edit by hand.
//
// Format: lines starting with '#' are comments and blank lines are skipped; the first other line is
// the header "key<TAB>en<TAB>af<TAB>...", naming known codes only, each once, "en" among them; every
// further line is one key followed by exactly one cell per code. Inside a cell "\n" is a line break,
// "\t" a tab and "\\" a backslash; any other backslash sequence is an error. An empty cell means "not
// translated yet" and the lookup falls back to English. A trailing CR (files saved on Windows) and a
// leading byte-order mark are accepted.
class LocalizationTable {
public:
    // A table file may be no larger than this; the shipped ones are a few dozen kilobytes.
    static constexpr std::size_t kMaxFileBytes = 4u << 20;
    // A line (a key and every language's text) may be no longer than this.
    static constexpr std::size_t kMaxLineBytes = 64u << 10;

    // The fifteen interface-language codes a table may name, English first.
    static const std::vector<std::string>& KnownCodes();

    // Parses the text of a table; throws LocalizationError naming `fileName` and the line on any fault,
    // a line longer than kMaxLineBytes among them.
    static LocalizationTable Parse(std::string_view text, const std::string& fileName);
    // Reads and parses a table file; throws LocalizationError when it is not a regular file, is larger
    // than kMaxFileBytes, is unreadable or malformed.
    static LocalizationTable LoadFile(const std::string& path);

    // The codes of the columns, in file order.
    const std::vector<std::string>& Codes() const { return codes; }
    // The keys, in file order.
    const std::vector<std::string>& Keys() const { return keys; }
    // The column index of `code`, or -1 when the table has no such column.
    int CodeIndex(std::string_view code) const;
    // The cell of `key` in column `codeIndex`, or nullptr when the key is absent, the index is out of
    // range or the cell is empty.
    const std::string* Find(std::string_view key, int codeIndex) const;
    // True when the table has a row for `key`.
    bool HasKey(std::string_view key) const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::vector<std::string> codes;
    std::vector<std::string> keys;
    // Row of each key: its cells, one per code column.
    std::unordered_map<std::string, std::vector<std::string>, Hash, std::equal_to<>> rows;
};
