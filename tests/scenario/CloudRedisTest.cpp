// The player's cloud on a real redis-server, plain and over TLS: each player reaches only their own
// keys and notifications, two installations exchange progress, and a server that goes away mid-game
// costs nothing but the wait.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

#include "RedisServer.h"
#include "Scenario.h"
#include "cloud/CloudServiceManager.h"
#include "gameui/GameContext.h"
#include "gameui/PopupManager.h"
#include "platform/core/CompletionQueue.h"
#include "platform/core/Runtime.h"
#include "platform/services/CloudBackends.h"
#include "platform/services/FolderCloudStore.h"
#include "platform/services/RedisCloudStore.h"
#include "platform/storage/Settings.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "playerdata/records/RecordJson.h"

namespace {
// Polls `done` (draining `queue` when given) with short real pauses: the server is a real process.
template <class F> bool WaitReal(F done, CompletionQueue* queue = nullptr, int maxMs = 10000) {
    // The budget counts only the pauses: 10000 allows up to 5000 rounds of 2 ms. Time spent in
    // `done`, such as a stepped frame, comes on top, so the real wait can be longer.
    for (int waited = 0; waited < maxMs; waited += 2) {
        // Drained before the test of the condition, so what a callback has just recorded counts in
        // the same round.
        if (queue) queue->Drain();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// The whole game on its own data folder with the cloud of the settings, at the stage select.
struct Install {
    std::unique_ptr<HeadlessHost> host;
    // The player's settings are not passed in: the tests create their PlayerSettings first, and
    // settingsCloud makes the host take its cloud from them.
    explicit Install(const std::string& dataDir) {
        HostOptions o = PhoneOptions("en-US", dataDir);
        o.settingsCloud = true;
        host = std::make_unique<HeadlessHost>(o, BootGame);
        EXPECT_TRUE(host->StepUntil([&] { return Screen() == "SelectStage"; }, 10));
        // Any verdict ends the wait, Success or Fail, because some tests start with a cloud that
        // cannot sign in. The verdict may depend on a real server, so the frames are stepped with
        // real pauses between them.
        EXPECT_TRUE(
            StepUntilReal([&] { return CloudManager().CloudInitState != CloudServiceInitState::None; }));
        host->StepSeconds(0.3f);
    }
    Runtime& rt() { return host->runtime(); }
    const std::string& Screen() { return rt().screens.currentScreen(); }
    GameContext& Game() { return GameContext::Of(rt()); }
    PlayerPrefsManager& Store() { return Game().store; }
    CloudServiceManager& CloudManager() { return Game().Get<CloudServiceManager>(); }
    // The cast to a reference throws std::bad_cast when the settings gave another kind of store,
    // so call it only where a Redis cloud is configured.
    RedisCloudStore& Cloud() {
        return dynamic_cast<RedisCloudStore&>(rt().services.Get<CloudKeyValueStore>());
    }
    // Searches the whole stack, so the question is found even when another popup lies over it.
    bool Asked() {
        const auto& s = Game().popups.popupStack();
        return std::find(s.begin(), s.end(), PopupType::AskCloudSyncPopup) != s.end();
    }
    // Steps one frame before each check and pauses after a failed one. Host::StepUntil alone would
    // run through its frames without leaving the server process that real time.
    template <class F> bool StepUntilReal(F done) {
        return WaitReal([&] {
            host->Step();
            return done();
        });
    }
};

// Asks the server directly over a fresh connection on the default account, so the answer does not
// depend on the store under test. A failed sign-in, a missing key and a reply that is no string
// all give "", which lets callers poll for a text but not tell these cases apart.
std::string ServerValue(const RedisServer& server, const std::string& key) {
    RedisConnection admin;
    std::string error;
    if (!server.SignIn(admin, "default")) return "";
    auto r = admin.Command({"GET", key}, error);
    return r && r->type == RedisReply::Type::String ? r->str : "";
}

// The game's cloud for one player's settings, with what it reported and logged.
struct PlayerCloud {
    std::shared_ptr<CompletionQueue> queue = std::make_shared<CompletionQueue>();
    std::mutex mutex; // the log is written from the store's worker
    std::vector<std::string> lines;
    // Empty until the first report; a later report replaces the earlier one.
    std::optional<std::pair<bool, std::string>> signIn;
    // Grows over all events in the order they arrive, repeats included, so a test can compare the
    // full history.
    std::vector<std::string> heard;
    // Declared last so that it is destroyed first: its callbacks use the mutex, the log and the
    // lists above, which must outlive it.
    std::unique_ptr<CloudKeyValueStore> store;

    PlayerCloud(const std::string& settings, const std::string& dataDir) {
        // Goes through MakeCloudStore so that the settings text alone decides the kind of store.
        // The callbacks capture `this`, so the object has to stay where it was built.
        store = MakeCloudStore(Settings::FromJson(nlohmann::json::parse(settings)), dataDir, queue,
                               [this](std::string_view l) {
                                   // The lock pairs with the one in Logged(), which reads the
                                   // lines on the test's thread. The view is copied into a string,
                                   // since it is only borrowed for the call.
                                   std::lock_guard lock(mutex);
                                   lines.emplace_back(l);
                               });
        CloudEvents e;
        e.userChanged = [this](bool ok, const std::string& error) { signIn.emplace(ok, error); };
        e.dataChanged = [this](CloudChangeReason, const std::vector<std::string>& keys) {
            heard.insert(heard.end(), keys.begin(), keys.end());
        };
        // Subscribing does not start the exchange here: each test calls Synchronise() itself,
        // which leaves room to queue a write before it.
        store->Subscribe(e);
    }
    bool Logged(const std::string& part) {
        std::lock_guard lock(mutex);
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    // Passes the queue along, so the sign-in and change callbacks are delivered while waiting; a
    // plain WaitReal would leave them undelivered.
    template <class F> bool Wait(F done) { return WaitReal(done, queue.get()); }
};
} // namespace

// The parameter goes to RedisServer: true runs the same test over TLS, false over a plain
// connection.
class CloudRedis : public ::testing::TestWithParam<bool> {};
INSTANTIATE_TEST_SUITE_P(Transport, CloudRedis, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Tls" : "Plain"; });

// The game's cloud made from a player's settings, on the server's account per player (the README's): it
// reads, writes and hears that player's keys; aimed at another player's, the server refuses it and the
// store says so, reading and changing nothing.
TEST_P(CloudRedis, APlayerReachesOnlyTheirOwnKeysAndChannels) {
    RedisServer server(GetParam());
    TempDir data;
    // Writes as the default account, which may touch both players' keys. It returns nothing
    // because ASSERT_TRUE can only be used in a function returning void.
    auto set = [&](const std::string& key, const std::string& value) {
        RedisConnection admin;
        std::string error;
        ASSERT_TRUE(server.SignIn(admin, "default"));
        auto r = admin.Command({"SET", key, value}, error);
        ASSERT_TRUE(r && !r->IsError()) << error;
    };
    set("player:alice:Collection", "alice's collection");
    set("player:bob:UserInfo", "bob's progress");
    set("player:bob:Collection", "bob's collection");

    // Alice's own settings: her keys and notifications, as the server's account allows them.
    {
        PlayerCloud alice(server.Settings("alice"), data.path);
        // Without this, settings that led to some other store would let the checks below run
        // against the wrong thing.
        ASSERT_NE(dynamic_cast<RedisCloudStore*>(alice.store.get()), nullptr);
        alice.store->Synchronise();
        // Both are needed: the sign-in report alone does not show that the first read has
        // delivered the Collection already on the server.
        ASSERT_TRUE(alice.Wait([&] { return alice.signIn && !alice.heard.empty(); }))
            << (alice.signIn ? alice.signIn->second : "no sign-in reported");
        EXPECT_TRUE(alice.signIn->first) << alice.signIn->second;
        EXPECT_EQ(alice.store->ActiveUser().accountStatus, CloudAccountStatus::Available);
        EXPECT_EQ(alice.store->GetString("Collection"), "alice's collection");
        EXPECT_EQ(alice.store->GetString("UserInfo"), std::nullopt) << "Bob's progress is not hers";

        // The write reaches the server some time after SetString, so the server's own value is
        // polled before going on.
        alice.store->SetString("UserInfo", "alice's progress");
        ASSERT_TRUE(
            WaitReal([&] { return ServerValue(server, "player:alice:UserInfo") == "alice's progress"; }));
        // Bob's change goes first: once Alice hears her own key's, she would have heard his.
        set("player:bob:UserMiscInfo", "bob's settings");
        set("player:alice:UserMiscInfo", "alice's settings");
        // Two is the exact count: Collection from the first read and UserMiscInfo from the change
        // just made. An echo of her own UserInfo or any key of Bob's would make it three or put a
        // wrong name in the list.
        ASSERT_TRUE(alice.Wait([&] { return alice.heard.size() == 2; }));
        EXPECT_EQ(alice.heard, (std::vector<std::string>{"Collection", "UserMiscInfo"}));
        EXPECT_EQ(alice.store->GetString("UserMiscInfo"), "alice's settings");
        EXPECT_FALSE(alice.Logged("REFUSED"));
    }

    // The same client aimed past Alice's own: refused by the server, reported, and nothing of anyone's
    // changes.
    std::string asBob = server.Settings("bob");
    const std::string bobsFile = server.PasswordFile("bob");
    asBob.replace(asBob.find(bobsFile), bobsFile.size(), server.PasswordFile("alice"));
    const struct {
        const char* what;
        std::string settings;
        std::vector<std::string> rights, ownRights; // set on Alice's account first, and put back after
        bool signsIn;
        const char* refusal; // at the start of the reported sign-in error, or logged when it signs in
    } cases[] = {
        {"Bob's id with Alice's password", asBob, {}, {}, false, "sign-in refused: WRONGPASS"},
        // With rights to Bob's keys, Alice's cloud still goes only for her own.
        {"an account with another player's keys",
         server.Settings("alice"),
         {"resetkeys", "~player:bob:*"},
         {"resetkeys", "~player:alice:*"},
         true,
         "CLOUD SERVER REFUSED A WRITE: NOPERM"},
        {"an account with another player's notifications",
         server.Settings("alice"),
         {"resetchannels", "&__keyspace@0__:player:bob:*"},
         {"resetchannels", "&__keyspace@0__:player:alice:*"},
         false,
         "subscription refused: NOPERM"},
    };
    // Takes the change by value because the command's head is put in front of it: {"resetkeys",
    // "~player:bob:*"} is sent as ACL SETUSER alice resetkeys ~player:bob:*. The reset comes first
    // since Redis adds patterns to those already granted, and Alice would otherwise keep her own
    // keys too. An empty change leaves the account alone.
    auto setRights = [&](std::vector<std::string> change) {
        if (change.empty()) return;
        RedisConnection admin;
        std::string error;
        ASSERT_TRUE(server.SignIn(admin, "default"));
        change.insert(change.begin(), {"ACL", "SETUSER", "alice"});
        auto r = admin.Command(change, error);
        ASSERT_TRUE(r && !r->IsError()) << error << (r ? r->str : "");
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The rights must be in place before the cloud connects, as the subscription is checked
        // when it is made.
        setRights(c.rights);
        {
            PlayerCloud cloud(c.settings, data.path);
            // Queued before the sign-in, so a client that got through would leave "overwritten" on
            // the server, where the checks after the block would find it.
            cloud.store->SetString("UserInfo", "overwritten");
            cloud.store->Synchronise();
            // A refused sign-in carries its reason in the report, but a refused write shows up
            // only in the log and after the sign-in, so that case waits for the log line as well.
            ASSERT_TRUE(cloud.Wait([&] { return cloud.signIn && (!c.signsIn || cloud.Logged(c.refusal)); }))
                << (cloud.signIn ? cloud.signIn->second : "no sign-in reported");
            EXPECT_EQ(cloud.signIn->first, c.signsIn) << cloud.signIn->second;
            if (!c.signsIn) {
                // rfind with position 0 matches only at the start of the text, so this tells
                // whether the error begins with the expected refusal.
                EXPECT_EQ(cloud.signIn->second.rfind(c.refusal, 0), 0u) << cloud.signIn->second;
                EXPECT_NE(cloud.store->ActiveUser().accountStatus, CloudAccountStatus::Available);
            } else {
                EXPECT_EQ(cloud.store->ActiveUser().accountStatus, CloudAccountStatus::Available)
                    << "a refused write does not end the session";
            }
            EXPECT_EQ(cloud.store->GetString("Collection"), std::nullopt) << "nobody's collection was read";
            EXPECT_TRUE(cloud.heard.empty());
        }
        // Checked once the block has destroyed the cloud and before Alice's own rights return, so
        // this client is gone by the time her account could write "overwritten" to her key.
        EXPECT_EQ(ServerValue(server, "player:alice:UserInfo"), "alice's progress");
        EXPECT_EQ(ServerValue(server, "player:bob:UserInfo"), "bob's progress");
        setRights(c.ownRights);
    }
}

TEST_P(CloudRedis, AliceHearsNoneOfBobsWritesAndNotHerOwn) {
    RedisServer server(GetParam());
    auto queue = std::make_shared<CompletionQueue>();
    RedisCloudConfig config{server.Endpoint(), "alice", "alice-secret"};
    // Built directly from a config, without the settings and without a log, since only the
    // notifications matter here.
    RedisCloudStore alice(config, queue, nullptr);
    std::vector<std::pair<std::string, std::string>> heard;
    bool signedIn = false;
    CloudEvents e;
    e.userChanged = [&](bool ok, const std::string&) { signedIn = ok; };
    e.dataChanged = [&](CloudChangeReason, const std::vector<std::string>& keys) {
        // Records the value along with the key, read at the moment of the event, so the final
        // comparison also shows whose write was heard.
        for (const auto& k : keys)
            heard.emplace_back(k, *alice.GetString(k));
    };
    alice.Subscribe(e);
    alice.Synchronise();
    ASSERT_TRUE(WaitReal([&] { return signedIn; }, queue.get()));
    EXPECT_EQ(alice.ActiveUser().accountStatus, CloudAccountStatus::Available);

    // Her own write, whose notification must not come back to her as a change.
    alice.SetString("Collection", "mine");
    RedisConnection bob;
    ASSERT_TRUE(server.SignIn(bob, "bob"));
    // Even numbers go to Bob's Collection and odd ones to his UserInfo, 500 writes each. The names
    // after the player's prefix are the ones Alice uses, so a store that mixed up prefixes would
    // report them as hers.
    for (int i = 0; i < 1000; ++i) {
        std::string error;
        auto r = bob.Command(
            {"SET", i % 2 ? "player:bob:UserInfo" : "player:bob:Collection", std::to_string(i)}, error);
        ASSERT_TRUE(r && !r->IsError()) << error;
    }
    // Alice's other device writes last; once she hears it, everything before it has been delivered.
    RedisConnection aliceElsewhere;
    ASSERT_TRUE(server.SignIn(aliceElsewhere, "alice"));
    std::string error;
    // Her own write must be on the server before the other device writes. Its echo, if there were
    // one, would then come before "from elsewhere" and be caught by the comparison.
    ASSERT_TRUE(WaitReal([&] { return ServerValue(server, "player:alice:Collection") == "mine"; }));
    ASSERT_TRUE(aliceElsewhere.Command({"SET", "player:alice:UserInfo", "from elsewhere"}, error));
    ASSERT_TRUE(WaitReal([&] { return !heard.empty(); }, queue.get()));
    // The whole list is compared, so one extra entry from Bob or from her own write fails the
    // test.
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, std::string>>{{"UserInfo", "from elsewhere"}}));
}

TEST_P(CloudRedis, TwoInstallationsOfOnePlayerExchangeProgress) {
    RedisServer server(GetParam());
    PlayerSettings settings(server.Settings("alice"));
    TempDir first, second;
    {
        Install a(first.path);
        ASSERT_EQ(a.CloudManager().CloudInitState, CloudServiceInitState::Success);
        a.Store().SetLastStageLevel(3, 5);
        // The first installation is destroyed at the end of this block, so its record has to be on
        // the server by then. Comparing the full JSON rules out an earlier save that lacks level
        // (3, 5).
        ASSERT_TRUE(WaitReal([&] {
            return ServerValue(server, "player:alice:UserInfo") ==
                   RecordJson::UserInfoDicToJson(a.Store().GetUserInfoDic());
        }));
    }
    // Starts on a data folder of its own, so the progress can reach it only through the server.
    Install b(second.path);
    ASSERT_TRUE(b.StepUntilReal([&] { return b.Asked(); }));
    b.host->Tap(b.rt().FindObject("YesButton"));
    ASSERT_TRUE(b.host->StepUntil([&] { return b.Screen() == "SelectStage"; }, 10));
    EXPECT_EQ(b.Store().GetLastStageLevel(), (StageLevel{3, 5}));
}

TEST_P(CloudRedis, AServerLostMidGameCostsNothing) {
    RedisServer server(GetParam());
    PlayerSettings settings(server.Settings("alice"));
    TempDir data;
    Install a(data.path);
    ASSERT_EQ(a.CloudManager().CloudInitState, CloudServiceInitState::Success);
    server.Stop();
    // The loss is noticed through the connection and not by the call that stopped the server,
    // hence the wait by frames.
    ASSERT_TRUE(a.StepUntilReal([&] { return !a.Cloud().online(); }));
    // Local saves go on while the server is away.
    EXPECT_TRUE(a.Store().SetCoin(321));
    // Lets the game run on for a second without a server before the saved coins are read again.
    a.host->StepSeconds(1);
    EXPECT_EQ(a.Store().GetCoin(), 321);
    server.Start();
    // The game is not restarted: the same store has to find its way back to the server by itself.
    ASSERT_TRUE(a.StepUntilReal([&] { return a.Cloud().online(); }));
    EXPECT_TRUE(a.Store().SetLastStageLevel(2, 7));
    // The server came back empty; the next save carries every language's record.
    const std::string local = RecordJson::UserInfoDicToJson(a.Store().GetUserInfoDic());
    // Equality with the local JSON shows that the full record was sent, not just the level that
    // changed.
    ASSERT_TRUE(a.StepUntilReal([&] { return ServerValue(server, "player:alice:UserInfo") == local; }));
    EXPECT_EQ(RecordJson::UserInfoDicFromJson(local)->size(), kContentLanguages.size());
    EXPECT_EQ(a.CloudManager().CloudInitState, CloudServiceInitState::Success);
}

TEST(CloudSettings, TheSettingsChooseTheCloud) {
    TempDir data, folder;
    const struct {
        std::string settings;
        bool redis, folder;
        // The folder cloud is Available at once, while a Redis cloud stays at CouldNotDetermine
        // until it has tried to sign in. With a player id that is not allowed the Redis store is
        // still made, but it reports NoAccount.
        CloudAccountStatus status; // before any synchronisation
    } cases[] = {
        {"{}", false, false, CloudAccountStatus::NoAccount},
        {R"({"cloud":{"folder":")" + folder.path + R"("}})", false, true, CloudAccountStatus::Available},
        {R"({"cloud":{"redis":{"address":"127.0.0.1:1","playerId":"alice","passwordFile":"/nonexistent"}}})",
         false, false, CloudAccountStatus::NoAccount},
        {R"({"cloud":{"redis":{"address":"127.0.0.1:notaport","playerId":"alice","passwordFile":")" +
             data.path + R"(/pw"}}})",
         false, false, CloudAccountStatus::NoAccount},
        {R"({"cloud":{"redis":{"address":"127.0.0.1:1","playerId":"alice","passwordFile":")" + data.path +
             R"(/pw"}}})",
         true, false, CloudAccountStatus::CouldNotDetermine},
        {R"({"cloud":{"redis":{"address":"127.0.0.1:1","playerId":"Alice*","passwordFile":")" + data.path +
             R"(/pw"}}})",
         true, false, CloudAccountStatus::NoAccount},
        // A password file is read under a cap, and only when it is a regular file.
        {R"({"cloud":{"redis":{"address":"127.0.0.1:1","playerId":"alice","passwordFile":")" + data.path +
             R"(/huge"}}})",
         false, false, CloudAccountStatus::NoAccount},
        {R"({"cloud":{"redis":{"address":"127.0.0.1:1","playerId":"alice","passwordFile":"/dev/zero"}}})",
         false, false, CloudAccountStatus::NoAccount},
    };
    // The table above only names these paths. The files have to exist before the loop, because
    // MakeCloudStore decides by the password file whether there is a Redis cloud at all.
    std::ofstream(data.path + "/pw") << "a-secret-nobody-logs\n";
    // 5000 bytes is over the cap on password files, so this case ends without a Redis cloud.
    std::ofstream(data.path + "/huge") << std::string(5000, 'p');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        std::vector<std::string> lines;
        auto store = MakeCloudStore(Settings::FromJson(nlohmann::json::parse(c.settings)), data.path,
                                    std::make_shared<CompletionQueue>(),
                                    [&](std::string_view l) { lines.emplace_back(l); });
        // When both flags are false, neither kind of cloud was made and the store is one that
        // reports NoAccount.
        EXPECT_EQ(dynamic_cast<RedisCloudStore*>(store.get()) != nullptr, c.redis);
        EXPECT_EQ(dynamic_cast<FolderCloudStore*>(store.get()) != nullptr, c.folder);
        EXPECT_EQ(store->ActiveUser().accountStatus, c.status);
        // Holds in every case, including those where the settings are turned down after naming the
        // password file.
        for (const auto& l : lines)
            EXPECT_EQ(l.find("a-secret-nobody-logs"), std::string::npos) << l;
    }
}

