// The player's progress between devices, on the scriptable cloud: when the question is asked, what Yes
// and No do, the failed sign-in, and the backup that makes a wrong Yes harmless. Set BV_SCREENSHOT_DIR
// to a folder to look at the question and the two activation variants.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>

#include "LogCapture.h"
#include "Scenario.h"
#include "cloud/CheckCloudActivatePopup.h"
#include "cloud/CloudServiceManager.h"
#include "gameui/GameContext.h"
#include "gameui/PopupManager.h"
#include "platform/core/Runtime.h"
#include "platform/storage/PosixFileSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "playerdata/records/CloudBackup.h"
#include "playerdata/records/DailyJson.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "playerdata/records/RecordJson.h"
#include "stageselect/CreditPopup.h"

namespace {
using Stack = std::vector<PopupType>;

// A cloud "UserInfo" text with one record per language given.
std::string CloudRecords(const std::map<CountryType, UserInfo>& records) {
    // Each record gets its own shared_ptr copy because the dictionary holds pointers. A language
    // missing from the map is missing from the text too, and some tests depend on that to see what
    // happens to languages the cloud does not carry.
    UserInfoDic dic;
    for (const auto& [ct, u] : records)
        dic[ct] = std::make_shared<UserInfo>(u);
    return RecordJson::UserInfoDicToJson(dic);
}
// Sets only the last stage and the coins; the other fields keep their defaults. Both numbers are
// indices, so At(3, 5) is stage index 3, level index 5, with 200 coins.
UserInfo At(int stage, int level, int coin = 200) {
    UserInfo u;
    u.lastSL = {stage, level};
    u.coin = coin;
    return u;
}

// One phone, signed in to the cloud, at the stage select with nothing over it.
struct Phone {
    // Declared before the host so that it is destroyed after it: the folder outlives the game
    // running on it.
    TempDir dir;
    std::unique_ptr<HeadlessHost> host;
    // A non-empty `data` runs the phone on the caller's folder, so two phones started one after
    // the other can share saved files. With signIn false no account event is raised, and the test
    // decides what the cloud reports.
    explicit Phone(const std::string& data = "", bool signIn = true) {
        host = StartPhone("en-US", data.empty() ? dir.path : data);
        host->Step(2);
        if (signIn) host->cloud().RaiseUserChanged(true);
        // EXPECT and not ASSERT, since gtest's fatal checks return from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(host->StepUntil([&] { return Screen() == "SelectStage"; }, 5));
        host->Step();
        // Closes whatever start-up opened, because Asked() compares the whole stack and a leftover
        // popup would make it false. The limit of five keeps a popup that ignores back from
        // looping here forever.
        for (int i = 0; i < 5 && !Popups().popupStack().empty(); ++i) {
            host->PressBack();
            host->StepSeconds(0.3f);
        }
    }
    Runtime& rt() { return host->runtime(); }
    const std::string& Screen() { return rt().screens.currentScreen(); }
    GameContext& Game() { return GameContext::Of(rt()); }
    PlayerPrefsManager& Store() { return Game().store; }
    CloudServiceManager& Cloud() { return Game().Get<CloudServiceManager>(); }
    PopupManager& Popups() { return Game().popups; }
    // Another device wrote `keys`, with these records under "UserInfo".
    void Arrives(const std::string& records, const std::vector<std::string>& keys = {"UserInfo"}) {
        // Only "UserInfo" is stored here. A test that wants other values in the cloud puts them
        // there before this call, as the event may make the game read them at once.
        host->cloud().values["UserInfo"] = records;
        host->cloud().RaiseDataChanged(CloudChangeReason::ServerChange, keys);
        host->StepSeconds(0.3f);
    }
    // An exact match: the question must be the one popup open, with nothing under or over it.
    bool Asked() { return Popups().popupStack() == Stack{PopupType::AskCloudSyncPopup}; }
    void Tap(const char* name) {
        host->Tap(rt().FindObject(name));
        host->StepSeconds(0.3f);
    }
    void Shot(const std::string& name) {
        // Without the variable this does nothing, so an ordinary run takes no pictures.
        if (const char* d = std::getenv("BV_SCREENSHOT_DIR"))
            host->Screenshot(std::string(d) + "/" + name + ".png");
    }
};
} // namespace

