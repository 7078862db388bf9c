/*
 * Turns the text of a stage file into levels by ever finer splits: Parse cuts the text into lines,
 * ParseLine cuts a line at blanks into number, answer count, answers and grid rows, and each row
 * is cut at '/' into cells. The pieces are views into the text they were cut from, and only the
 * upper-cased answers and cells are copied into the LevelInfo. The functions share no state, and
 * the first malformed line throws, so Parse returns either every level or none.
 */
#include "puzzle/model/StageMapParser.h"

#include <algorithm>
#include <charconv>

#include "platform/text/CultureCase.h"
#include "puzzle/model/ContentError.h"
#include "puzzle/model/ContentFile.h"

namespace {

// The whole token has to be one int32 number: "12" passes, while "", "12a", "+5" and a value too
// large for int32 throw. A leading minus is read, which is why the answer count gets its own test
// for negatives.
int32_t ParseNumber(std::string_view token, const char* what, const std::string& fileName,
                    int32_t lineNumber) {
    int32_t value = 0;
    const char* first = token.data();
    const char* last = token.data() + token.size();
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (token.empty() || ec != std::errc() || ptr != last)
        throw ContentError::AtLine(std::string(what) + " \"" + std::string(token) + "\" is not a number",
                                   fileName, lineNumber);
    return value;
}

} // namespace

// The views point into text, so the caller keeps it alive while using them. An empty line between
// two breaks stays as an empty entry, which keeps positions in step with line numbers: "a\n\nb"
// gives "a", "" and "b".
std::vector<std::string_view> StageMapParser::SplitLines(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char ch = text[i];
        if (ch == '\n' || ch == '\r') {
            lines.push_back(text.substr(start, i - start));
            // CRLF is stepped over as one break; taken singly, its LF would add an empty line
            // after every real one.
            i += (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    // Only text after the last break is left here, so "a\nb" and "a\nb\n" both give two lines.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::size_t StageMapParser::CountLines(std::string_view text) {
    // The usual file has LF breaks only, which a plain count over the bytes handles at memory speed.
    if (text.find('\r') != std::string_view::npos) return SplitLines(text).size();
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    // memchr leaps over a level line at a time: several times quicker than a count byte by byte.
    std::size_t breaks = 0;
    for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1))
        ++breaks;
    // An unfinished last line counts too: "a\nb" has one break plus one, "a\nb\n" has two breaks
    // and adds nothing, and an empty text gives 0. This has to agree with SplitLines.
    return breaks + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

// Returns at least one piece, even for an empty text, so ParseLine may read tokens[0] unchecked.
// "A//B" gives "A", "" and "B".
std::vector<std::string_view> StageMapParser::SplitAt(std::string_view text, char sep) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// For "7 2 cat dog c/a d/o" the six tokens give level 7 with n = 2, answers in tokens 2 and 3, and
// firstRow = 4. The row "c/a" has two cells, so tokens 4 and 5 are read as a 2 by 2 grid.
LevelInfo StageMapParser::ParseLine(std::string_view line, const std::string& fileName, int32_t lineNumber,
                                    std::string_view culture) {
    // Before anything is built from it: a 50 MB answer would otherwise be split, cased and searched.
    ContentFile::CheckLineLength(line.size(), ContentFile::kStageLineBytes, fileName, lineNumber);
    const std::vector<std::string_view> tokens = SplitAt(line, ' ');
    LevelInfo level;
    level.levelNum = ParseNumber(tokens[0], "the level number", fileName, lineNumber);
    if (tokens.size() < 2) throw ContentError::AtLine("the answer count is missing", fileName, lineNumber);
    const int32_t n = ParseNumber(tokens[1], "the answer count", fileName, lineNumber);
    if (n < 0) throw ContentError::AtLine("the answer count is negative", fileName, lineNumber);
    // Widened before the addition, so a count near the int32 limit can't overflow.
    const auto firstRow = static_cast<std::size_t>(n) + 2;
    if (tokens.size() <= firstRow)
        throw ContentError::AtLine("the line ends before its grid (" + std::to_string(tokens.size()) +
                                       " tokens for " + std::to_string(n) + " answers)",
                                   fileName, lineNumber);
    // The grid is square, and its first row sets the size for all rows. A first row without '/'
    // gives 1, which the row loop refuses as a wrong count, so the smallest accepted grid is 2 by
    // 2.
    const std::size_t size = SplitAt(tokens[firstRow], '/').size();
    level.ansCnt = n;
    // The token check above has already bounded n by what the line holds, so a huge written count
    // can't ask for a huge reservation.
    level.answers.reserve(n);
    for (int32_t i = 0; i < n; ++i) {
        const std::string_view answer = tokens[static_cast<std::size_t>(i) + 2];
        // A count larger than the answers written reaches into the grid rows.
        if (answer.find('/') != std::string_view::npos)
            throw ContentError("AnsCnt is Wrong!1, " + std::to_string(level.levelNum), fileName, lineNumber);
        level.answers.push_back(CultureCase::ToUpperUtf8(answer, culture));
    }
    level.problem.assign(size, std::vector<std::string>(size));
    for (std::size_t r = 0; r < size; ++r) {
        if (firstRow + r >= tokens.size())
            throw ContentError::AtLine("the grid has " + std::to_string(r) + " rows, expected " +
                                           std::to_string(size),
                                       fileName, lineNumber);
        // The cells below are views into this upper-cased copy, so it has to live until they are
        // copied into the grid.
        const std::string row = CultureCase::ToUpperUtf8(tokens[firstRow + r], culture);
        const std::vector<std::string_view> cells = SplitAt(row, '/');
        // A count smaller than the answers written takes an answer for a row.
        if (cells.size() == 1)
            throw ContentError("AnsCnt is Wrong!2, " + std::to_string(level.levelNum), fileName, lineNumber);
        if (cells.size() != size)
            throw ContentError::AtLine("grid row " + std::to_string(r) + " has " +
                                           std::to_string(cells.size()) + " cells, expected " +
                                           std::to_string(size),
                                       fileName, lineNumber);
        for (std::size_t c = 0; c < size; ++c)
            level.problem[r][c] = std::string(cells[c]);
    }
    return level;
}

std::vector<LevelInfo> StageMapParser::Parse(std::string_view text, const std::string& fileName,
                                             std::string_view culture) {
    std::vector<LevelInfo> levels;
    const std::vector<std::string_view> lines = SplitLines(text);
    levels.reserve(lines.size());
    int32_t lineNumber = 0;
    for (std::string_view line : lines)
        levels.push_back(ParseLine(line, fileName, ++lineNumber, culture));
    return levels;
}
