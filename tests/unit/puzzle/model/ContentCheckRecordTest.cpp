#include "puzzle/model/ContentCheckRecord.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <set>

#include "MemoryFileSystem.h"
#include "TempContent.h"

namespace {

void WriteSomeContent(const TempContent& content) {
    content.Write("settings.json", "{}");
    content.Write("stages/tutorials.json", "{}");
    content.Write("stages/English/stage_00.txt", "1 1 AB A/B 0/0\n");
    content.Write("stages/Korean/stage_00.txt", "1 1 AB A/B 0/0\n");
    content.Write("collection/English.txt", "*Letters\nAB\n");
}

} // namespace

// The digest changes with every byte and every file the start's check reads, and with the culture; files
// the check never reads leave it alone.
TEST(ContentCheckRecord, DigestCoversEverythingTheCheckReads) {
    struct Case {
        const char* why;
        std::function<void(const TempContent&)> change;
        bool changes;
    };
    const Case cases[] = {
        {"nothing", [](const TempContent&) {}, false},
        {"a level's letter",
         [](const TempContent& c) { c.Write("stages/English/stage_00.txt", "1 1 AB A/B 0/1\n"); }, true},
        {"a stage file added", [](const TempContent& c) { c.Write("stages/Japanese/stage_00.txt", ""); },
         true},
        {"a stage file taken away", [](const TempContent& c) { c.Remove("stages/Korean/stage_00.txt"); },
         true},
        {"a stage file renamed",
         [](const TempContent& c) {
             c.Remove("stages/Korean/stage_00.txt");
             c.Write("stages/Korean/stage_01.txt", "1 1 AB A/B 0/0\n");
         },
         true},
        {"the tutorial places", [](const TempContent& c) { c.Write("stages/tutorials.json", "{ }"); }, true},
        {"the settings", [](const TempContent& c) { c.Remove("settings.json"); }, true},
        {"a catalogue added", [](const TempContent& c) { c.Write("collection/Korean.txt", ""); }, true},
        {"a file the check never reads",
         [](const TempContent& c) { c.Write("localization/English.txt", "x"); }, false},
    };
    TempContent base;
    WriteSomeContent(base);
    const std::optional<std::string> before = ContentCheckRecord::Digest(base.Root(), "en-US");
    ASSERT_TRUE(before);
    EXPECT_NE(ContentCheckRecord::Digest(base.Root(), "tr-TR"), before)
        << "the culture upper-cases the levels";
    // The digest for any culture (the build's note) is the same from every culture, and no culture's.
    std::string anyBefore, anyTurkish;
    ASSERT_TRUE(ContentCheckRecord::Digest(base.Root(), "en-US", nullptr, &anyBefore));
    ASSERT_TRUE(ContentCheckRecord::Digest(base.Root(), "tr-TR", nullptr, &anyTurkish));
    EXPECT_EQ(anyBefore, anyTurkish);
    EXPECT_NE(anyBefore, *before);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempContent content;
        WriteSomeContent(content);
        c.change(content);
        std::string anyAfter;
        const std::optional<std::string> after =
            ContentCheckRecord::Digest(content.Root(), "en-US", nullptr, &anyAfter);
        ASSERT_TRUE(after);
        EXPECT_EQ(*after != *before, c.changes);
        EXPECT_EQ(anyAfter != anyBefore, c.changes);
    }
    // A stage file that can't be read gives no digest: the check runs and says why.
    TempContent fifo;
    WriteSomeContent(fifo);
    fifo.Fifo("stages/English/stage_01.txt");
    EXPECT_EQ(ContentCheckRecord::Digest(fifo.Root(), "en-US"), std::nullopt);
}

// The note holds what was recorded and nothing else; a note that can't be written is no error.
TEST(ContentCheckRecord, HoldsOnlyWhatWasRecorded) {
    MemoryFileSystem fs;
    ContentCheckRecord record(fs, "/data");
    const std::string a(64, 'a'), b(64, 'b');
    EXPECT_FALSE(record.Holds(a));
    ASSERT_TRUE(record.Record(a));
    EXPECT_TRUE(record.Holds(a));
    EXPECT_FALSE(record.Holds(b));
    ASSERT_TRUE(record.Record(b));
    EXPECT_FALSE(record.Holds(a));
    EXPECT_TRUE(record.Holds(b));

    MemoryFileSystem failing;
    ContentCheckRecord unwritable(failing, "/data");
    failing.FailAt(0, ENOSPC, true);
    EXPECT_FALSE(unwritable.Record(a));
    failing.ClearFaults();
    EXPECT_FALSE(unwritable.Holds(a));
}