TEST(CloudSync, TheQuestionComesOnlyWhenTheCloudIsAhead) {
    // The device stands at {3, 4}. {3, 5} is ahead by level and {3, 4} is a tie, which does not
    // ask. {2, 9} has the higher level but the lower stage, so it is behind; {4, 0} is ahead
    // although its level is lower. The stage decides first, then the level.
    const struct {
        StageLevel cloud;
        bool asked;
    } cases[] = {{{3, 5}, true}, {{3, 4}, false}, {{2, 9}, false}, {{4, 0}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cloud.ToString());
        // A new phone for each case, because an entry left waiting in changingKeyList would make a
        // later change ask by itself.
        Phone p;
        ASSERT_EQ(p.Cloud().CloudInitState, CloudServiceInitState::Success);
        // Must come before the records arrive, since the comparison uses the device's progress at
        // that moment.
        p.Store().SetLastStageLevel(3, 4);
        LogCapture log;
        p.Arrives(CloudRecords({{CountryType::English, At(c.cloud.stageIdx, c.cloud.levelIdx)}}));
        EXPECT_EQ(p.Asked(), c.asked);
        EXPECT_EQ(p.Cloud().changingKeyList.size(), c.asked ? 1u : 0u);
        EXPECT_EQ(log.Contains("[QZ] ADD CHANGE KEY!!!"), c.asked);
        EXPECT_EQ(log.Contains("[QZ] NOT CHANGED KEY T_T"), !c.asked);
        EXPECT_TRUE(log.Contains("[QZ] Reason for key-value store change: ServerChange."));
        if (c.asked) {
            EXPECT_TRUE(log.Contains("[QZ] CLOUD: (STAGE Idx): " + std::to_string(c.cloud.stageIdx)));
            // `dimming` may be null, which passes; the check fails only if a dimmer exists and is
            // active while the question is up.
            EXPECT_FALSE(p.Popups().dimming && p.Popups().dimming->object()->activeInHierarchy())
                << "undimmed";
            p.Shot("cloud_question");
        }
    }
}

