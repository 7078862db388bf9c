#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "platform/device/Device.h"
#include "platform/device/LinkPolicy.h"
#include "platform/storage/Settings.h"

// Links lead only to the stores and to the pages the settings name: a promoted app's link to a
// stranger, however it is dressed up, opens nothing.
namespace {

// The shipped settings' shape, with the desktop pages another build adds beside the store links.
Settings Configured() {
    return Settings::FromJson(nlohmann::json::parse(R"({
        "storeLinks": {
            "android": "market://details?id={package}",
            "ios": "itms-apps://itunes.apple.com/app/id0000000000",
            "quizlarkAndroid": "https://play.example.com/store/apps/details?id=com.example.quizlark",
            "quizlarkIos": "https://apps.example.com/app/quizlark/id0000000001",
            "quizlarkDesktop": "https://quizlark.example.org/desktop",
            "reviewDesktop": "https://reviews.example.net:8443/brimvale"
        },
        "feedbackAddress": "feedback@example.com",
        "links": {"storeHosts": ["play.google.com", "apps.apple.com"]}
    })"));
}

} // namespace

TEST(LinkPolicy, OpensTheStoresAndTheSettingsPagesAndNothingDressedUpAsThem) {
    const struct {
        const char* url;
        bool opens;
    } cases[] = {
        // The stores and what the settings name.
        {"https://play.google.com/store/apps/details?id=com.example.words", true},
        {"https://apps.apple.com/app/id1", true},
        {"https://play.google.com", true},
        {"https://PLAY.Google.COM/store", true}, // host names know no case
        {"https://play.google.com:443/store", true},
        {"https://play.example.com/store/apps/details?id=com.example.quizlark", true},
        {"https://quizlark.example.org/another-page", true},
        {"https://reviews.example.net:8443/brimvale", true},
        {"market://details?id=com.Kestrova.Brimvale", true},
        {"itms-apps://itunes.apple.com/app/id1", true},
        {"mailto:feedback@example.com?subject=&body=", true},
        // Look-alikes and tricks.
        {"https://phish.example/store/apps/details?id=com.example.words", false},
        {"https://play.google.com.evil.example/store", false},
        {"https://evil.example/play.google.com", false},
        {"https://evil-play.google.com/", false},
        {"https://store.play.google.com/", false}, // a named host, not its subdomains
        {"https://google.com/", false},
        {"https://play.google.com@evil.example/", false},
        {"https://user:pass@play.google.com/", false},
        {"https://evil.example#@play.google.com/", false},
        {"https://evil.example?@play.google.com/", false},
        {"https://play.google.com\\@evil.example/", false},
        {"https://play.google.com\\.evil.example/", false},
        {"https://play.google.com./store", false},
        {"https://play%2egoogle.com/store", false},
        {"https://xn--pla-0ra.google.com/", false},           // punycode look-alike
        {"https://pl\xD0\xB0y.google.com/", false},           // Cyrillic a
        {"https://play.google.com\xE2\x80\x8B/store", false}, // zero-width space
        {"https://play.google.com:8443/store", false},
        {"https://reviews.example.net/brimvale", false}, // named with its port only
        {"https://play.google.com:/store", false},
        {"https://play.google.com:99999/store", false},
        {"https://[::1]/", false},
        {"https://127.0.0.1/", false},
        {"https:/play.google.com/", false},
        {"https://", false},
        // Schemes the game never opens.
        {"http://play.google.com/store", false},
        {"HTTPS://play.google.com/store", false},
        {"javascript:alert(1)//play.google.com", false},
        {"file:///etc/passwd", false},
        {"data:text/html,<b>play.google.com</b>", false},
        {"intent://play.google.com/#Intent;end", false},
        {"itms-apps://", false},
        {"mailto:a@example.com,b@evil.example", false},
        {"mailto:nobody", false},
    };
    const LinkPolicy policy = LinkPolicy::FromSettings(Configured());
    for (const auto& c : cases) {
        Device d;
        d.links = policy;
        std::vector<std::string> handed;
        d.openUrl = [&](const std::string& u) { handed.push_back(u); };
        LogCapture log;
        d.OpenURL(c.url);
        EXPECT_EQ(handed, c.opens ? std::vector<std::string>{c.url} : std::vector<std::string>{}) << c.url;
        if (!c.opens) {
            EXPECT_TRUE(log.Contains("refused to open")) << c.url;
        }
    }
}

// A refusal names the host once; pressing the same link again opens nothing and says nothing more.
TEST(LinkPolicy, ARefusedHostIsToldOnceWithItsName) {
    Device d;
    d.links = LinkPolicy::FromSettings(Configured());
    LogCapture log;
    for (int press = 0; press < 3; ++press)
        d.OpenURL("https://phish.example/app?id=" + std::to_string(press));
    d.OpenURL("https://PHISH.example/other");
    EXPECT_TRUE(d.openedUrls.empty());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("phish.example"), std::string::npos) << log.lines[0];
    d.OpenURL("https://other.example/");
    EXPECT_EQ(log.lines.size(), 2u) << "another host is told too";
}

// Without any settings only the stores open; a list in the settings replaces the stores' own.
TEST(LinkPolicy, TheStoreHostsComeFromTheSettingsListWhenItIsGiven) {
    Device bare;
    bare.OpenURL("https://play.google.com/x");
    bare.OpenURL("https://apps.apple.com/x");
    bare.OpenURL("https://play.example.com/x");
    EXPECT_EQ(bare.openedUrls,
              (std::vector<std::string>{"https://play.google.com/x", "https://apps.apple.com/x"}));

    Device oneStore;
    oneStore.links = LinkPolicy::FromSettings(
        Settings::FromJson(nlohmann::json::parse(R"({"links": {"storeHosts": ["store.example.org"]}})")));
    oneStore.OpenURL("https://play.google.com/x");
    oneStore.OpenURL("https://store.example.org/x");
    EXPECT_EQ(oneStore.openedUrls, std::vector<std::string>{"https://store.example.org/x"});
}

// Every page the shipped settings name opens, with the feedback mail as the game writes it.
TEST(LinkPolicy, EveryLinkOfTheShippedSettingsOpens) {
    const Settings shipped = Settings::Load(std::string(BV_SOURCE_DIR) + "/content/settings.json", "");
    Device d;
    d.links = LinkPolicy::FromSettings(shipped);
    std::vector<std::string> links;
    for (const auto& [key, value] : shipped.Root().at("storeLinks").items())
        if (value.is_string() && value.get<std::string>().find("://") != std::string::npos)
            links.push_back(value.get<std::string>());
    links.push_back("mailto:" + shipped.GetString("/feedbackAddress") + "?subject=&body=");
    ASSERT_GE(links.size(), 5u);
    for (const std::string& link : links)
        d.OpenURL(link);
    EXPECT_EQ(d.openedUrls, links);
}
