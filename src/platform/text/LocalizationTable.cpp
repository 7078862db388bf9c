/*
 * Parses a tab-separated table into rows of unescaped cells, and looks cells up by key and column
 * index. LoadFile reads the file and hands its text to Parse, which goes line by line: the first
 * line that is neither blank nor a comment fixes the columns, and each later one must match them.
 * A fault throws at once, so a caller gets a complete table or none. Cell i of a row belongs to
 * code i, and both lookups and the fallback to English depend on that alignment.
 */
#include "platform/text/LocalizationTable.h"

#include "platform/storage/RegularFile.h"
#include "platform/text/LocalizationError.h"

#include <algorithm>
#include <unicode/utf8.h>

namespace {

// Yields one cell more than there are tabs, so "a\t\tb" gives "a", "" and "b", and a trailing tab
// gives a last empty cell. The views point into the caller's text and must not outlive it.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    while (true) {
        std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            cells.push_back(line.substr(start));
            return cells;
        }
        cells.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

// Returns the byte offset of the first ill-formed sequence, or npos when the line is valid UTF-8.
std::size_t FirstBadUtf8(std::string_view line) {
    const auto* s = reinterpret_cast<const uint8_t*>(line.data());
    const auto length = static_cast<int32_t>(line.size());
    int32_t i = 0;
    while (i < length) {
        // Remembers where the sequence starts, since U8_NEXT moves i past it before the fault
        // shows.
        int32_t at = i;
        UChar32 c;
        U8_NEXT(s, i, length, c);
        if (c < 0) return static_cast<std::size_t>(at);
    }
    return std::string_view::npos;
}

bool IsKeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '-';
}

// Works on cells already split at real tabs, so an escaped tab can't add a column. Escapes are
// consumed in pairs from the left: two backslashes followed by n give one backslash and the letter
// n, not a line break.
std::string Unescape(std::string_view cell, const std::string& file, int lineNo) {
    std::string out;
    out.reserve(cell.size());
    for (std::size_t i = 0; i < cell.size(); ++i) {
        char c = cell[i];
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        if (i + 1 >= cell.size()) throw LocalizationError(file, lineNo, "bad escape: a cell ends with '\\'");
        char next = cell[++i];
        switch (next) {
        case 'n':
            out.push_back('\n');
            break;
        case 't':
            out.push_back('\t');
            break;
        case '\\':
            out.push_back('\\');
            break;
        default:
            throw LocalizationError(file, lineNo,
                                    std::string("bad escape '\\") + next + "' (use \\n, \\t or \\\\)");
        }
    }
    return out;
}

} // namespace

// Built on first use and shared from then on. Codes are compared exactly, so "vi" does not match
// "vi-VN".
const std::vector<std::string>& LocalizationTable::KnownCodes() {
    static const std::vector<std::string> codes = {"en", "af", "fr", "de", "id",    "ja",    "ko",   "pt",
                                                   "ru", "es", "th", "tr", "vi-VN", "zh-CN", "zh-TW"};
    return codes;
}

