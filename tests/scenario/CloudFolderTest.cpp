// Two installations of one player on two data folders, sharing one cloud folder: progress made on one
// reaches the other at its next start, and a change another process writes while a game runs is heard.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Scenario.h"
#include "cloud/CloudServiceManager.h"
#include "gameui/GameContext.h"
#include "gameui/PopupManager.h"
#include "platform/core/CompletionQueue.h"
#include "platform/core/Runtime.h"
#include "platform/services/FolderCloudStore.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "playerdata/records/RecordJson.h"

namespace {
using Stack = std::vector<PopupType>;

// A user settings file naming the shared cloud folder.
struct SharedCloud {
    TempDir folder;
    PlayerSettings settings{R"({"cloud":{"folder":")" + folder.path + R"("}})"};
};

// One installation: the whole game on its own data folder, with the cloud of the settings.
struct Install {
    std::unique_ptr<HeadlessHost> host;
    explicit Install(const std::string& dataDir) {
        HostOptions o = PhoneOptions("en-US", dataDir);
        o.settingsCloud = true;
        host = std::make_unique<HeadlessHost>(o, BootGame);
        EXPECT_TRUE(host->StepUntil([&] { return Screen() == "SelectStage"; }, 10));
        host->StepSeconds(0.3f);
    }
    Runtime& rt() { return host->runtime(); }
    const std::string& Screen() { return rt().screens.currentScreen(); }
    GameContext& Game() { return GameContext::Of(rt()); }
    PlayerPrefsManager& Store() { return Game().store; }
    bool Asked() {
        const auto& s = Game().popups.popupStack();
        return std::find(s.begin(), s.end(), PopupType::AskCloudSyncPopup) != s.end();
    }
};
} // namespace

TEST(CloudFolder, TwoInstallationsExchangeProgress) {
    SharedCloud cloud;
    TempDir first, second;
    {
        Install a(first.path);
        EXPECT_EQ(a.Game().Get<CloudServiceManager>().CloudInitState, CloudServiceInitState::Success);
        EXPECT_FALSE(a.Asked()) << "an empty cloud asks nothing";
        a.Store().SetLastStageLevel(3, 5);
        a.Store().SetCoin(444);
    }
    {
        Install b(second.path);
        ASSERT_TRUE(b.Asked()) << "the second installation is asked at its start";
        b.host->Tap(b.rt().FindObject("YesButton"));
        ASSERT_TRUE(b.host->StepUntil([&] { return b.Screen() == "SelectStage"; }, 10));
        EXPECT_EQ(b.Store().GetLastStageLevel(), (StageLevel{3, 5}));
        EXPECT_EQ(b.Store().GetCoin(), 444);
        b.host->StepSeconds(0.3f);
        EXPECT_FALSE(b.Asked()) << "after taking it, the cloud is no longer ahead";

        // Another process writes newer progress while this game runs.
        UserInfoDic ahead = b.Store().GetUserInfoDic();
        ahead[CountryType::English] = std::make_shared<UserInfo>(*ahead[CountryType::English]);
        ahead[CountryType::English]->lastSL = {4, 2};
        const std::string text = RecordJson::UserInfoDicToJson(ahead);
        pid_t child = fork();
        if (child == 0) {
            FolderCloudStore other(cloud.folder.path, "another-device", std::make_shared<CompletionQueue>(),
                                   nullptr);
            other.SetString("UserInfo", text);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // The change comes through the watcher thread: wait for it by frames, not by the clock.
        EXPECT_TRUE(b.host->StepUntil([&] { return b.Asked(); }, 600));
    }
}

TEST(CloudFolder, APeersFileNestedAMillionLevelsDeepIsMovedAside) {
    const size_t deep = 1'000'000;
    const std::string bomb = R"({"a":")" + std::string(deep, ']') + R"(","b":)" + std::string(deep, '[') +
                             std::string(deep, ']') + R"(,"#sha256":"0"})";
    auto plant = [](const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    };
    auto asideCount = [](const std::string& folder) {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            n += e.path().filename().string().find(".corrupt-") != std::string::npos;
        return n;
    };
    SharedCloud cloud;
    TempDir data;
    plant(cloud.folder.path + "/UserInfo", bomb);
    Install a(data.path);
    EXPECT_FALSE(a.Asked());
    EXPECT_EQ(asideCount(cloud.folder.path), 1) << "the file read at start is kept aside";
    // The same from a peer while the game runs, heard through the watcher.
    plant(cloud.folder.path + "/Collection", bomb);
    EXPECT_TRUE(a.host->StepUntil([&] { return asideCount(cloud.folder.path) == 2; }, 600));
    a.host->StepSeconds(0.3f);
    EXPECT_FALSE(a.Asked());
    EXPECT_EQ(a.Store().GetLastStageLevel(), (StageLevel{0, 0}));
}
