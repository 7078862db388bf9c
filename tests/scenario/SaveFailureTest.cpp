// A disk that stops taking writes mid-game: the player is told once, in the interface language, the
// game plays on with everything in memory, and what was held goes to the disk as soon as it takes a
// write again; a run that ends with data still held says so and exits non-zero.
#include <cerrno>
#include <gtest/gtest.h>

#include "InGame.h"
#include "app/Boot.h"
#include "frame/GameUtil.h"
#include "frame/Toast.h"
#include "gameui/GameContext.h"
#include "platform/storage/PosixFileSystem.h"
#include "platform/ui/Text.h"
#include "playerdata/records/PlayerPrefsManager.h"

namespace {
// Real files on a real folder, with a switch that makes every write fail as a full disk does.
struct FailingDisk : PosixFileSystem {
    int err = 0; // the error writes fail with; 0: they go through
    int CreateNew(const std::string& path, int& handle) override {
        // The lock's probe goes through: this disk fails right after the start found the folder writable,
        // as one that fills up in between does (a folder that takes no file at all stops the start).
        const bool probe = path.find("brimvale.lock") != std::string::npos;
        return err && !probe ? err : PosixFileSystem::CreateNew(path, handle);
    }
    int Rename(const std::string& from, const std::string& to) override {
        return err ? err : PosixFileSystem::Rename(from, to);
    }
};

// The game on that disk.
struct OnDisk {
    FailingDisk disk;
    std::unique_ptr<InGame> game;
    OnDisk(const std::string& lang, const std::string& data, int err = 0) {
        disk.err = err;
        game = std::make_unique<InGame>(lang, data, 1080, 1920, [this](Runtime& rt) {
            rt.services.Provide<FileSystem>(disk);
            BootGame(rt);
        });
    }
    InGame& g() { return *game; }
    // Steps `seconds`, counting the times a notice slid into view and the text it showed last; with
    // `sinceHidden`, one already in view counts too (it came during the steps that led here).
    int Notices(float seconds, std::string* text = nullptr, bool sinceHidden = false) {
        int shown = 0;
        ToastManager& toasts = GameContext::Of(g().rt()).toasts;
        auto inView = [&toasts] {
            Toast* banner = toasts.noticeBanner();
            return banner && banner->rectTrs->anchoredPosition.y < -100;
        };
        bool was = !sinceHidden && inView();
        for (float t = 0; t < seconds; t += 1.f / 60) {
            if (t > 0 || !sinceHidden) g().host->Step();
            Toast* banner = toasts.noticeBanner();
            const bool is = inView();
            if (is && !was) {
                ++shown;
                if (text && banner->messageText) *text = banner->messageText->text;
            }
            was = is;
        }
        return shown;
    }
};

// The progress the disk holds, read by a store of its own.
StageLevel OnDiskProgress(const std::string& data) {
    PosixFileSystem fs;
    PlayerPrefsEnv env;
    PlayerPrefsManager store(fs, data, Settings::Load(BV_SOURCE_DIR "/content/settings.json", ""), env);
    return store.GetLastStageLevel();
}
} // namespace

TEST(SaveFailure, ThePlayerIsToldOnceAndTheHeldDataIsWrittenWhenTheDiskRecovers) {
    TempDir data;
    OnDisk run("en-US", data.path);
    InGame& g = run.g();
    g.Store().SetTutorialStep(int(TutorialStep::AllClear), false);
    g.Open({0, 0});
    run.disk.err = ENOSPC;
    ASSERT_TRUE(g.Clear());
    std::string text;
    EXPECT_EQ(run.Notices(1, &text, true), 1);
    EXPECT_EQ(text, "Your progress could not be saved: the disk is full");
    g.Picture("save_failed_en");
    // More saves fail while the first notice is up and after it: no second one.
    g.host->Tap(g.rt().FindObject("NextButton"));
    g.host->StepSeconds(0.5f);
    ASSERT_TRUE(g.Clear());
    g.host->StepSeconds(1);
    g.host->Tap(g.rt().FindObject("NextButton"));
    EXPECT_EQ(run.Notices(8), 0) << "told once while the fault lasts";
    EXPECT_EQ(g.Store().GetLastStageLevel(), (StageLevel{0, 2})) << "the game plays on from memory";
    EXPECT_EQ(OnDiskProgress(data.path), (StageLevel{0, 0}));

    // The disk takes writes again: the next save of anything brings every held file out.
    run.disk.err = 0;
    g.Store().SetSoundSetting(true, false);
    EXPECT_FALSE(g.Store().HasUnsaved());
    EXPECT_EQ(OnDiskProgress(data.path), (StageLevel{0, 2}));
    EXPECT_EQ(run.Notices(1), 0);

    // A new fault after the recovery is told again, with its own reason.
    run.disk.err = EROFS;
    ASSERT_TRUE(g.Clear());
    EXPECT_EQ(run.Notices(1, &text, true), 1);
    EXPECT_EQ(text, "Your progress could not be saved: the save folder cannot be written");
    EXPECT_NE(FinishRun(g.rt()), 0) << "the run ends with data the disk never took";
}

// A notice raised while the game starts (here the first start's own writes fail) waits for the first
// play screen, and comes in the interface language.
TEST(SaveFailure, ANoticeFromTheStartShowsOnceTheFirstScreenIsUp) {
    const struct {
        const char* lang;
        const char* text;
    } cases[] = {
        {"en-US", "Your progress could not be saved: the save folder cannot be reached"},
        {"de-DE",
         "Dein Fortschritt konnte nicht gespeichert werden: Der Speicherordner ist nicht erreichbar"},
        {"ja-JP", "進行状況を保存できませんでした：保存フォルダーにアクセスできません"},
        {"ar-SA", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        TempDir data;
        OnDisk run(c.lang, data.path, EIO);
        std::string text;
        EXPECT_EQ(run.Notices(2, &text), 1);
        EXPECT_EQ(run.g().Screen(), "SelectStage");
        if (c.text)
            EXPECT_EQ(text, c.text);
        else
            EXPECT_FALSE(text.empty());
        run.g().Picture(std::string("save_failed_start_") + c.lang);
        EXPECT_EQ(run.Notices(6), 0);
    }
}