TEST(CloudSync, AChangeWhileStartingWaitsForTheStageSelect) {
    // A Korean phone's first start waits on the splash for the puzzle language; a later English start
    // passes through the loading screen.
    const struct {
        const char* screen;
        const char* lang;
        bool firstRunBefore;
    } cases[] = {{"Splash", "ko-KR", false}, {"Loading", "en-US", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        TempDir dir;
        // The temporary phone lives for this one statement: it plays the first start through to
        // the stage select and is destroyed before the next host opens the same folder. Only its
        // saved files remain, and they make the second start a later one.
        if (c.firstRunBefore) Phone first(dir.path);
        auto host = StartPhone(c.lang, dir.path);
        Runtime& rt = host->runtime();
        host->Step(); // the splash's first frame starts the service
        ASSERT_TRUE(host->StepUntil([&] { return rt.screens.currentScreen() == c.screen; }, 5));
        // Sign-in and change both come before the stage select exists, so the service can only
        // remember to ask. The checks below want the flag set and no popup yet.
        host->cloud().RaiseUserChanged(true);
        host->cloud().values["UserInfo"] = CloudRecords({{CountryType::English, At(5, 0)}});
        host->cloud().RaiseDataChanged(CloudChangeReason::InitialSyncChange, {"UserInfo"});
        EXPECT_TRUE(GameContext::Of(rt).Get<CloudServiceManager>().AsksOnStageSelect());
        EXPECT_TRUE(GameContext::Of(rt).popups.popupStack().empty());
        // Tapped only if found, so the same body serves both cases: the Korean first start needs
        // the choice to go on, the loading screen has no such button.
        if (Object* ko = rt.FindObject("KoreanButton")) host->Tap(ko);
        ASSERT_TRUE(host->StepUntil([&] { return rt.screens.currentScreen() == "SelectStage"; }, 5));
        host->StepSeconds(0.3f);
        const auto& stack = GameContext::Of(rt).popups.popupStack();
        // Searches the stack instead of comparing all of it, since start-up may have opened other
        // popups that nobody closed here.
        EXPECT_NE(std::find(stack.begin(), stack.end(), PopupType::AskCloudSyncPopup), stack.end());
        // The flag is used up once the question is shown; left set, it would still announce a
        // question that was already asked.
        EXPECT_FALSE(GameContext::Of(rt).Get<CloudServiceManager>().AsksOnStageSelect());
    }
}

TEST(CloudSync, YesTakesEveryLanguageFromTheCloudAndRestartsAtTheSplash) {
    Phone p;
    UserInfoDic local;
    for (CountryType ct : kContentLanguages)
        local[ct] = std::make_shared<UserInfo>(At(1, 0, 900)); // the device is richer everywhere
    p.Store().SaveUserInfo(local);
    // Only English is ahead, with stage 6 against 1, and that alone brings the question. The other
    // languages are behind, at stage 0, and poorer, yet Yes must take them as well. Coins count up
    // from 10, one value per language, so records landing under the wrong language would show.
    std::map<CountryType, UserInfo> cloud;
    int coin = 10;
    for (CountryType ct : kContentLanguages)
        cloud[ct] = At(ct == CountryType::English ? 6 : 0, 3, coin++);
    // Arrives below names only "UserInfo" as changed. The category must still come over, so Yes
    // reads the other cloud values too and not just the changed keys.
    p.host->cloud().values["Collection"] = R"({"English":[{"name":"Fruit","elementList":["APPLE"]}]})";
    LogCapture log;
    p.Arrives(CloudRecords(cloud));
    ASSERT_TRUE(p.Asked());
    // The number of screens loaded so far is also the index of the next one, so history()[loads]
    // is the first screen loaded after Yes. The size check before that access keeps the index in
    // range.
    const size_t loads = p.rt().screens.history().size();
    p.Tap("YesButton");
    for (CountryType ct : kContentLanguages) {
        SCOPED_TRACE(CountryTypeName(ct));
        EXPECT_EQ(p.Store().GetUserInfoDic().at(ct)->coin, cloud[ct].coin);
        EXPECT_EQ(p.Store().GetUserInfoDic().at(ct)->lastSL, cloud[ct].lastSL);
    }
    // The cloud's list, lined up with the catalogue: its category stays after the catalogue's.
    const auto& english = p.Store().GetCollectingDic().at(CountryType::English);
    // Looked up by name, as its position depends on how many categories the catalogue puts before
    // it.
    auto fruit =
        std::find_if(english.begin(), english.end(), [](const Category& c) { return c.name == "Fruit"; });
    ASSERT_NE(fruit, english.end());
    EXPECT_EQ(fruit->elementList, std::vector<std::string>{"APPLE"});
    ASSERT_GT(p.rt().screens.history().size(), loads);
    EXPECT_EQ(p.rt().screens.history()[loads], "Splash");
    EXPECT_TRUE(p.Cloud().changingKeyList.empty());
    // No "UserMiscInfo" was put in the cloud. Its absence is logged, and the recovery must still
    // run through to its end line.
    EXPECT_TRUE(log.Contains("[QZ] CLOUD USER MISC INFO IS NULL!!"));
    EXPECT_TRUE(log.Contains("[QZ] RECORVER CLOUD DATA END!"));

    // The replaced data was kept: restoring the backup brings the device's coins back.
    const auto backups = CloudBackup::List(p.Store());
    // Exactly one backup, and the one the service reports. The fatal check also guards the front()
    // below against an empty list.
    ASSERT_EQ(backups, std::vector<std::string>{p.Cloud().lastBackup()});
    std::string why;
    ASSERT_TRUE(CloudBackup::Restore(p.Store(), backups.front(), why)) << why;
    for (CountryType ct : kContentLanguages)
        EXPECT_EQ(p.Store().GetUserInfoDic().at(ct)->coin, 900);
}

TEST(CloudSync, NoPushesTheDevicesRecordsAndKeepsTheWaitingEntry) {
    Phone p;
    p.Store().SetLastStageLevel(3, 4);
    p.Arrives(CloudRecords({{CountryType::English, At(3, 5)}}));
    ASSERT_TRUE(p.Asked());
    // Cleared so that the writes checked below come from the No answer and not from setting the
    // stage earlier.
    p.host->cloud().writes.clear();
    p.Tap("NoButton");
    EXPECT_TRUE(p.Popups().popupStack().empty());
    ASSERT_FALSE(p.host->cloud().writes.empty());
    EXPECT_EQ(
        p.host->cloud().writes.back(),
        std::make_pair(std::string("UserInfo"), RecordJson::UserInfoDicToJson(p.Store().GetUserInfoDic())));
    // No does not remove the entry. It goes on waiting, and that is what lets a later change of
    // other keys ask again.
    EXPECT_EQ(p.Cloud().changingKeyList, std::vector<std::string>{"UserInfo"});
    EXPECT_EQ(p.Store().GetLastStageLevel(), (StageLevel{3, 4}));
}

TEST(CloudSync, AChangeOfOtherKeysAsksOnlyWhenAnEarlierEntryWaits) {
    for (bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "an entry waits" : "nothing waits");
        Phone p;
        p.Store().SetLastStageLevel(3, 4);
        // No has pushed the device's {3, 4} over the cloud's {3, 5}, so a fresh comparison would
        // find nothing ahead. If the question returns, it is because of the entry still waiting in
        // changingKeyList.
        if (earlier) {
            p.Arrives(CloudRecords({{CountryType::English, At(3, 5)}}));
            p.Tap("NoButton");
        }
        // Raised directly, because Arrives would also replace the cloud's "UserInfo" and mix a new
        // comparison into the case.
        p.host->cloud().RaiseDataChanged(CloudChangeReason::ServerChange, {"Collection", "UserMiscInfo"});
        p.host->StepSeconds(0.3f);
        EXPECT_EQ(p.Asked(), earlier);
    }
}

