// The reminders to come back, as the device sees them: what is pending after the player leaves,
// comes back and leaves again, the badge, and the language of the texts.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Scenario.h"
#include "platform/core/Runtime.h"
#include "platform/text/LocalizationTable.h"

namespace {
constexpr double kDay = 86400;

// The shipped text of a key in an interface language, read from the table itself.
std::string Shipped(const std::string& key, const std::string& code) {
    static const LocalizationTable table =
        LocalizationTable::LoadFile(BV_SOURCE_DIR "/content/localization/texts.tsv");
    const std::string* s = table.Find(key, table.CodeIndex(code));
    return s ? *s : "";
}

std::unique_ptr<HeadlessHost> AtStageSelection(const std::string& lang, const std::string& dir) {
    auto host = StartPhone(lang, dir);
    host->Step(2);
    for (const char* b : {"KoreanButton", "JapaneseButton"})
        if (Object* o = host->runtime().FindObject(b)) host->Tap(o);
    host->StepUntil([&] { return host->runtime().screens.currentScreen() == "SelectStage"; }, 5);
    return host;
}
} // namespace

TEST(Reminders, LeavingAgainADayLaterCountsFromTheSecondLeave) {
    TempDir dir;
    auto host = AtStageSelection("en-US", dir.path);
    FakeNotifications& n = host->notifications();
    const std::map<std::string, double> after = {{"brimvale-noti-1", 2 * kDay},
                                                 {"brimvale-noti-2", 4 * kDay},
                                                 {"brimvale-noti-3", 8 * kDay},
                                                 {"brimvale-noti-4", 15 * kDay}};
    auto dueFrom = [&](double leftAt) {
        std::map<std::string, double> want;
        for (auto& [id, s] : after)
            want[id] = leftAt + s;
        return want;
    };

    n.clock = 1000;
    host->SetFocus(false);
    EXPECT_EQ(n.due, dueFrom(1000));

    n.clock += kDay;
    n.badge = 1; // a reminder was shown meanwhile
    n.delivered = 1;
    host->SetFocus(true);
    EXPECT_TRUE(n.due.empty()) << "coming back withdraws them";
    EXPECT_EQ(n.badge, 0) << "and clears the badge";
    EXPECT_EQ(n.delivered, 0);
    host->StepSeconds(1);

    n.clock += 3600;
    host->SetFocus(false);
    EXPECT_EQ(n.due, dueFrom(1000 + kDay + 3600)) << "four, counted from the second leave";
    ASSERT_EQ(n.scheduled.size(), 4u);
    for (const LocalNotification& r : n.scheduled) {
        EXPECT_EQ(r.title, "Brimvale");
        EXPECT_EQ(r.badge, 1);
        EXPECT_EQ(r.largeIcon, "AppIcon.png");
        EXPECT_FALSE(r.repeats);
    }

    // Quitting straight from the game schedules them afresh, from the moment of quitting.
    host->SetFocus(true);
    n.clock += kDay;
    host->runtime().ApplicationQuit();
    EXPECT_EQ(n.due, dueFrom(1000 + 2 * kDay + 3600));
}

// The texts are those of the phone's interface language when the player leaves, whatever it was
// when the game started.
TEST(Reminders, TheTextsFollowTheInterfaceLanguageOfTheMoment) {
    TempDir dir;
    auto host = AtStageSelection("en-US", dir.path);
    FakeNotifications& n = host->notifications();
    Device& device = host->runtime().device;
    const struct {
        const char* tag;
        const char* code;
    } cases[] = {{"fr-FR", "fr"}, {"ko-KR", "ko"}, {"en-GB", "en"}};
    for (const auto& c : cases) {
        device.languageTag = c.tag;
        device.systemLanguage = SystemLanguageFromTag(c.tag);
        host->SetFocus(false);
        ASSERT_EQ(n.scheduled.size(), 4u) << c.tag;
        const char* keys[] = {"push1", "push2", "push1", "push2"};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(n.scheduled[i].body, Shipped(keys[i], c.code)) << c.tag << " " << n.scheduled[i].id;
            EXPECT_FALSE(n.scheduled[i].body.empty());
        }
        host->SetFocus(true);
    }
}
