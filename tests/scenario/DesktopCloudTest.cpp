// The settings popup's cloud section and the cloud check on a desktop, with the cloud the player's
// settings name (a folder, a Redis server, or none): where progress is mirrored, why not, how to set one
// up, and Try Again. Phones keep their own texts. With BV_SCREENSHOT_DIR set, pictures of the popups.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Scenario.h"
#include "cloud/CheckCloudActivatePopup.h"
#include "cloud/CloudServiceManager.h"
#include "cloud/DesktopCloudText.h"
#include "frame/GameUtil.h"
#include "gameui/GameContext.h"
#include "gameui/PopupManager.h"
#include "platform/core/Runtime.h"
#include "platform/render/Utf8.h"
#include "platform/text/Localization.h"
#include "platform/ui/Text.h"
#include "stageselect/CreditPopup.h"

namespace {
// A term with its places filled the way a player reads them.
std::string Term(Runtime& rt, const std::string& key,
                 const std::vector<std::pair<std::string, std::string>>& fill = {}) {
    std::string s = rt.services.Get<Localization>().GetTerm(key);
    // Slots are filled in the order given and each search starts again at the front, so repeated
    // places are all replaced. A value must not contain its own slot, or the search would keep
    // finding it. With {folder} filled by /tmp/x/saves, the text ends up holding the path itself.
    for (const auto& [slot, value] : fill)
        for (size_t at = s.find(slot); at != std::string::npos; at = s.find(slot))
            s.replace(at, slot.size(), value);
    return s;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A text as a player reads it: without the word joiners that keep paths on one line.
std::string Read(std::string text) {
    // The joiner takes three bytes in UTF-8, which is why the erase below goes by its size and not
    // by one character.
    const std::string joiner = "\u2060";
    // The search goes on from the place just erased, because the rest of the text has moved up to
    // it. Two joiners in a row are therefore both removed.
    for (size_t at = text.find(joiner); at != std::string::npos; at = text.find(joiner, at))
        text.erase(at, joiner.size());
    return text;
}

// The whole game on its own data folder, with the cloud the user settings name, on the settings popup.
struct Game {
    // Owns the running game. The helpers below look their popup or service up on each call, so a
    // test sees the current object and not one kept from before a tap.
    std::unique_ptr<HeadlessHost> host;
    // Build this after Cloudy::Use, so that the settings exist when the game starts. It ends with
    // the settings popup open, which Credit() and everything that goes through it rely on.
    Game(const std::string& dataDir, const std::string& platform, const std::string& lang = "en-US",
         int w = 1080, int h = 1920) {
        HostOptions o = PhoneOptions(lang, dataDir, w, h);
        o.platform = platform;
        o.settingsCloud = true;
        host = std::make_unique<HeadlessHost>(o, BootGame);
        host->WaitForWorkEachFrame(true);
        // A Japanese or Korean computer first asks for the puzzles' language, then shows a notice.
        EXPECT_TRUE(host->StepUntil(
            [&] { return rt().screens.currentScreen() == "SelectStage" || rt().FindObject("EnglishButton"); },
            10));
        // The language question is there only for some computers. With en-US the wait above ends
        // on the stage select and there is nothing to tap.
        if (Object* english = rt().FindObject("EnglishButton")) host->Tap(english);
        EXPECT_TRUE(host->StepUntil([&] { return rt().screens.currentScreen() == "SelectStage"; }, 10));
        host->StepSeconds(0.3f);
        // Popups opened at the start are taken down first, so that the tap below meets the
        // settings button and not a popup lying over it.
        while (!GameContext::Of(rt()).popups.popupStack().empty())
            GameContext::Of(rt()).popups.PopHidePopup();
        Object* button = rt().FindObject("CreditButton");
        // An ASSERT returns from its function and cannot be used in a constructor, so this only
        // records the failure and the next line guards against the null pointer itself.
        EXPECT_NE(button, nullptr);
        if (button) host->Tap(button);
        host->StepSeconds(0.5f);
    }
    Runtime& rt() { return host->runtime(); }
    CreditPopup* Credit() { return rt().FindComponent<CreditPopup>(); }
    CheckCloudActivatePopup* Check() { return Credit()->_checkCloudActivatePopup.get(); }
    CloudServiceManager& Cloud() { return GameContext::Of(rt()).Get<CloudServiceManager>(); }
    std::string Section() { return Read(Credit()->_buttonDescText->text); }
    std::string Detail() { return Read(Check()->_andActivateText->text); }
    // On a desktop this same button serves as Try Again. Only its own active flag is read, so the
    // answer does not depend on whether the popup around it is shown.
    bool RetryShown() { return Check()->_googleLoginButton->activeSelf(); }
    std::string RetryLabel() {
        return Check()->_googleLoginButton->Find("Title")->GetComponent<Text>()->text;
    }
    void OpenCheck() {
        host->Tap(Credit()->_activateCheckButton.get());
        host->StepSeconds(0.3f);
    }
    // Until the store has answered the last synchronisation (a server may take a moment to refuse).
    bool Answered() {
        // None stands for no answer yet, so both Success and Fail end the wait. The result is
        // false when neither came in time, and the tests assert it before they read any text.
        return host->StepUntil([&] { return Cloud().CloudInitState != CloudServiceInitState::None; }, 10);
    }
    void Picture(const std::string& name) {
        // A variable that is unset or empty writes nothing, so tests can call this freely in an
        // ordinary run.
        if (const char* dir = std::getenv("BV_SCREENSHOT_DIR"); dir && *dir)
            host->Screenshot(std::string(dir) + "/" + name + ".png");
    }
};

// A user settings file for one test, a cloud folder and a password file beside it.
struct Cloudy {
    // The folders are declared before the settings, so they are destroyed after them. In the tests
    // a Cloudy is also declared before its Game, which keeps both folders in place until the game
    // has ended.
    TempDir data, shared;
    std::unique_ptr<PlayerSettings> settings;
    // Only names the path and creates nothing. A test can leave it free for the game to create, or
    // put a plain file there to block it.
    std::string folder() const { return shared.path + "/saves"; }
    // Each test calls this once per Cloudy and before it builds the Game. The settings object is
    // held here so that it lasts as long as the game that depends on it.
    void Use(const std::string& json) { settings = std::make_unique<PlayerSettings>(json); }
    std::string PasswordFile() {
        const std::string p = shared.path + "/password";
        // The stream is a temporary, so it is closed at the end of this statement and the file is
        // complete before its path goes into the settings.
        std::ofstream(p) << "secret\n";
        return p;
    }
};
} // namespace

TEST(DesktopCloud, TheSettingsSayWhereProgressIsMirroredOrWhyNot) {
    enum class Setup { Folder, Nothing, FileInTheWay, ServerOffline, ServerIncomplete };
    const struct {
        const char* name;
        Setup setup;
        // The two flags are not opposites. Try Again is expected only where a new attempt could
        // turn out differently, as with a blocked folder or a silent server. With no cloud named,
        // or with incomplete settings, there is no connection and no button either.
        bool connected, retry;
    } cases[] = {
        {"a working folder", Setup::Folder, true, false},
        {"nothing named", Setup::Nothing, false, false},
        {"a file where the folder should be", Setup::FileInTheWay, false, true},
        {"a server that does not answer", Setup::ServerOffline, false, true},
        {"a server without a password file", Setup::ServerIncomplete, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Cloudy cloud;
        std::string server;
        switch (c.setup) {
        case Setup::Folder:
            // The JSON is pieced together without escaping, so the path must hold no quote or
            // backslash. A folder /tmp/x/saves gives {"cloud":{"folder":"/tmp/x/saves"}}.
            cloud.Use(R"({"cloud":{"folder":")" + cloud.folder() + R"("}})");
            break;
        case Setup::Nothing:
            cloud.Use("{}");
            break;
        case Setup::FileInTheWay:
            // A plain file takes the folder's path before the game starts, so the game cannot make
            // or open a folder there.
            std::ofstream(cloud.folder()) << "not a folder";
            cloud.Use(R"({"cloud":{"folder":")" + cloud.folder() + R"("}})");
            break;
        case Setup::ServerOffline:
            // Port 1 on loopback: nobody listens, the connection is refused at once.
            server = "127.0.0.1:1";
            cloud.Use(R"({"cloud":{"redis":{"address":")" + server +
                      R"(","playerId":"alice","passwordFile":")" + cloud.PasswordFile() + R"("}}})");
            break;
        case Setup::ServerIncomplete:
            server = "saves.example.org:6380";
            // The address and the player are both given and only the password file is left out, so
            // the section can still name the two while the popup gives the settings as the reason.
            cloud.Use(R"({"cloud":{"redis":{"address":")" + server + R"(","playerId":"alice"}}})");
            break;
        }
        Game game(cloud.data.path, "desktop");
        // Before the store has answered, the state would also differ from Success, and the cases
        // without a connection would pass without having tested anything.
        ASSERT_TRUE(game.Answered());
        Runtime& rt = game.rt();
        EXPECT_EQ(game.Cloud().CloudInitState == CloudServiceInitState::Success, c.connected);
        const std::string section = game.Section();
        game.OpenCheck();
        ASSERT_TRUE(game.Check()->isShown());
        const std::string detail = game.Detail();
        // Both texts keep two rules in each setup: they do not mention the phones' sign-in
        // service, and no brace is left over from a place that was not filled.
        for (const std::string& t : {section, detail}) {
            EXPECT_FALSE(Has(t, "Google")) << t;
            EXPECT_FALSE(Has(t, "{")) << "every place is filled: " << t;
        }
        EXPECT_EQ(game.RetryShown(), c.retry);
        // The label is checked in the cases with a hidden button too, since the text can be read
        // whether or not the button is active.
        EXPECT_EQ(game.RetryLabel(), Term(rt, "retryCloud_Desktop"));
        switch (c.setup) {
        case Setup::Folder:
            EXPECT_EQ(section, Term(rt, "activationCloudDescFolder_Desktop", {{"{folder}", cloud.folder()}}));
            // With a working folder there is no reason or instruction to add, so the popup repeats
            // the section word for word.
            EXPECT_EQ(detail, section);
            EXPECT_TRUE(Has(detail, cloud.folder()));
            break;
        case Setup::Nothing:
            EXPECT_EQ(section, Term(rt, "noCloudDesc_Desktop"));
            EXPECT_TRUE(Has(detail, section));
            // With nothing named, the popup adds to the section how to set a cloud up: both
            // settings keys and the file they belong in.
            EXPECT_TRUE(Has(detail, "/cloud/folder") && Has(detail, "/cloud/redis")) << detail;
            EXPECT_TRUE(Has(detail, "brimvale/settings.json")) << "names the user settings file: " << detail;
            break;
        case Setup::FileInTheWay:
            EXPECT_TRUE(Has(section, cloud.folder())) << section;
            EXPECT_TRUE(Has(detail, section));
            EXPECT_TRUE(Has(detail, Term(rt, "cloudReasonNotAFolder_Desktop"))) << detail;
            // The reason belongs in the popup only. The section names the folder and leaves the
            // explanation to the check.
            EXPECT_FALSE(Has(section, Term(rt, "cloudReasonNotAFolder_Desktop")))
                << "the section stays short";
            break;
        case Setup::ServerOffline:
            EXPECT_TRUE(Has(section, server) && Has(section, "alice")) << section;
            EXPECT_TRUE(Has(detail, Term(rt, "cloudReasonNoAnswer_Desktop"))) << detail;
            break;
        case Setup::ServerIncomplete:
            EXPECT_TRUE(Has(section, server) && Has(section, "alice")) << section;
            EXPECT_TRUE(Has(detail, Term(rt, "cloudReasonSettings_Desktop"))) << detail;
            EXPECT_TRUE(Has(detail, "/cloud/redis")) << "and how to set it up: " << detail;
            break;
        }
    }
}