TEST(CloudSettings, PlayerIdsAreOfASmallAlphabet) {
    // The id becomes part of key names such as player:alice:UserInfo and of patterns such as
    // ~player:alice:*. A colon would blur where the id ends, and a star would match other players'
    // keys.
    const struct {
        const char* id;
        bool ok;
    } cases[] = {{"alice", true}, {"bob_2-x", true}, {"", false},    {"Alice", false},
                 {"a:b", false},  {"a*", false},     {"a b", false}, {"ä", false}};
    for (const auto& c : cases)
        EXPECT_EQ(RedisCloudStore::IsValidPlayerId(c.id), c.ok) << c.id;
    // Each letter is allowed, so only the length of 65 can be what is refused.
    EXPECT_FALSE(RedisCloudStore::IsValidPlayerId(std::string(65, 'a')));
}

TEST(CloudSettings, WithNothingConfiguredTheGamePlaysOnLocalData) {
    PlayerSettings settings("{}");
    TempDir data;
    Install a(data.path);
    EXPECT_EQ(a.rt().services.Get<CloudKeyValueStore>().ActiveUser().accountStatus,
              CloudAccountStatus::NoAccount);
    // Having no account counts as Fail, not None, which is why Install does not wait in vain here.
    EXPECT_EQ(a.CloudManager().CloudInitState, CloudServiceInitState::Fail);
    // The same flag that a refused sign-in sets; a server out of reach leaves it at 0.
    EXPECT_EQ(a.Store().Prefs().GetInt("GooglePlayFailLogin"), 1);
    EXPECT_TRUE(a.Store().SetCoin(12));
    EXPECT_EQ(a.Store().GetCoin(), 12);
}