TEST(CloudSync, AFailedSignInIsRetriedOnlyByTheButton) {
    TempDir dir;
    {
        // This phone only leaves the failure flag on disk. The flush and the end of the scope both
        // come before the second phone starts on the same folder and reads it.
        Phone first(dir.path, false);
        first.Store().Prefs().SetInt("GooglePlayFailLogin", 1);
        first.Store().Prefs().Flush();
    }
    Phone p(dir.path, false);
    // The saved flag alone puts the service in Fail, with no sign-in event and no synchronise call
    // at start.
    EXPECT_EQ(p.Cloud().CloudInitState, CloudServiceInitState::Fail);
    EXPECT_EQ(p.host->cloud().synchroniseCalls, 0);
    // Nothing goes out while failed.
    p.Store().SetCoin(77);
    EXPECT_TRUE(p.host->cloud().writes.empty());

    // The account is missing at first, so the popup has a reason to offer the button; signInGives
    // sets the status that the sign-in will then bring.
    p.host->cloud().user.accountStatus = CloudAccountStatus::NoAccount;
    p.host->cloud().signInGives = CloudAccountStatus::Available;
    p.Popups().ShowPopup(PopupType::CreditPopup);
    p.host->StepSeconds(0.3f);
    auto* credit = p.rt().FindComponent<CreditPopup>();
    ASSERT_NE(credit, nullptr);
    credit->OnPressedCheckCloudActvationButton();
    p.host->StepSeconds(0.3f);
    Object* signIn = p.rt().FindObject("GoogleLoginButton");
    ASSERT_NE(signIn, nullptr);
    EXPECT_TRUE(signIn->activeInHierarchy());
    p.Shot("cloud_activation_signed_out");
    p.Tap("GoogleLoginButton");
    // The tap synchronises once and clears the saved flag, so the next start is not held back by
    // it. The user change raised after it is what the Success check follows.
    EXPECT_EQ(p.host->cloud().synchroniseCalls, 1);
    EXPECT_EQ(p.Store().Prefs().GetInt("GooglePlayFailLogin"), 0);
    p.host->cloud().RaiseUserChanged(true);
    EXPECT_EQ(p.Cloud().CloudInitState, CloudServiceInitState::Success);
    p.Store().SetCoin(78);
    ASSERT_FALSE(p.host->cloud().writes.empty());
    EXPECT_EQ(p.host->cloud().writes.back().first, "UserInfo");

    // Signed in, the popup says so and offers no sign-in.
    credit->_checkCloudActivatePopup->ShowPopup();
    p.host->StepSeconds(0.3f);
    EXPECT_FALSE(signIn->activeInHierarchy());
    p.Shot("cloud_activation_signed_in");
}