TEST(DesktopCloud, PhonesKeepTheirTextsWithTheSameCloud) {
    for (const char* platform : {"android", "ios"}) {
        SCOPED_TRACE(platform);
        Cloudy cloud;
        cloud.Use(R"({"cloud":{"folder":")" + cloud.folder() + R"("}})");
        Game game(cloud.data.path, platform);
        ASSERT_TRUE(game.Answered());
        const bool ios = std::string(platform) == "ios";
        EXPECT_EQ(game.Section(), Term(game.rt(), ios ? "gameDataSyncDesc_iOS" : "gameDataSyncDesc_And"));
        // The check popup is opened on Android only. For iOS the test ends with the section text.
        if (ios) continue;
        game.OpenCheck();
        EXPECT_EQ(game.Detail(), Term(game.rt(), "activationCloudDesc_And"));
        EXPECT_EQ(game.RetryLabel(), GameUtil::GetTextValue(game.rt(), "signIn"));
    }
}

TEST(DesktopCloud, TryAgainSaysWhatHappenedAndConnectsOnceTheFolderIsThere) {
    Cloudy cloud;
    std::ofstream(cloud.folder()) << "not a folder";
    cloud.Use(R"({"cloud":{"folder":")" + cloud.folder() + R"("}})");
    Game game(cloud.data.path, "desktop");
    ASSERT_TRUE(game.Answered());
    Runtime& rt = game.rt();
    game.OpenCheck();
    ASSERT_TRUE(game.RetryShown());

    // Still in the way: told so, with the reason, and the button stays for the next try.
    game.Check()->OnPressedRetryButton();
    // The handler was called directly and no frame has run since, so the state in the middle of a
    // try can be seen: button hidden, text saying that it is trying. A tap would step frames and
    // could already show the outcome.
    EXPECT_FALSE(game.RetryShown()) << "one try at a time";
    EXPECT_TRUE(Has(game.Detail(), Term(rt, "retryingCloud_Desktop"))) << game.Detail();
    game.host->StepSeconds(0.3f);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the text begins with the failure line. The reason follows after the line break.
    EXPECT_EQ(game.Detail().rfind(Term(rt, "retryFailed_Desktop") + "\n", 0), 0u) << game.Detail();
    EXPECT_TRUE(Has(game.Detail(), Term(rt, "cloudReasonNotAFolder_Desktop")));
    EXPECT_TRUE(game.RetryShown());
    EXPECT_EQ(game.Cloud().CloudInitState, CloudServiceInitState::Fail);

    // The file moved out of the way: the next try connects and says so.
    std::filesystem::remove(cloud.folder());
    // This time the button is tapped, which also shows that it is wired to the handler called
    // directly above.
    game.host->Tap(game.Check()->_googleLoginButton.get());
    game.host->StepSeconds(0.3f);
    const std::string connected =
        Term(rt, "activationCloudDescFolder_Desktop", {{"{folder}", cloud.folder()}});
    EXPECT_EQ(game.Detail(), Term(rt, "retryConnected_Desktop") + "\n" + connected);
    EXPECT_FALSE(game.RetryShown()) << "nothing left to try";
    EXPECT_EQ(game.Cloud().CloudInitState, CloudServiceInitState::Success);
    // The section changes while the settings popup stays open. Nothing is closed or opened again
    // between the retry and this check.
    EXPECT_EQ(game.Section(), connected) << "the settings section follows";
    // And progress now reaches the folder.
    GameContext::Of(rt).store.SetCoin(321);
    // No frame is stepped after the coins are set, so the mirrored file has to be written within
    // that call. It also shows that the folder now exists where the plain file was.
    EXPECT_TRUE(std::filesystem::is_regular_file(cloud.folder() + "/UserInfo"));
}

