#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/model/LevelInfo.h"

// Reads the stage map text format: one level per line, "num count answers... row/row/...".
class StageMapParser {
public:
    // Parses a whole stage file, upper-casing answers and cells with the rules of culture ("tr-TR",
    // "en-US"); the level index of a line is its position. Raises ContentError for a malformed line
    // ("AnsCnt is Wrong!1, "/"AnsCnt is Wrong!2, " + number for the two count faults).
    static std::vector<LevelInfo> Parse(std::string_view text, const std::string& fileName,
                                        std::string_view culture);

    // Parses one level line, upper-casing with culture; lineNumber (one-based) is only used in error
    // messages.
    static LevelInfo ParseLine(std::string_view line, const std::string& fileName, int32_t lineNumber,
                               std::string_view culture);

    // Splits text at LF, CR or CRLF; a break after the last line adds no empty line; a leading BOM is
    // dropped.
    static std::vector<std::string_view> SplitLines(std::string_view text);

    // SplitLines(text).size(), without building the lines: the level count of a file known to parse.
    static std::size_t CountLines(std::string_view text);

    // Splits at every single character sep; two in a row give an empty piece.
    static std::vector<std::string_view> SplitAt(std::string_view text, char sep);
};
