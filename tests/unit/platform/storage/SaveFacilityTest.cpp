/*
 * Saves values through a SaveFacility over an in-memory file system and checks what comes back. A
 * path such as "shapes.txt?tag=first" names a file and one value in it. The round-trip tests save
 * with one facility and load with a second one on the same file system, so the answer comes from
 * the stored text and not from the first one's memory. Each facility that handles Point or Shape
 * first gets their layouts through Register; plain numbers and flags need none. The last two tests
 * make the disk refuse a write and check that the data waits in memory for a later one.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "MemoryFileSystem.h"
#include "platform/storage/PlainPrefs.h"
#include "platform/storage/SaveFacility.h"

namespace {
struct Point {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const Point&) const = default;
};
struct Shape {
    std::string name;
    Point origin;
    std::optional<std::vector<int32_t>> marks;
    std::vector<std::string> tags;
    bool visible = false;
    DateTime when;
    bool operator==(const Shape&) const = default;
};

class SaveFacilityTest : public ::testing::Test {
protected:
    // Runs after the members are built, so the facility already exists when its folder is made;
    // its first write comes later, in the test body.
    void SetUp() override {
        fs.MakeDirs("/data");
        Register(save);
    }
    // Static and given the facility, so a test can set up a second one just as the fixture's own.
    // The order of the Member calls is the order the saved text is checked for.
    static void Register(SaveFacility& f) {
        f.RegisterRecord(RecordLayout<Point>().Member("x", &Point::x).Member("y", &Point::y));
        f.RegisterRecord(RecordLayout<Shape>()
                             .Member("name", &Shape::name)
                             .Member("origin", &Shape::origin)
                             .Member("marks", &Shape::marks)
                             .Member("tags", &Shape::tags)
                             .Member("visible", &Shape::visible)
                             .Member("when", &Shape::when));
    }
    MemoryFileSystem fs;
    // Must stay below fs: members are built in declaration order, and this one is handed fs.
    SaveFacility save{fs, "/data"};
    // Name, origin, marks, tags and visible all differ from their defaults, so a member lost on
    // the way would break the comparison after loading.
    Shape sample{
        "Box",      {3, -4}, std::vector<int32_t>{1, 2},
        {"a", "b"}, true,    *DateTime::FromCivil(2024, 3, 9, 18, 45, 30, 0, DateTimeKind::Unspecified)};
};
} // namespace

TEST_F(SaveFacilityTest, RecordsRoundTripThroughTheDiskInDeclarationOrder) {
    ASSERT_TRUE(save.Save("shapes.txt?tag=first", sample));
    Shape absent = sample;
    absent.marks.reset();
    ASSERT_TRUE(save.Save("shapes.txt?tag=second", absent));

    std::string text = fs.Text("/data/shapes.txt");
    EXPECT_NE(text.find(R"("first":{"name":"Box","origin":{"x":3,"y":-4},"marks":[1,2],"tags":["a","b"],)"
                        R"("visible":true,"when":"2024-03-09T18:45:30.0000000"})"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("marks":null)"), std::string::npos);

    SaveFacility fresh(fs, "/data");
    Register(fresh);
    EXPECT_EQ(fresh.Load<Shape>("shapes.txt?tag=first"), sample);
    EXPECT_EQ(fresh.Load<Shape>("shapes.txt?tag=second"), absent);
    EXPECT_TRUE(fresh.Exists("shapes.txt"));
    EXPECT_TRUE(fresh.Exists("shapes.txt?tag=second"));
    EXPECT_FALSE(fresh.Exists("shapes.txt?tag=third"));
    EXPECT_FALSE(fresh.Exists("other.txt"));
    EXPECT_EQ(fresh.Load<Shape>("shapes.txt?tag=third"), std::nullopt);
}

TEST_F(SaveFacilityTest, UntaggedValuesListsAndMismatchedTypes) {
    ASSERT_TRUE(save.Save("flag", true));
    ASSERT_TRUE(save.Save("list.txt?tag=pts", std::vector<Point>{{1, 2}, {3, 4}}));
    SaveFacility fresh(fs, "/data");
    Register(fresh);
    EXPECT_EQ(fresh.Load<bool>("flag"), true);
    EXPECT_EQ(fresh.LoadList<Point>("list.txt?tag=pts"), (std::vector<Point>{{1, 2}, {3, 4}}));
    // A value of another type reads as missing rather than as something made up.
    EXPECT_EQ(fresh.Load<int32_t>("flag"), std::nullopt);
    // The tag holds a list of points, and a list does not pass for a single point.
    EXPECT_EQ(fresh.Load<Point>("list.txt?tag=pts"), std::nullopt);
}

TEST_F(SaveFacilityTest, UnparsableFileIsLoggedMovedAsideAndTreatedAsMissing) {
    LogCapture log;
    fs.Put("/data/shapes.txt", "{\"first\": 12"); // cut short
    EXPECT_FALSE(save.Exists("shapes.txt"));
    EXPECT_EQ(save.Load<Shape>("shapes.txt?tag=first"), std::nullopt);
    EXPECT_TRUE(log.Contains("/data/shapes.txt"));
    bool movedAside = false;
    // rfind at position 0 tests for a prefix, as the name goes on after "corrupt-" with a part the
    // test does not fix.
    for (const auto& p : fs.Paths())
        movedAside |= p.rfind("/data/shapes.txt.corrupt-", 0) == 0;
    EXPECT_TRUE(movedAside);
    EXPECT_EQ(fs.Text("/data/shapes.txt"), "");
    // Writing again starts a clean file.
    ASSERT_TRUE(save.Save("shapes.txt?tag=first", sample));
    SaveFacility fresh(fs, "/data");
    Register(fresh);
    EXPECT_EQ(fresh.Load<Shape>("shapes.txt?tag=first"), sample);
}

TEST_F(SaveFacilityTest, EditedValueFailsItsCheckAndTheBackupIsRead) {
    // Two saves are needed: the second leaves the value 1 in the backup, which is what the last
    // line expects.
    ASSERT_TRUE(save.Save("n.txt?tag=v", 1));
    ASSERT_TRUE(save.Save("n.txt?tag=v", 2));
    std::string text = fs.Text("/data/n.txt");
    // The five characters "v":2 become "v":7, still valid JSON, so the check value has to catch
    // the change and not the parser.
    text.replace(text.find("\"v\":2"), 5, "\"v\":7");
    fs.Put("/data/n.txt", text);
    SaveFacility fresh(fs, "/data");
    EXPECT_EQ(fresh.Load<int32_t>("n.txt?tag=v"), 1);
}

TEST_F(SaveFacilityTest, AFileTheDiskRefusedIsWrittenByTheNextSaveThatGoesThrough) {
    // The next save may be of the same file or of another one; either brings the refused one out.
    for (const char* next : {"a.txt?tag=w", "b.txt?tag=w"}) {
        SCOPED_TRACE(next);
        MemoryFileSystem disk;
        disk.MakeDirs("/data");
        SaveFacility f(disk, "/data");
        ASSERT_TRUE(f.Save("a.txt?tag=v", 1));
        disk.FailAt(0, ENOSPC, true);
        EXPECT_FALSE(f.Save("a.txt?tag=v", 2));
        EXPECT_TRUE(f.HasUnsaved());
        EXPECT_EQ(f.LastError(), ENOSPC);
        EXPECT_EQ(f.Load<int32_t>("a.txt?tag=v"), 2) << "kept in memory";
        disk.ClearFaults();
        // Saves under the tag w, so the value 2 found under v below can come only from the refused
        // save.
        EXPECT_TRUE(f.Save(next, 3));
        EXPECT_FALSE(f.HasUnsaved());
        SaveFacility fresh(disk, "/data");
        EXPECT_EQ(fresh.Load<int32_t>("a.txt?tag=v"), 2) << "on disk once the disk took a write again";
    }
}

TEST(PlainPrefsFailureTest, KeysARefusedWriteHeldAreWrittenByTheNextFlush) {
    MemoryFileSystem disk;
    PlainPrefs p(disk, "/d");
    p.SetInt("n", 1);
    disk.FailAt(0, EROFS, true);
    EXPECT_FALSE(p.Flush());
    EXPECT_TRUE(p.HasUnsaved());
    EXPECT_EQ(p.LastError(), EROFS);
    disk.ClearFaults();
    EXPECT_TRUE(p.Flush());
    EXPECT_FALSE(p.HasUnsaved());
    EXPECT_EQ(PlainPrefs(disk, "/d").GetInt("n"), 1);
}