TEST(DesktopCloud, ALongFolderPathLosesItsMiddleAndKeepsItsEnd) {
    Cloudy cloud;
    // This adds 93 characters to the shared folder's path: a slash, 60 letters and the 32
    // characters of the last two folders. That is meant to be more than the text has room for.
    const std::string deep =
        cloud.shared.path + "/" + std::string(60, 'a') + "/synced-by-my-file-tool/brimvale";
    cloud.Use(R"({"cloud":{"folder":")" + deep + R"("}})");
    Game game(cloud.data.path, "desktop");
    ASSERT_TRUE(game.Answered());
    const std::string section = game.Section();
    EXPECT_FALSE(Has(section, deep));
    EXPECT_TRUE(Has(section, "\u2026")) << section;
    EXPECT_TRUE(Has(section, "/brimvale")) << "the folder's own name stays: " << section;
    // The place stands on the last line of the section. Without a line break rfind gives npos,
    // adding one wraps round to 0, and the whole text is taken.
    const std::string shown = section.substr(section.rfind('\n') + 1);
    // The limit counts characters and not bytes: the ellipsis is one character but three bytes in
    // UTF-8. Equality also shows that the shortened path uses all the room it has.
    EXPECT_EQ(DecodeUtf8(shown).size(), DesktopCloudText::kMaxPlaceChars) << shown;
}

