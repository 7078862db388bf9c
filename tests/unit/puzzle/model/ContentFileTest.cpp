/*
 * Checks the limits that the stage map, catalogue and tutorial readers share when they open a
 * content file: it must be a regular file, stay under a size cap and, for stages and catalogues,
 * keep each line under a cap. The readers sit in one table and ErrorOf turns the outcome of a read
 * into text, so every kind of bad file can be tried on every reader with the same code.
 */
#include "puzzle/model/ContentFile.h"

#include <functional>
#include <gtest/gtest.h>

#include "TempContent.h"
#include "puzzle/model/CollectingManager.h"
#include "puzzle/model/ContentError.h"
#include "puzzle/model/StageMapManager.h"
#include "puzzle/model/TutorialLevels.h"

namespace {

// The three content readers of the puzzle model, each reading the file it owns.
struct Reader {
    const char* name;
    const char* file;
    std::function<void(const std::filesystem::path&)> read;
};

// The line cap test picks the stage map as entry 0 and the catalogue as entry 1, so a new reader
// belongs at the end.
const Reader kReaders[] = {
    {"stage map", "stages/English/stage_00.txt",
     [](const std::filesystem::path& dir) {
         StageMapManager(dir, "en-US").ChangeStageMap(CountryType::English);
     }},
    {"catalogue", "collection/English.txt",
     [](const std::filesystem::path& dir) { CollectingManager(dir, "en-US"); }},
    {"tutorials", "stages/tutorials.json",
     [](const std::filesystem::path& dir) { TutorialLevels::Load(dir); }},
};

// Returns a fixed text when nothing is thrown, which lets a case expect success in the same way as
// an error. Only ContentError is turned into text; other exceptions go on to the test framework
// and fail the test.
std::string ErrorOf(const Reader& reader, const std::filesystem::path& dir) {
    try {
        reader.read(dir);
    } catch (const ContentError& e) {
        return e.Describe();
    }
    return "no error";
}

} // namespace

// A FIFO never hangs the start and a device never floods it; a file past its kind's cap is refused.
TEST(ContentFile, EveryContentReadTakesRegularFilesUnderACap) {
    struct Kind {
        const char* why;
        std::function<void(const TempContent&, const std::string&)> make;
        const char* error;
    };
    const Kind kinds[] = {
        {"a FIFO", [](const TempContent& c, const std::string& file) { c.Fifo(file); }, "not a regular file"},
        {"/dev/zero", [](const TempContent& c, const std::string& file) { c.Link(file, "/dev/zero"); },
         "not a regular file"},
        {"a folder",
         [](const TempContent& c, const std::string& file) {
             // A folder takes the place of the file, so the path exists but there is nothing to
             // read as text.
             std::filesystem::create_directories(c.Root() / file);
         },
         "not a regular file"},
        {"past the cap",
         [](const TempContent& c, const std::string& file) {
             // One byte past the cap is enough. The stage file cap serves for all three readers,
             // and each has to report the same 1048576 bytes.
             c.Write(file, std::string(ContentFile::kStageFileBytes + 1, '\n'));
         },
         "larger than 1048576 bytes"},
    };
    for (const Reader& reader : kReaders)
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(reader.name) + ", " + kind.why);
            TempContent content;
            kind.make(content, reader.file);
            const std::string error = ErrorOf(reader, content.Root());
            EXPECT_NE(error.find("can't be read: " + std::string(kind.error)), std::string::npos) << error;
        }
}

// A line over its cap is refused before anything is built from it, naming the file and the line.
TEST(ContentFile, LinesOverTheirCapAreContentErrors) {
    struct Case {
        const char* why;
        const char* file;
        std::string text;
        std::function<void(const std::filesystem::path&)> read;
        const char* error;
    };
    // The long answer adds 50000 bytes to the 4 before it and the 8 after it, giving 50012 without
    // the line break. The second case comes to 4 + 4084 + 8 = 4096, exactly the cap, and must
    // still load.
    const Case cases[] = {
        {"a 50 kB answer", "stages/English/stage_00.txt",
         "1 1 AB A/B 0/0\n2 1 " + std::string(50'000, 'A') + " A/A A/A\n", kReaders[0].read,
         "stage_00.txt line 2: the line is 50012 bytes, longer than the 4096 a line may hold"},
        {"a level just under the cap", "stages/English/stage_00.txt",
         "1 1 " + std::string(4096 - 12, 'A') + " A/B 0/0\n", kReaders[0].read, "no error"},
        {"a long catalogue word", "collection/English.txt", "*Animals\nCAT\n" + std::string(2000, 'B') + "\n",
         kReaders[1].read,
         "English.txt line 3: the line is 2000 bytes, longer than the 1024 a line may hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempContent content;
        content.Write(c.file, c.text);
        const std::string error = ErrorOf({c.why, c.file, c.read}, content.Root());
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}