TEST(CloudSync, WithoutAnAccountNothingIsWrittenOrAsked) {
    // State and flag are separate results. In the second row the account is available but not
    // authenticated: the state is Success, so saving and asking work in this session, yet the flag
    // is 1 and, as the test above shows, a start that finds it begins in Fail.
    const struct {
        CloudAccountStatus status;
        bool authenticated;
        CloudServiceInitState state;
        int flag;
    } cases[] = {{CloudAccountStatus::Available, true, CloudServiceInitState::Success, 0},
                 {CloudAccountStatus::Available, false, CloudServiceInitState::Success, 1},
                 {CloudAccountStatus::NoAccount, true, CloudServiceInitState::Fail, 1},
                 {CloudAccountStatus::Restricted, true, CloudServiceInitState::Fail, 1},
                 {CloudAccountStatus::CouldNotDetermine, true, CloudServiceInitState::Fail, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.status));
        Phone p("", false);
        p.host->cloud().user.accountStatus = c.status;
        p.host->cloud().authenticated = c.authenticated;
        p.host->cloud().RaiseUserChanged(c.status == CloudAccountStatus::Available, "no account");
        EXPECT_EQ(p.Cloud().CloudInitState, c.state);
        // The default of -1 tells a flag that was never written from one written as 0.
        EXPECT_EQ(p.Store().Prefs().GetInt("GooglePlayFailLogin", -1), c.flag);
        p.Store().SetCoin(5);
        EXPECT_EQ(p.host->cloud().writes.empty(), c.state != CloudServiceInitState::Success);
        p.Arrives(CloudRecords({{CountryType::English, At(9, 0)}}));
        EXPECT_EQ(p.Asked(), c.state == CloudServiceInitState::Success);
    }
}

TEST(CloudSync, AValueNestedAMillionLevelsDeepIsLeftOutAtStartAndInPlay) {
    // A string of brackets first: a count of brackets takes it for closings and lets the nesting through.
    const size_t deep = 1'000'000;
    // Counted without regard to quotes, the Korean string takes the depth a million down and the
    // hintInfo brackets bring it back to about zero, so no limit is reached. A parser that
    // recursed once per real level would go a million calls deep.
    const std::string bomb =
        R"({"Korean":")" + std::string(deep, ']') +
        R"(","English":{"coin":1,"isAllClear":false,"lastSL":{"stageIdx":0,"levelIdx":0},)"
        R"("hintInfo":[)" +
        std::string(deep, '[') + std::string(deep, ']') + "]}}";
    const std::vector<std::string> keys = {"UserInfo", "UserMiscInfo", "Collection"};
    TempDir dir;
    auto host = StartPhone("en-US", dir.path);
    // Set before the first step, so the values are there when the game starts; the change raised
    // later makes it meet them a second time at the stage select.
    for (const std::string& k : keys)
        host->cloud().values[k] = bomb;
    host->Step(2);
    host->cloud().RaiseUserChanged(true);
    ASSERT_TRUE(host->StepUntil([&] { return host->runtime().screens.currentScreen() == "SelectStage"; }, 5));
    host->StepSeconds(0.5f);
    host->cloud().RaiseDataChanged(CloudChangeReason::ServerChange, keys);
    host->StepSeconds(0.5f);
    GameContext& game = GameContext::Of(host->runtime());
    const auto& stack = game.popups.popupStack();
    EXPECT_EQ(std::count(stack.begin(), stack.end(), PopupType::AskCloudSyncPopup), 0);
    EXPECT_EQ(game.store.GetLastStageLevel(), (StageLevel{0, 0}));
}