// Pictures of the new texts (folder mirrored, nowhere, a server out of reach, a folder after Try Again)
// in five languages at two sizes; with BV_SCREENSHOT_DIR set they are written for a person to look at.
TEST(DesktopCloud, PicturesInFiveLanguages) {
    // Starting this many games is worth it only for the pictures, so an ordinary run reports the
    // test as skipped.
    if (!std::getenv("BV_SCREENSHOT_DIR")) GTEST_SKIP() << "BV_SCREENSHOT_DIR not set";
    const struct {
        const char* tag;
        const char* lang;
    } langs[] = {{"en", "en-US"}, {"ar", "ar"}, {"ja", "ja"}, {"ru", "ru"}, {"de", "de"}};
    const struct { int w, h; } sizes[] = {{1080, 1920}, {720, 1280}};
    // Five languages, two sizes and three clouds make 30 games with two pictures each, 60 files in
    // all. The names carry the tag and size, as in settings_folder_en_1080x1920, so that none
    // overwrites another.
    for (const auto& l : langs)
        for (const auto& s : sizes) {
            const std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
            {
                // Each block has its own scope, so one game, its settings and its folders are gone
                // before the next cloud is set up.
                Cloudy cloud;
                const std::string folder =
                    cloud.shared.path + "/Sync/a-long-folder-name-from-a-sync-tool/brimvale";
                cloud.Use(R"({"cloud":{"folder":")" + folder + R"("}})");
                Game game(cloud.data.path, "desktop", l.lang, s.w, s.h);
                ASSERT_TRUE(game.Answered());
                game.Picture(std::string("settings_folder_") + l.tag + "_" + size);
                game.OpenCheck();
                game.Picture(std::string("check_folder_") + l.tag + "_" + size);
            }
            {
                Cloudy cloud;
                cloud.Use("{}");
                Game game(cloud.data.path, "desktop", l.lang, s.w, s.h);
                ASSERT_TRUE(game.Answered());
                game.Picture(std::string("settings_nowhere_") + l.tag + "_" + size);
                game.OpenCheck();
                game.Picture(std::string("check_nowhere_") + l.tag + "_" + size);
            }
            {
                Cloudy cloud;
                cloud.Use(
                    R"({"cloud":{"redis":{"address":"127.0.0.1:1","playerId":"alice","passwordFile":")" +
                    cloud.PasswordFile() + R"("}}})");
                Game game(cloud.data.path, "desktop", l.lang, s.w, s.h);
                ASSERT_TRUE(game.Answered());
                game.Picture(std::string("settings_server_unreachable_") + l.tag + "_" + size);
                game.OpenCheck();
                game.host->Tap(game.Check()->_googleLoginButton.get());
                // The button is hidden while the try runs and comes back when it fails. Waiting
                // for it puts the outcome in the picture and not the text of a try still running.
                game.host->StepUntil([&] { return game.RetryShown(); }, 10);
                game.host->StepSeconds(0.2f);
                game.Picture(std::string("check_server_unreachable_retried_") + l.tag + "_" + size);
            }
        }
}
