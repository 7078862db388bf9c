// The id that tells this installation's writes to the cloud folder from others': kept in the data folder,
// made anew when what is kept cannot serve (found by fuzz_datafiles: an empty id was taken as is, and a
// peer's file without a writer then passed for one of ours).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/services/FolderCloudStore.h"
#include "platform/storage/JsonFileStore.h"

TEST(CloudDevice, AKeptIdThatCannotServeIsMadeAnew) {
    const std::string root = [] {
        std::string t = (std::filesystem::temp_directory_path() / "brimvale-device-XXXXXX").string();
        return std::string(mkdtemp(t.data()));
    }();
    struct Case {
        const char* name;
        std::string file; // "" : no file
        std::string kept; // the id expected back, "" : a new one
    };
    const Case cases[] = {
        {"none", "", ""},
        {"empty id", JsonFileStore::Encode({{"id", ""}}), ""},
        {"number id", JsonFileStore::Encode({{"id", 7}}), ""},
        {"good id", JsonFileStore::Encode({{"id", "3f9a0c1b7d2e4a68"}}), "3f9a0c1b7d2e4a68"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = root + "/" + c.name;
        std::filesystem::create_directories(dir);
        if (!c.file.empty()) std::ofstream(dir + "/cloudDevice") << c.file;
        const std::string id = FolderCloudStore::DeviceIdIn(dir);
        if (!c.kept.empty())
            EXPECT_EQ(id, c.kept);
        else
            EXPECT_EQ(id.size(), 16u);
        EXPECT_EQ(FolderCloudStore::DeviceIdIn(dir), id) << "kept for the next start";
    }
    std::filesystem::remove_all(root);
}
