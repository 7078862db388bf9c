/*
 * Reads tab-separated text tables, some from fixture files and some from strings, and checks both
 * what a good table gives and how a bad one is refused. A refusal is a LocalizationError carrying
 * the file, the line and a message that joins the two with the reason. Good tables are asked by
 * key and column index, where a null pointer means there is no text. The last test puts odd things
 * at the table's path, such as a FIFO or a folder, to check that reading stops in time.
 */
#include "platform/text/LocalizationTable.h"
#include "platform/text/LocalizationError.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string kFixtures = std::string(BV_SOURCE_DIR) + "/tests/unit/platform/text/fixtures/";

// A line of 0 means the fault belongs to the file as a whole, such as a missing header or a file
// that cannot be opened.
struct BrokenTable {
    const char* file;
    int line;
    const char* reason;
};

class BrokenTableTest : public testing::TestWithParam<BrokenTable> {};

TEST_P(BrokenTableTest, StopsWithFileLineAndReason) {
    const BrokenTable& c = GetParam();
    const std::string path = kFixtures + c.file;
    try {
        LocalizationTable::LoadFile(path);
        FAIL() << "expected " << c.file << " to be refused";
    } catch (const LocalizationError& e) {
        const std::string message = e.what();
        EXPECT_EQ(e.File(), path);
        EXPECT_EQ(e.Line(), c.line);
        const std::string where = c.line > 0 ? path + ":" + std::to_string(c.line) + ": " : path + ": ";
        EXPECT_EQ(message.rfind(where, 0), 0u) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryErrorKind, BrokenTableTest,
    testing::Values(BrokenTable{"wrong_columns.tsv", 3, "wrong column count: 2 cells, expected 3"},
                    BrokenTable{"duplicate_key.tsv", 4, "duplicate key \"hello\""},
                    BrokenTable{"unknown_code.tsv", 2, "unknown language code column \"ar\""},
                    BrokenTable{"bad_escape.tsv", 3, "bad escape '\\r'"},
                    BrokenTable{"bad_utf8.tsv", 3, "bad UTF-8 at byte 11"},
                    BrokenTable{"no_english.tsv", 1, "no \"en\" column"},
                    BrokenTable{"duplicate_code.tsv", 1, "\"fr\" twice"},
                    BrokenTable{"no_header.tsv", 0, "no header line"},
                    BrokenTable{"missing.tsv", 0, "cannot open"}));

TEST(LocalizationTableTest, ReadsCellsWithEscapesAndEmptyCells) {
    LocalizationTable table = LocalizationTable::LoadFile(kFixtures + "small.tsv");
    ASSERT_EQ(table.Codes(), (std::vector<std::string>{"en", "fr", "ko"}));
    EXPECT_EQ(table.Keys(), (std::vector<std::string>{"hello", "onlyEnglish", "lines", "level"}));

    const int fr = table.CodeIndex("fr");
    const int ko = table.CodeIndex("ko");
    // Asserted before the next line follows the pointer, which would crash the whole run if the
    // key were missing.
    ASSERT_NE(table.Find("lines", 0), nullptr);
    EXPECT_EQ(*table.Find("lines", 0), "One\nTwo\tTab \\ done");
    EXPECT_EQ(*table.Find("lines", ko), "하나\n둘");
    EXPECT_EQ(*table.Find("hello", ko), "안녕하세요");
    EXPECT_EQ(table.Find("onlyEnglish", fr), nullptr) << "an empty cell is not a text";
    EXPECT_EQ(table.Find("nothing", 0), nullptr);
    // The table has three columns, so index 7 is past the end and must give null like an unknown
    // key.
    EXPECT_EQ(table.Find("hello", 7), nullptr);
    EXPECT_EQ(table.CodeIndex("de"), -1);
}

TEST(LocalizationTableTest, AcceptsWindowsLineEndsAndByteOrderMark) {
    // The mark must not become part of "key", or the header would be refused. The last row ends in
    // a tab and \r\n: its third cell is empty only if the \r goes with the line end.
    LocalizationTable table = LocalizationTable::Parse(
        "\xEF\xBB\xBFkey\ten\tde\r\nhello\tHello\tHallo\r\nbye\tBye\t\r\n", "crlf.tsv");
    EXPECT_EQ(*table.Find("hello", 1), "Hallo");
    EXPECT_EQ(table.Find("bye", 1), nullptr);
    EXPECT_EQ(*table.Find("bye", 0), "Bye");
}

TEST(LocalizationTableTest, RefusesKeysTranslatorsCannotHaveMeant) {
    // The first row has an empty key, the second a key with a space in it.
    for (const char* text : {"key\ten\n\tNo key\n", "key\ten\nsome key\tSpace in the key\n"}) {
        EXPECT_THROW(LocalizationTable::Parse(text, "keys.tsv"), LocalizationError) << text;
    }
    // A backslash at the end of a line has no character to escape.
    EXPECT_THROW(LocalizationTable::Parse("key\ten\nend\tBackslash at the end\\\n", "x.tsv"),
                 LocalizationError);
    // The header's first cell has to be "key"; "name" is refused though the rest of the table is
    // sound.
    EXPECT_THROW(LocalizationTable::Parse("name\ten\nhello\tHello\n", "x.tsv"), LocalizationError);
}

TEST(LocalizationTableTest, RefusesOverlongAndSurrogateUtf8) {
    // An overlong "/" and an encoded surrogate are both ill-formed, though they pass a lazy check.
    EXPECT_THROW(LocalizationTable::Parse("key\ten\nslash\t\xC0\xAF\n", "x.tsv"), LocalizationError);
    // ED A0 80 unpacks to 0xD000 + 0x800 = U+D800, a surrogate, which UTF-8 may not encode.
    EXPECT_THROW(LocalizationTable::Parse("key\ten\nhalf\t\xED\xA0\x80\n", "x.tsv"), LocalizationError);
}

// A table that is a FIFO never hangs the start, a device never fills memory, and a file or a line past
// its cap is refused, each naming the file (and the line).
TEST(LocalizationTableTest, ReadsOnlyRegularFilesAndLinesUnderTheirCaps) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("bv-text-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "texts.tsv").string();
    // Captures by reference, as do the cases below, so path has to outlive them all.
    const auto write = [&](const std::string& text) { std::ofstream(path, std::ios::binary) << text; };
    struct Case {
        const char* why;
        std::function<void()> make;
        int line;
        std::string reason;
    };
    // The file case is 7 bytes over its cap, since the header line comes on top of kMaxFileBytes.
    // The line case counts "hello" and a tab, 6 bytes, plus 70,000, without the line end: 70006.
    const Case cases[] = {
        {"a FIFO", [&] { ::mkfifo(path.c_str(), 0600); }, 0,
         "cannot open the table file: not a regular file"},
        {"/dev/zero", [&] { fs::create_symlink("/dev/zero", path); }, 0, "not a regular file"},
        {"a folder", [&] { fs::create_directory(path); }, 0, "not a regular file"},
        {"past the cap", [&] { write("key\ten\n" + std::string(LocalizationTable::kMaxFileBytes, '#')); }, 0,
         "larger than 4194304 bytes"},
        {"a line past the cap", [&] { write("key\ten\nhello\t" + std::string(70'000, 'x') + "\n"); }, 2,
         "the line is 70006 bytes, longer than the 65536 a line may hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Clears what the last case left, be it a FIFO, a folder, a file or a link; for a link it
        // removes the link and not its target.
        fs::remove_all(path);
        c.make();
        try {
            LocalizationTable::LoadFile(path);
            ADD_FAILURE() << "read";
        } catch (const LocalizationError& e) {
            EXPECT_EQ(e.File(), path);
            EXPECT_EQ(e.Line(), c.line);
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
    fs::remove_all(dir);
}

} // namespace