LocalizationTable LocalizationTable::Parse(std::string_view text, const std::string& fileName) {
    LocalizationTable table;
    // Left in place, the mark would become part of the first cell, and a header there would no
    // longer equal "key".
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    bool haveHeader = false;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // For a last line without '\n', end is text.size(), so pos lands beyond it and the loop
        // stops.
        pos = end + 1;
        // Counts before the skips below, so comments and blank lines keep the reported number in
        // step with an editor's.
        ++lineNo;
        // Must come before the blank-line test, or an empty line in a CRLF file would count as a
        // row.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > kMaxLineBytes)
            throw LocalizationError(fileName, lineNo,
                                    "the line is " + std::to_string(line.size()) +
                                        " bytes, longer than the " + std::to_string(kMaxLineBytes) +
                                        " a line may hold");

        // Runs before comments are skipped, so a '#' line must be valid UTF-8 too. The offset is
        // zero-based and the message counts from 1.
        if (std::size_t bad = FirstBadUtf8(line); bad != std::string_view::npos)
            throw LocalizationError(fileName, lineNo, "bad UTF-8 at byte " + std::to_string(bad + 1));
        if (line.empty() || line.front() == '#') continue;

        std::vector<std::string_view> cells = SplitTabs(line);
        if (!haveHeader) {
            if (cells.front() != "key")
                throw LocalizationError(fileName, lineNo, "the header must start with \"key\"");
            for (std::size_t i = 1; i < cells.size(); ++i) {
                std::string code(cells[i]);
                const auto& known = KnownCodes();
                if (std::find(known.begin(), known.end(), code) == known.end())
                    throw LocalizationError(fileName, lineNo,
                                            "unknown language code column \"" + code + "\"");
                if (std::find(table.codes.begin(), table.codes.end(), code) != table.codes.end())
                    throw LocalizationError(fileName, lineNo, "language code column \"" + code + "\" twice");
                // Drops the "key" cell from the count: header cell 1 becomes code 0, just as a
                // row's cell 1 becomes its entry 0.
                table.codes.push_back(std::move(code));
            }
            if (table.CodeIndex("en") < 0)
                throw LocalizationError(fileName, lineNo, "the header has no \"en\" column");
            haveHeader = true;
            continue;
        }

        // An untranslated cell still needs its tab: with three codes, each row must have four
        // cells.
        if (cells.size() != table.codes.size() + 1)
            throw LocalizationError(fileName, lineNo,
                                    "wrong column count: " + std::to_string(cells.size()) +
                                        " cells, expected " + std::to_string(table.codes.size() + 1));
        std::string key(cells.front());
        // The empty test is needed because all_of is true for an empty range.
        if (key.empty() || !std::all_of(key.begin(), key.end(), IsKeyChar))
            throw LocalizationError(fileName, lineNo, "bad key \"" + key + "\"");
        if (table.rows.contains(key))
            throw LocalizationError(fileName, lineNo, "duplicate key \"" + key + "\"");

        std::vector<std::string> row;
        row.reserve(table.codes.size());
        for (std::size_t i = 1; i < cells.size(); ++i)
            row.push_back(Unescape(cells[i], fileName, lineNo));
        // The key is copied here first, because the next line moves it into the map, which keeps
        // no file order.
        table.keys.push_back(key);
        table.rows.emplace(std::move(key), std::move(row));
    }
    if (!haveHeader) throw LocalizationError(fileName, 0, "no header line \"key<TAB>en...\"");
    return table;
}

LocalizationTable LocalizationTable::LoadFile(const std::string& path) {
    // Regular files only: a FIFO would hang the start, a device would fill memory.
    std::string text;
    // Passes the size limit to the read itself; any nonzero result is turned into text by
    // RegularFile::Why.
    const int rc = RegularFile::Read(path, text, kMaxFileBytes);
    if (rc != 0)
        throw LocalizationError(path, 0,
                                "cannot open the table file: " + RegularFile::Why(rc, kMaxFileBytes));
    return Parse(text, path);
}

int LocalizationTable::CodeIndex(std::string_view code) const {
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == code) return static_cast<int>(i);
    return -1;
}

// Takes the -1 of CodeIndex as it is, so a language without a column acts like one with every cell
// empty. The pointer refers into this table's own row.
const std::string* LocalizationTable::Find(std::string_view key, int codeIndex) const {
    auto it = rows.find(key);
    if (it == rows.end() || codeIndex < 0 || static_cast<std::size_t>(codeIndex) >= it->second.size())
        return nullptr;
    const std::string& cell = it->second[static_cast<std::size_t>(codeIndex)];
    return cell.empty() ? nullptr : &cell;
}

// True even when all the row's cells are empty, which lets Localization tell an untranslated key
// from an unknown one.
bool LocalizationTable::HasKey(std::string_view key) const { return rows.find(key) != rows.end(); }
