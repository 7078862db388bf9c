/*
 * Runs complete catalogue loads through a real HTTP client, a real video player and a loopback
 * nginx, then checks the models, the files in the data folder and the log. One server and one set
 * of generated media serve the whole suite, while the runtime and the services belong to a single
 * test. A test writes a list and app folders under the server root, steps the load routine frame
 * by frame, and reads the results off the manager. Several table-driven tests call SetUp again for
 * each row, so that no row sees the tree, manager or data folder of the row before.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "CrossCatalogue.h"
#include "LogCapture.h"
#include "crosspromotion/CrossIntersitial.h"
#include "crosspromotion/CrossVideo.h"
#include "crosspromotion/NewCrossPromotionManager.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/render/PixmanRenderer.h"
#include "platform/services/CurlHttpClient.h"
#include "platform/services/FfmpegVideoPlayer.h"
#include "platform/ui/Canvas.h"

// The whole load against a real HTTPS catalogue on loopback; each test writes the tree it needs.
using namespace NewCrossPromotion;

namespace {

// Base folder of the tests that leave the system language alone. It ends with a slash because
// PutList appends "app_list/..." to it directly.
constexpr const char* kUs = "/default/new-kvcrosspromotion-us/";

// Holds what is slow to make: the server and the encoded media. folder is declared first because
// members are initialised in declaration order and nginx builds its root from it.
struct Shared {
    std::string folder = [] {
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer and not
        // a literal.
        std::string t = "/tmp/brimvale-cross-XXXXXX";
        return std::string(mkdtemp(t.data()));
    }();
    loopback::Nginx nginx{folder + "/srv"};
    std::string png, mp4a, mp4b;
    Shared() {
        png = catalogue::Png(folder, 64, 48, 0xFF3A7BD5, 0xFF00D2FF);
        // The two clips share size and length but differ in pattern, so comparing bytes tells
        // which of them ended up in the data folder.
        mp4a = catalogue::Mp4(folder, "testsrc", 96, 64, 1);
        mp4b = catalogue::Mp4(folder, "smptebars", 96, 64, 1);
    }
    ~Shared() {
        // The error_code overload reports a failed removal through ec instead of throwing out of a
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

class CrossLoad : public ::testing::Test {
public:
    static void SetUpTestSuite() { shared_ = new Shared(); }
    static void TearDownTestSuite() {
        delete shared_;
        shared_ = nullptr;
    }
    // gtest calls this before each test, and table rows call it again, so it has to undo whatever
    // an earlier call left behind. The data path and the services are in place before the manager
    // component is added.
    void SetUp() override {
        // Each case starts with a manager of its own and an empty tree.
        if (auto* old = rt_.FindComponent<NewCrossPromotionManager>()) {
            rt_.Destroy(old->object());
            rt_.Frame(1.f / 60.f);
        }
        std::error_code ec;
        std::filesystem::remove_all(shared_->nginx.root, ec);
        std::filesystem::create_directories(shared_->nginx.root);
        // The counter is static and only rises, so a data folder is not reused within a run.
        // gtest's own SetUp call takes a number too: a test with three rows that each call SetUp
        // uses four folders.
        data_ = shared_->folder + "/data-" + std::to_string(++counter_);
        std::filesystem::create_directories(data_);
        rt_.device.persistentDataPath = data_;
        rt_.device.productName = "Brimvale";
        rt_.services.Provide<Settings>(settings_);
        rt_.services.Provide<HttpClient>(http_);
        rt_.services.Provide<VideoPlayers>(players_);
        manager_ = rt_.CreateObject("NewCrossPromotionManager")->AddComponent<NewCrossPromotionManager>();
        Log::SetEnabled(true);
    }
    const loopback::Nginx& srv() const { return shared_->nginx; }

    // Puts a complete app of `kind` in the folder at `base`.
    void PutApp(const std::string& base, const std::string& kind, const std::string& app,
                catalogue::App a = {}) {
        bool video = kind == "video" || kind == "banner_video";
        // Empty content stands for "use a good file of this kind", so a case that wants broken
        // content must supply at least one byte.
        if (a.content.empty()) a.content = video ? shared_->mp4a : shared_->png;
        catalogue::PutApp(srv(), base, kind, app, a, video ? "content.mp4" : "content.png");
    }
    // A line "-kind" opens a section and the lines below it name its apps. The text should not end
    // with a line feed, since that would add an empty name. The Brimvale folder matches the
    // product name set in SetUp.
    void PutList(const std::string& base, const std::string& text) const {
        srv().Put(base + "app_list/Brimvale/promote_list.txt", text);
    }

    NewCrossPromotionManager* Manager() { return manager_; }
    // Runs one load to its end (or until it stops): frames, each after the workers went idle.
    void Load(NewCrossPromotionManager* m) {
        RoutineHandle h = m->StartRoutine(m->InitNewCrossPromotionManager(false, false, false));
        // Waiting for the workers before each frame keeps the result independent of machine speed.
        // The cap of 400 frames, about 6.7 seconds of game time, turns a load that hangs into a
        // failure instead of an endless test.
        for (int i = 0; i < 400 && !h.IsDone(); ++i) {
            rt_.work.WaitIdle();
            rt_.Frame(1.f / 60.f);
        }
        // A failed ASSERT returns from this helper only; the calling test carries on with its own
        // checks.
        ASSERT_TRUE(h.IsDone()) << "the load did not end";
    }

    static Shared* shared_;
    static int counter_;
    // Declared ahead of http_ and players_, which borrow its work queue, so it is destroyed after
    // them.
    Runtime rt_;
    // Reads shared_ while the fixture is being constructed, which works because SetUpTestSuite has
    // already run by then.
    Settings settings_ = catalogue::EndpointsAt(shared_->nginx);
    CurlHttpClient http_{rt_.work, shared_->nginx.caFile};
    PixmanRenderer renderer_{64, 64, 1};
    FfmpegVideoPlayers players_{renderer_, rt_.work};
    std::string data_;
    NewCrossPromotionManager* manager_ = nullptr;
    LogCapture log_;
};
Shared* CrossLoad::shared_ = nullptr;
int CrossLoad::counter_ = 0;

} // namespace

TEST_F(CrossLoad, FullLoadFillsEveryKindAndSkipsOwnName) {
    // The inter section names the product itself before Word Garden. Brimvale has no app folder on
    // the server, so the load must drop the name and not try to fetch it.
    PutList(kUs, "-video\nWord Garden\n-inter\nBrimvale\nWord Garden\n-banner_video\nWord Garden");
    for (const char* kind : {"video", "inter", "banner_video"})
        PutApp(kUs, kind, "Word Garden");
    auto* m = Manager();
    Load(m);
    EXPECT_TRUE(m->IsDownDone());
    EXPECT_EQ(m->crossAppDic().at(CrossPromoType::inter), std::vector<std::string>{"Word Garden"});
    ASSERT_TRUE(m->CurInterModel() && m->CurInterModel()->IsDownDone());
    // 64 x 48 is the size of the picture drawn in Shared, so this shows that the PNG was really
    // decoded.
    EXPECT_EQ(m->CurInterModel()->content->width, 64);
    EXPECT_EQ(m->CurInterModel()->content->height, 48);
    EXPECT_EQ(*m->CurInterModel()->appName, "Word Garden");
    EXPECT_EQ(*m->CurInterModel()->playColorCode, "FF7A45");
    EXPECT_EQ(*m->CurInterModel()->iosLink, "https://apps.example.com/wordgarden");
    ASSERT_TRUE(m->CurVideoModel() && m->CurVideoModel()->IsDownDone());
    ASSERT_TRUE(m->CurBannerVideoModel() && m->CurBannerVideoModel()->IsDownDone());
    EXPECT_EQ(*m->CurVideoModel()->videoPath, data_ + "/crossVideo.mp4");
    EXPECT_EQ(catalogue::ReadAll(data_ + "/crossVideo.mp4"), shared_->mp4a);
    EXPECT_EQ(catalogue::ReadAll(data_ + "/bannerVideo.mp4"), shared_->mp4a);
    // The temporary name must be gone once the finished video stands under its final name.
    EXPECT_FALSE(std::filesystem::exists(data_ + "/crossVideo.mp4.tmp"));
    EXPECT_TRUE(log_.Contains("_crossAppDic. COUNT :1"));
    EXPECT_TRUE(log_.Contains("interAppList: 1"));
    EXPECT_TRUE(log_.Contains("Download Done"));
    EXPECT_FALSE(log_.Contains("Download Fail"));
}

// Two flags are told apart here. The manager's IsDownDone says that the load ran to its end, even
// with a broken app; the model's IsDownDone says that this kind is complete and can be shown.
TEST_F(CrossLoad, BrokenFilesLeaveTheirKindIncompleteAndWriteNothing) {
    // Each app of a kind is broken in one way; the other kinds are whole.
    struct Case {
        const char* name;
        std::string kind;
        catalogue::App app;
        // True where the clip itself is good and only a text beside it is bad: the video is
        // stored, yet its kind stays incomplete.
        bool videoFileWritten;
    };
    catalogue::App trailingLf, html, notMp4, noName, badLink, bomb;
    // A header announcing 60000 x 60000 pixels: refused before anything is inflated.
    bomb.content = shared_->png;
    // In a PNG the width starts at byte 16 and the height at byte 20, both big-endian, and
    // 0x0000EA60 is 60000. The explicit length of 8 is needed because the bytes contain zeros,
    // which would otherwise end the string.
    bomb.content.replace(16, 8, std::string("\0\0\xEA\x60\0\0\xEA\x60", 8));
    trailingLf.links += "\n";
    html.content = "<html><body>Not here</body></html>";
    // An MP4 normally carries "ftyp" at offset 4; this content has "moov" there.
    notMp4.content = std::string(4, '\0') + "moov" + std::string(100, 'x');
    noName.name = "";
    badLink.links = "https://play.example.com/a\nfile:///etc/passwd";
    const Case cases[] = {
        {"app_link.txt with a trailing line feed", "inter", trailingLf, false},
        {"HTML where a PNG belongs", "inter", html, false},
        {"a picture past the size cap", "inter", bomb, false},
        {"a wrong MP4 signature", "video", notMp4, false},
        {"an empty name", "video", noName, true},
        {"a store link of another scheme", "banner_video", badLink, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        PutList(kUs, "-" + c.kind + "\nWord Garden");
        PutApp(kUs, c.kind, "Word Garden", c.app);
        auto* m = Manager();
        Load(m);
        EXPECT_TRUE(m->IsDownDone());
        bool complete = c.kind == "inter"   ? m->CurInterModel()->IsDownDone()
                        : c.kind == "video" ? m->CurVideoModel()->IsDownDone()
                                            : m->CurBannerVideoModel()->IsDownDone();
        EXPECT_FALSE(complete);
        // For the inter rows this looks at crossVideo.mp4, which must be absent because their list
        // names no video.
        std::string file = data_ + (c.kind == "banner_video" ? "/bannerVideo.mp4" : "/crossVideo.mp4");
        EXPECT_EQ(std::filesystem::exists(file), c.videoFileWritten);
        EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
    }
}

// A missing list still counts as a finished load, while a malformed one ends the routine with the
// manager's flag left false. In the last row the text after the final line feed is an empty name,
// so the Word Garden folder on the server is not used.
TEST_F(CrossLoad, ListsThatFailOrStop) {
    struct Case {
        const char* name;
        // Takes the fixture as an argument because the row's files may be written only after SetUp
        // has emptied the tree.
        std::function<void(CrossLoad&)> put;
        bool downDone;
    };
    const Case cases[] = {
        {"no list (404 with a body)", [](CrossLoad&) {}, true},
        {"malformed list", [](CrossLoad& t) { t.PutList(kUs, "Word Garden\n-inter\nWord Garden"); }, false},
        {"a list ending with a line feed draws an empty name",
         [](CrossLoad& t) {
             t.PutList(kUs, "-inter\n");
             t.PutApp(kUs, "inter", "Word Garden");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.put(*this);
        auto* m = Manager();
        Load(m);
        EXPECT_EQ(m->IsDownDone(), c.downDone);
        // Both outcomes are accepted: no inter model at all, or one that is not complete.
        EXPECT_TRUE(!m->CurInterModel() || !m->CurInterModel()->IsDownDone());
    }
}

TEST_F(CrossLoad, ChineseFoldersFollowTheSystemLanguage) {
    struct Case {
        SystemLanguage lang;
        std::string base;
    };
    // Simplified Chinese has a folder of its own, Traditional Chinese shares the us folder, and
    // Japanese differs in the region prefix as well.
    const Case cases[] = {
        {SystemLanguage::ChineseSimplified, "/default/new-kvcrosspromotion-cn/"},
        {SystemLanguage::ChineseTraditional, "/default/new-kvcrosspromotion-us/"},
        {SystemLanguage::Japanese, "/ap-northeast-1/new-kvcrosspromotion-jp/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        SetUp();
        // Set after SetUp has created the manager, so the load has to read the language when it
        // runs and not when the component is created. The runtime outlives the row, hence each row
        // sets its own value.
        rt_.device.systemLanguage = c.lang;
        PutList(c.base, "-inter\nWord Garden");
        PutApp(c.base, "inter", "Word Garden");
        auto* m = Manager();
        Load(m);
        EXPECT_TRUE(m->CurInterModel() && m->CurInterModel()->IsDownDone());
    }
}

TEST_F(CrossLoad, SecondLoadReplacesModelsAndVideos) {
    PutList(kUs, "-video\nWord Garden\n-banner_video\nWord Garden");
    PutApp(kUs, "video", "Word Garden");
    PutApp(kUs, "banner_video", "Word Garden");
    auto* m = Manager();
    Load(m);
    auto first = m->CurVideoModel();
    ASSERT_TRUE(first->IsDownDone());

    catalogue::App b;
    b.content = shared_->mp4b;
    b.name = "Second";
    // Overwrites the same app folder, so the list stays as it was and only the name and the clip
    // tell the two loads apart.
    PutApp(kUs, "video", "Word Garden", b);
    PutApp(kUs, "banner_video", "Word Garden", b);
    // The loop of Load is written out here because the flag has to be checked between frames.
    RoutineHandle h = m->StartRoutine(m->InitNewCrossPromotionManager(false, false, false));
    EXPECT_FALSE(m->IsDownDone()) << "false while the second load runs";
    for (int i = 0; i < 400 && !h.IsDone(); ++i) {
        rt_.work.WaitIdle();
        rt_.Frame(1.f / 60.f);
        // The frame just run may have ended the routine, and then the flag may already be true.
        if (!h.IsDone()) {
            EXPECT_FALSE(m->IsDownDone());
        }
    }
    EXPECT_TRUE(m->IsDownDone());
    EXPECT_NE(m->CurVideoModel(), first);
    EXPECT_EQ(*m->CurVideoModel()->appName, "Second");
    EXPECT_EQ(*first->appName, "Word Garden") << "a bound presenter keeps the old model";
    EXPECT_EQ(catalogue::ReadAll(data_ + "/crossVideo.mp4"), shared_->mp4b);
    EXPECT_EQ(catalogue::ReadAll(data_ + "/bannerVideo.mp4"), shared_->mp4b);
}

TEST_F(CrossLoad, WaitingPresenterIsBoundOnceTheLoadEnds) {
    PutList(kUs, "-inter\nWord Garden");
    PutApp(kUs, "inter", "Word Garden");
    auto* m = Manager();
    Object* host = Object::Create("inter");
    auto* inter = host->AddComponent<CrossIntersitial>();
    host->SetActive(false);
    auto* waiter = Object::Create("stage")->AddComponent<CrossIntersitial>();
    // The wait starts before the load and runs on a second, active object, since the presenter's
    // own object is hidden until it is bound.
    waiter->StartRoutine(m->WaitForSetNewInter(inter, true));
    Load(m);
    // One more frame lets the waiting routine notice that the load has ended.
    rt_.Frame(1.f / 60.f);
    EXPECT_EQ(m->crossIntersitial(), inter);
    EXPECT_EQ(inter->model(), m->CurInterModel());
    EXPECT_TRUE(host->activeSelf()) << "shown at once";
}

TEST_F(CrossLoad, AnOverlongNameArrivesCut) {
    PutList(kUs, "-inter\nWord Garden");
    catalogue::App a;
    a.name = std::string(60000, 'W');
    PutApp(kUs, "inter", "Word Garden", a);
    auto* m = Manager();
    Load(m);
    ASSERT_TRUE(m->CurInterModel() && m->CurInterModel()->IsDownDone());
    // An overlong name is shortened and its model still completes, unlike an empty name, which
    // leaves it incomplete. The size limit below holds even if CapText and the load were to change
    // together.
    EXPECT_EQ(*m->CurInterModel()->appName, CapText(a.name, kMaxAppNameCodePoints));
    EXPECT_LT(m->CurInterModel()->appName->size(), 100u);
}

// A download that only starts like an MP4 is played on a worker before it is kept: it never replaces
// the video that plays, is told once, and no presenter is left waiting for it. A good one replaces it.
TEST_F(CrossLoad, AVideoThatDoesNotPlayNeverReplacesTheKeptOne) {
    PutList(kUs, "-video\nWord Garden");
    PutApp(kUs, "video", "Word Garden");
    auto* m = Manager();
    Load(m);
    ASSERT_EQ(catalogue::ReadAll(data_ + "/crossVideo.mp4"), shared_->mp4a);

    // The file that once replaced a good one: a real header, then 32 KB of noise.
    std::string junk = shared_->mp4b.substr(0, 24);
    // A fixed seed gives the same noise in every run. The top byte is taken because the low bits
    // of such a generator repeat after short periods.
    uint32_t seed = 12345;
    for (int i = 0; i < 32 << 10; ++i) {
        seed = seed * 1103515245u + 12345u;
        junk += char(seed >> 24);
    }
    ASSERT_EQ(junk.compare(4, 4, "ftyp"), 0);
    struct Case {
        const char* name;
        std::string content;
        std::string kept; // the video file after the load
        bool shown;
        // The limit set on the players for this row. With 95, the 96 pixel wide clip is one pixel
        // too large.
        int maxSide = FfmpegVideoPlayers::kMaxSide;
    };
    // The rows share one data folder and one manager, so their order matters: both refused videos
    // come while mp4a is kept, and the accepted one, which replaces it, comes last.
    const Case cases[] = {
        {"24 bytes of header and 32 KB of junk", junk, shared_->mp4a, false},
        {"a video larger than the players play (96 x 64)", shared_->mp4b, shared_->mp4a, false, 95},
        {"a good new video", shared_->mp4b, shared_->mp4b, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // Assigned for every row, so the limit of 95 does not carry over to the good video.
        players_.maxSide = c.maxSide;
        catalogue::App a;
        a.content = c.content;
        PutApp(kUs, "video", "Word Garden", a);
        Object* o = Object::Create("CrossVideo");
        auto* video = o->AddComponent<CrossVideo>();
        video->_group = o->AddComponent<CanvasGroup>();
        video->_videoPlayer = players_.Make();
        // The presenter starts hidden, so IsActive at the end tells whether it was bound and
        // shown.
        video->SetCanavsGroup(false);
        // As on the stage select: the presenter waits for the load that runs.
        RoutineHandle load = m->StartRoutine(m->InitNewCrossPromotionManager(false, false, false));
        video->StartRoutine(m->WaitForSetNewVideo(video, true));
        for (int i = 0; i < 400 && !load.IsDone(); ++i) {
            rt_.work.WaitIdle();
            rt_.Frame(1.f / 60.f);
        }
        // Gives a presenter that still waits, or a message that repeats, time to show itself after
        // the load has ended.
        for (int i = 0; i < 120; ++i) { // two seconds more
            rt_.work.WaitIdle();
            rt_.Frame(1.f / 60.f);
        }
        EXPECT_EQ(catalogue::ReadAll(data_ + "/crossVideo.mp4"), c.kept);
        EXPECT_EQ(m->CurVideoModel()->IsDownDone(), c.shown);
        EXPECT_EQ(video->IsActive(), c.shown);
        for (const auto& entry : std::filesystem::directory_iterator(data_))
            EXPECT_EQ(entry.path().filename(), "crossVideo.mp4") << "nothing else is left in the data folder";
        // Counts each line of this row's own capture; a second copy of any line fails the test.
        std::map<std::string, int> seen;
        for (const std::string& line : log.lines)
            EXPECT_EQ(++seen[line], 1) << "logged again: " << line;
        EXPECT_EQ(log.Contains("Video not kept"), !c.shown);
        if (!c.shown) {
            EXPECT_FALSE(log.Contains("IS PREARED")) << "no presenter waits for a video that was not kept";
        }
        rt_.Destroy(o);
    }
}