TEST(CloudSignIn, OnlyARefusedSignInKeepsTheCloudOffAtTheNextStart) {
    const struct {
        const char* name;
        bool serverAtFirstStart;    // else nobody listens on the port: the connection is refused
        bool wrongPassword;         // the server says no to the credentials
        int flag;                   // "GooglePlayFailLogin" after the first start
        CloudServiceInitState next; // the start after it, with the server up
    } cases[] = {
        {"server out of reach", false, false, 0, CloudServiceInitState::Success},
        {"credentials refused", true, true, 1, CloudServiceInitState::Fail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RedisServer server(false);
        std::string settings = server.Settings("alice");
        if (c.wrongPassword) {
            // Only the path of the password file changes; the id stays Alice's, so the server is
            // reached and refuses the credentials.
            const std::string mine = server.PasswordFile("alice"), other = server.PasswordFile("bob");
            settings.replace(settings.find(mine), mine.size(), other);
        }
        PlayerSettings file(settings);
        TempDir data;
        // Stopped only after the settings were taken from it. The same settings serve the second
        // start, so the server has to come back at the same address.
        if (!c.serverAtFirstStart) server.Stop();
        {
            Install a(data.path);
            EXPECT_EQ(a.CloudManager().CloudInitState, CloudServiceInitState::Fail);
            EXPECT_EQ(a.Store().Prefs().GetInt("GooglePlayFailLogin"), c.flag);
        }
        if (!c.serverAtFirstStart) server.Start();
        // Uses the same data folder on purpose: the flag saved by the first start is what decides
        // whether this one tries the cloud.
        Install b(data.path);
        if (c.next == CloudServiceInitState::Success) {
            ASSERT_TRUE(b.StepUntilReal(
                [&] { return b.CloudManager().CloudInitState == CloudServiceInitState::Success; }));
        }
        // Some more frames, so that a state that changed late would still be seen by the check
        // below.
        b.host->StepSeconds(0.3f);
        EXPECT_EQ(b.CloudManager().CloudInitState, c.next);
        EXPECT_EQ(b.Store().Prefs().GetInt("GooglePlayFailLogin"), c.flag == 0 ? 0 : 1);
    }
}

// A failed sign-in names what stood in the way, as the desktop's cloud check tells the player: nobody
// listening, the credentials refused, a certificate the game does not trust, a name that does not resolve.
TEST(CloudSignIn, AFailedSignInSaysWhatStoodInTheWay) {
    RedisServer plain(false), tls(true);
    TempDir data;
    std::string wrongPassword = plain.Settings("alice");
    // Swaps in Bob's password file, so the server answers and only the credentials are wrong.
    wrongPassword.replace(wrongPassword.find(plain.PasswordFile("alice")), plain.PasswordFile("alice").size(),
                          plain.PasswordFile("bob"));
    std::string untrusted = tls.Settings("alice");
    // Only the path of the CA file is taken out. Address, player and password stay good, which
    // leaves the trust in the certificate as the one thing that can fail.
    untrusted.replace(untrusted.find(tls.CaFile()), tls.CaFile().size(), "");
    const std::string pw = plain.PasswordFile("alice");
    // Each case breaks a single step of connecting and keeps the rest valid. The name
    // saves.invalid cannot resolve, as the .invalid domain is reserved for that.
    const struct {
        const char* name;
        std::string settings;
        CloudProblem problem;
    } cases[] = {
        {"nobody listens",
         R"({"cloud":{"redis":{"address":"127.0.0.1:1","playerId":"alice","passwordFile":")" + pw + R"("}}})",
         CloudProblem::NoAnswer},
        {"the password is another player's", wrongPassword, CloudProblem::SignInRefused},
        {"the certificate is not trusted", untrusted, CloudProblem::SecureConnection},
        {"the name does not resolve",
         R"({"cloud":{"redis":{"address":"saves.invalid:6379","playerId":"alice","passwordFile":")" + pw +
             R"("}}})",
         CloudProblem::HostUnknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerCloud cloud(c.settings, data.path);
        // Where the cloud is comes from the settings, so it is known before any attempt to
        // connect.
        EXPECT_EQ(cloud.store->Place().kind, CloudPlace::Kind::Server);
        cloud.store->Synchronise();
        // Waits for a report of either kind, so an unexpected success fails at the next check
        // instead of timing out.
        ASSERT_TRUE(cloud.Wait([&] { return cloud.signIn.has_value(); }));
        EXPECT_FALSE(cloud.signIn->first);
        EXPECT_EQ(cloud.store->ActiveUser().problem, c.problem) << cloud.signIn->second;
    }
    // And once it works, nothing stands in the way.
    PlayerCloud ok(plain.Settings("alice"), data.path);
    // The place gives the address and the player without the password, in the form host:port.
    EXPECT_EQ(ok.store->Place().where, "127.0.0.1:" + std::to_string(plain.port));
    EXPECT_EQ(ok.store->Place().player, "alice");
    ok.store->Synchronise();
    ASSERT_TRUE(ok.Wait([&] { return ok.signIn.has_value(); }));
    EXPECT_TRUE(ok.signIn->first);
    EXPECT_EQ(ok.store->ActiveUser().problem, CloudProblem::None);
}