TEST(CloudSync, LeavingTheQuestionKeepsTheCloudsValuesBeforeTheDevicePushesOverThem) {
    const struct {
        const char* name;
        bool back; // else the No button
    } cases[] = {{"No", false}, {"back", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Phone p;
        p.Store().SetLastStageLevel(3, 4);
        // Changes the record in place through its shared pointer, then pushes it. The text that
        // arrives next has English only, so 432 can be found at the end only if restoring leaves
        // Korean alone.
        p.Store().GetUserInfoDic().at(CountryType::Korean)->coin = 432;
        p.Store().SaveUserInfoToCloud();
        const std::string ahead = CloudRecords({{CountryType::English, At(3, 5)}});
        p.host->cloud().values["Collection"] = R"({"English":[{"name":"Animals","elementList":["CAT"]}]})";
        p.Arrives(ahead);
        ASSERT_TRUE(p.Asked());
        if (c.back) {
            p.host->PressBack();
            p.host->StepSeconds(0.3f);
        } else {
            p.Tap("NoButton");
        }
        // The device plays on and saves over the cloud's records; the cloud's were kept first, once.
        p.Store().SetCoin(5);
        p.Store().SetCollecting("DOG");
        p.Store().SetCoin(6);
        EXPECT_NE(p.host->cloud().values["UserInfo"], ahead);
        const auto backups = CloudBackup::List(p.Store());
        ASSERT_EQ(backups, std::vector<std::string>{p.Cloud().lastCloudBackup()});
        // This backup is marked as the cloud's data, unlike the one Yes makes of the device's.
        // Restoring it moves the device from {3, 4} to the cloud's {3, 5}.
        EXPECT_EQ(CloudBackup::SourceOf(p.Store(), backups.front()), CloudBackup::Source::Cloud);
        std::string why;
        ASSERT_TRUE(CloudBackup::Restore(p.Store(), backups.front(), why)) << why;
        EXPECT_EQ(p.Store().GetLastStageLevel(), (StageLevel{3, 5}));
        // The cloud's list as it was, not the one with the device's DOG.
        EXPECT_EQ(p.Store().GetCollecting().front().elementList, std::vector<std::string>{"CAT"});
        // Languages the cloud text did not carry keep the device's records.
        auto ko = p.Store().GetUserInfoDic().find(CountryType::Korean);
        ASSERT_NE(ko, p.Store().GetUserInfoDic().end());
        EXPECT_EQ(ko->second->coin, 432);
    }
}

TEST(CloudSync, ACategoryTheCloudCompletedIsNotPaidAgainHere) {
    // The cloud's coins hold the reward of the categories it has complete; this device never paid them.
    Phone p;
    p.Popups().ShowPopup(PopupType::CollectPopup); // this device's paid list exists before the cloud comes
    p.host->StepSeconds(0.5f);
    p.host->PressBack();
    p.host->StepSeconds(0.5f);
    p.host->cloud().values["Collection"] =
        R"({"English":[{"name":"Fruits","elementList":["APPLE","BANANA","ORANGE","GRAPE","LEMON","CHERRY",)"
        R"("PEACH","PEAR","MANGO","MELON","KIWI","PLUM"]}]})";
    p.Arrives(CloudRecords({{CountryType::English, At(3, 5, 640)}}));
    ASSERT_TRUE(p.Asked());
    p.Tap("YesButton");
    // Yes restarts the game at the splash, so the test waits for the stage select to come round
    // again before it looks at the coins.
    ASSERT_TRUE(p.host->StepUntil([&] { return p.Screen() == "SelectStage"; }, 10));
    p.host->StepSeconds(0.5f);
    ASSERT_EQ(p.Store().GetCoin(), 640);
    // The coins are 640 before the collection opens. A reward paid again for the full category
    // would push them above that.
    p.Popups().ShowPopup(PopupType::CollectPopup);
    p.host->StepSeconds(1);
    EXPECT_EQ(p.Store().GetCoin(), 640);
}

TEST(CloudSync, CloudValuesThatCannotBeKeptAreNotSavedOver) {
    // Real files, but a backup cannot be written: the disk is full for it.
    struct NoRoomForBackups : PosixFileSystem {
        bool full = true;
        // Fails only for paths containing "cloudBackup", so preferences and other files are still
        // written for real. The result is an error number, with ENOSPC standing for a full disk.
        int CreateNew(const std::string& path, int& handle) override {
            if (full && path.find("cloudBackup") != std::string::npos) return ENOSPC;
            return PosixFileSystem::CreateNew(path, handle);
        }
    } disk;
    TempDir dir;
    // The file system is provided before BootGame so that the game finds this one from its first
    // access. `disk` is declared earlier than the host and so outlives it.
    auto host = StartPhone("en-US", dir.path, 1080, 1920, 0, [&](Runtime& rt) {
        rt.services.Provide<FileSystem>(disk);
        BootGame(rt);
    });
    host->Step(2);
    host->cloud().RaiseUserChanged(true);
    ASSERT_TRUE(host->StepUntil([&] { return host->runtime().screens.currentScreen() == "SelectStage"; }, 5));
    host->StepSeconds(0.5f);
    GameContext& game = GameContext::Of(host->runtime());
    while (!game.popups.popupStack().empty()) {
        host->PressBack();
        host->StepSeconds(0.3f);
    }
    PlayerPrefsManager& store = game.store;
    store.SetLastStageLevel(3, 4);
    const std::string ahead = CloudRecords({{CountryType::English, At(3, 5)}});
    host->cloud().values["UserInfo"] = ahead;
    host->cloud().RaiseDataChanged(CloudChangeReason::ServerChange, {"UserInfo"});
    host->StepSeconds(0.3f);
    host->Tap(host->runtime().FindObject("NoButton"));
    host->StepSeconds(0.3f);
    store.SetCoin(5);
    EXPECT_EQ(host->cloud().values["UserInfo"], ahead) << "nothing goes over values no copy holds";
    EXPECT_TRUE(CloudBackup::List(store).empty());
    // Once the copy can be written, the device's data goes out.
    disk.full = false;
    // The next ordinary save tries the copy again: the backup is written first and the push
    // follows, with no new answer from the player.
    store.SetCoin(6);
    EXPECT_EQ(CloudBackup::List(store).size(), 1u);
    EXPECT_NE(host->cloud().values["UserInfo"], ahead);
}

namespace {
// A cloud "Daily" text with these solved dates per language.
std::string CloudDailies(const std::map<CountryType, std::vector<std::string>>& days) {
    // Cloud solves carry 60 and 0 where SolveOnDevice uses 30 and 1. The same date therefore
    // differs in its other values, and the "same days" case shows that only the dates count.
    DailyDic dic;
    for (const auto& [ct, dates] : days)
        for (const std::string& d : dates)
            dic[ct].days.push_back(DailySolve{d, 60, 0});
    return DailyJson::ToJson(dic);
}
void SolveOnDevice(Phone& p, CountryType ct, const std::vector<std::string>& dates) {
    // A fatal check here leaves only this helper; the calling test goes on.
    for (const std::string& d : dates)
        ASSERT_TRUE(p.Store().Daily().AddSolve(ct, DailySolve{d, 30, 1}));
}
void DailiesArrive(Phone& p, const std::string& text) {
    p.host->cloud().values["Daily"] = text;
    p.host->cloud().RaiseDataChanged(CloudChangeReason::ServerChange, {"Daily"});
    p.host->StepSeconds(0.3f);
}
} // namespace

// The dailies follow the records' rule: the question comes only when the cloud holds a solved day this
// device lacks, since pushing the device's over it would lose that day.
TEST(CloudSync, TheDailyQuestionComesOnlyWhenTheCloudHasADayTheDeviceLacks) {
    // The device has the 4th and 5th of January in English. "Another day" holds one date against
    // two and still asks, so it is not a matter of counting. The Korean case repeats a date the
    // device has, but days belong to a language, so it counts as missing.
    const struct {
        const char* name;
        std::map<CountryType, std::vector<std::string>> cloud;
        bool asked;
    } cases[] = {
        {"the same days", {{CountryType::English, {"2027-01-04", "2027-01-05"}}}, false},
        {"fewer days", {{CountryType::English, {"2027-01-05"}}}, false},
        {"a day more", {{CountryType::English, {"2027-01-04", "2027-01-05", "2027-01-06"}}}, true},
        {"another day", {{CountryType::English, {"2027-01-03"}}}, true},
        {"a language the device has not played", {{CountryType::Korean, {"2027-01-04"}}}, true},
        {"nothing", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Phone p;
        ASSERT_EQ(p.Cloud().CloudInitState, CloudServiceInitState::Success);
        SolveOnDevice(p, CountryType::English, {"2027-01-04", "2027-01-05"});
        LogCapture log;
        DailiesArrive(p, CloudDailies(c.cloud));
        EXPECT_EQ(p.Asked(), c.asked);
        EXPECT_EQ(p.Cloud().changingKeyList,
                  c.asked ? std::vector<std::string>{"Daily"} : std::vector<std::string>{});
        EXPECT_EQ(log.Contains("[QZ] ADD CHANGE KEY!!!"), c.asked);
    }
}

TEST(CloudSync, YesTakesTheCloudsDailiesAndTheBackupKeepsTheDevices) {
    Phone p;
    SolveOnDevice(p, CountryType::English, {"2027-01-04"});
    SolveOnDevice(p, CountryType::Japanese, {"2027-01-02"});
    // A copy taken before Yes, to compare with once the store has changed.
    const DailyDic device = p.Store().Daily().Records();
    DailiesArrive(p, CloudDailies({{CountryType::English, {"2027-01-05", "2027-01-06"}},
                                   {CountryType::Korean, {"2027-01-06"}}}));
    ASSERT_TRUE(p.Asked());
    p.Tap("YesButton");
    const DailyStore& daily = p.Store().Daily();
    // English is replaced and not merged: the device's 4th of January is gone.
    EXPECT_EQ(
        daily.SolvedDates(CountryType::English),
        (std::vector<CalendarDate>{*CalendarDate::Parse("2027-01-05"), *CalendarDate::Parse("2027-01-06")}));
    EXPECT_EQ(daily.SolvedDates(CountryType::Korean),
              (std::vector<CalendarDate>{*CalendarDate::Parse("2027-01-06")}));
    EXPECT_EQ(daily.Of(CountryType::Japanese), device.at(CountryType::Japanese))
        << "a language the cloud did not carry keeps the device's days";
    // The 5th and 6th make a streak of 2; had the device's 4th been merged in, it would be 3.
    EXPECT_EQ(daily.Streak(CountryType::English, *CalendarDate::Parse("2027-01-06")).current, 2);
    EXPECT_TRUE(p.Cloud().changingKeyList.empty());

    // The days the cloud replaced were kept.
    std::string why;
    ASSERT_FALSE(p.Cloud().lastBackup().empty());
    ASSERT_TRUE(CloudBackup::Restore(p.Store(), p.Cloud().lastBackup(), why)) << why;
    EXPECT_EQ(p.Store().Daily().Of(CountryType::English), device.at(CountryType::English));
}

TEST(CloudSync, NoPushesTheDevicesDailiesAndKeepsTheCloudsAside) {
    Phone p;
    SolveOnDevice(p, CountryType::English, {"2027-01-04"});
    const std::string cloudText = CloudDailies({{CountryType::English, {"2027-01-05"}}});
    DailiesArrive(p, cloudText);
    ASSERT_TRUE(p.Asked());
    p.host->cloud().writes.clear();
    p.Tap("NoButton");
    const std::string deviceText = DailyJson::ToJson(p.Store().Daily().Records());
    EXPECT_EQ(p.host->cloud().values["Daily"], deviceText);
    EXPECT_EQ(p.Cloud().changingKeyList, std::vector<std::string>{"Daily"});
    EXPECT_EQ(p.Store().Daily().SolvedDates(CountryType::English),
              (std::vector<CalendarDate>{*CalendarDate::Parse("2027-01-04")}));
    // The cloud's day is not lost: its values were kept before the device's went over them.
    ASSERT_FALSE(p.Cloud().lastCloudBackup().empty());
    // The backup is read as a plain file instead of being restored, which leaves the device's
    // records as No left them. The read is limited to 1 << 20, or 1,048,576, bytes.
    PosixFileSystem fs;
    std::string kept;
    ASSERT_EQ(fs.ReadWholeFile(p.Store().baseFilePath + "/" + p.Cloud().lastCloudBackup(), kept, 1 << 20), 0);
    EXPECT_NE(kept.find("2027-01-05"), std::string::npos);
}
