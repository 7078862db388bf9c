#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/render/FontLibrary.h"
#include "platform/render/FontResolver.h"

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A folder with a fake font configuration: one configuration file, one that is not there (the
// user's own), and font files the fake lookup answers with.
struct Machine {
    std::string dir;
    std::string config, userConfig, cache;
    int lookups = 0;
    // What the lookup answers, by pattern; a pattern not listed is not installed.
    std::map<std::string, std::string> installed;

    Machine() {
        std::string t = (std::filesystem::temp_directory_path() / "bv-fonts-XXXXXX").string();
        dir = mkdtemp(t.data());
        config = dir + "/fonts.conf";
        userConfig = dir + "/user-fonts.conf";
        cache = dir + "/fontfaces.cache";
        WriteAll(config, "<fontconfig/>");
        for (const char* f : {"/Sans.ttf", "/Cjk.ttc", "/Other.ttf"})
            WriteAll(dir + f, "font");
        installed = {{"Sans", dir + "/Sans.ttf"}, {"Cjk", dir + "/Cjk.ttc"}};
    }
    ~Machine() { std::filesystem::remove_all(dir); }

    FontResolver::Lookup Lookup() {
        return {[this](const std::string& pattern, const std::string& family) {
                    ++lookups;
                    FontFace f;
                    if (auto it = installed.find(pattern); it != installed.end())
                        f = {it->second, pattern == "Cjk" ? 2 : 0, family};
                    return f;
                },
                [this] {
                    return std::vector<std::string>{config, userConfig};
                }};
    }
    // Resolves every pattern the tests use with a resolver of its own, as one run of the game does.
    std::vector<FontFace> Run() {
        FontResolver r(cache, Lookup());
        return {r.Resolve("Sans", "Sans"), r.Resolve("Cjk", "Cjk"), r.Resolve("Thai", "Thai")};
    }
    // Changes the cache's document and writes it back.
    void EditCache(const std::function<void(nlohmann::json&)>& edit) {
        nlohmann::json doc = nlohmann::json::parse(ReadAll(cache));
        edit(doc);
        WriteAll(cache, doc.dump());
    }
};

} // namespace

TEST(FontResolver, AValidCacheAnswersWithoutLookingUp) {
    Machine m;
    const std::vector<FontFace> first = m.Run();
    EXPECT_EQ(m.lookups, 3);
    EXPECT_EQ(first[0].file, m.dir + "/Sans.ttf");
    EXPECT_EQ(first[1].index, 2);
    EXPECT_TRUE(first[2].file.empty()); // not installed: remembered as such too
    m.lookups = 0;
    EXPECT_EQ(m.Run(), first);
    EXPECT_EQ(m.lookups, 0);
    // A pattern the cache does not hold is looked up, and the others still come from the cache.
    FontResolver r(m.cache, m.Lookup());
    EXPECT_EQ(r.Resolve("Sans", "Sans"), first[0]);
    EXPECT_EQ(r.Resolve("Cjk", "Other"), (FontFace{m.dir + "/Cjk.ttc", 2, "Other"}));
    EXPECT_EQ(m.lookups, 1);
}

TEST(FontResolver, WithoutACacheFileEveryRunLooksUp) {
    Machine m;
    for (int run = 0; run < 2; ++run) {
        FontResolver r({}, m.Lookup());
        r.Resolve("Sans", "Sans");
        EXPECT_EQ(r.Resolve("Sans", "Sans").file, m.dir + "/Sans.ttf"); // once a run
    }
    EXPECT_EQ(m.lookups, 2);
    EXPECT_FALSE(std::filesystem::exists(m.cache));
}

TEST(FontResolver, AStaleOrBrokenCacheFallsBackToTheLookupAndIsMended) {
    const struct Case {
        const char* what;
        std::function<void(Machine&)> spoil;
        bool allLookedUp = true; // false: only the face whose answer went bad is looked up again
    } cases[] = {
        {"the configuration changed",
         [](Machine& m) {
             struct timespec times[2] = {{0, UTIME_OMIT}, {1234567, 0}};
             ASSERT_EQ(utimensat(AT_FDCWD, m.config.c_str(), times, 0), 0);
         }},
        {"the configuration went", [](Machine& m) { std::filesystem::remove(m.config); }},
        {"the user's own configuration came", [](Machine& m) { WriteAll(m.userConfig, "<fontconfig/>"); }},
        {"a face's file went", [](Machine& m) { std::filesystem::remove(m.dir + "/Sans.ttf"); }, false},
        {"empty", [](Machine& m) { WriteAll(m.cache, ""); }},
        {"not JSON", [](Machine& m) { WriteAll(m.cache, "\x89PNG\r\n\x1a\n garbage"); }},
        {"cut short", [](Machine& m) { WriteAll(m.cache, ReadAll(m.cache).substr(0, 80)); }},
        {"nested a million deep", [](Machine& m) { WriteAll(m.cache, std::string(1000000, '[')); }},
        {"larger than a cache can be",
         [](Machine& m) {
             m.EditCache(
                 [](nlohmann::json& d) { d["padding"] = std::string(FontResolver::kMaxCacheBytes, 'x'); });
         }},
        {"a folder",
         [](Machine& m) {
             std::filesystem::remove(m.cache);
             std::filesystem::create_directory(m.cache);
         }},
        {"another version", [](Machine& m) { m.EditCache([](nlohmann::json& d) { d["version"] = 2; }); }},
        {"a version of another type",
         [](Machine& m) { m.EditCache([](nlohmann::json& d) { d["version"] = "1"; }); }},
        {"made under another environment",
         [](Machine& m) { m.EditCache([](nlohmann::json& d) { d["environment"] = "HOME=/elsewhere\n"; }); }},
        {"watched paths of the wrong shape",
         [](Machine& m) { m.EditCache([](nlohmann::json& d) {
                              d["watched"] = {{"/etc", "yesterday"}};
                          }); }},
        {"faces not a list", [](Machine& m) { m.EditCache([](nlohmann::json& d) { d["faces"] = "all"; }); }},
        {"an index of another type",
         [](Machine& m) { m.EditCache([](nlohmann::json& d) { d["faces"][0]["index"] = "0"; }); }},
        {"a negative index",
         [](Machine& m) { m.EditCache([](nlohmann::json& d) { d["faces"][0]["index"] = -1; }); }},
        {"a relative path",
         [](Machine& m) { m.EditCache([](nlohmann::json& d) { d["faces"][0]["file"] = "Sans.ttf"; }); }},
        {"a path that is no font",
         [](Machine& m) { m.EditCache([](nlohmann::json& d) { d["faces"][0]["file"] = "/etc/passwd"; }); }},
        {"a path with a zero byte",
         [](Machine& m) {
             m.EditCache([&](nlohmann::json& d) {
                 d["faces"][0]["file"] = m.dir + "/Sans.ttf" + std::string(1, '\0') + ".ttf";
             });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Machine m;
        m.Run();
        c.spoil(m);
        // The lookup now answers differently, so an answer taken from the spoilt cache would show.
        m.installed["Sans"] = m.dir + "/Other.ttf";
        m.installed["Thai"] = m.dir + "/Other.ttf";
        m.lookups = 0;
        const std::vector<FontFace> got = m.Run();
        EXPECT_EQ(m.lookups, c.allLookedUp ? 3 : 1);
        EXPECT_EQ(got[0].file, m.dir + "/Other.ttf");
        EXPECT_EQ(got[1].file, m.dir + "/Cjk.ttc");
        EXPECT_EQ(got[2].file, c.allLookedUp ? m.dir + "/Other.ttf" : "");
        if (std::string(c.what) == "a folder") continue; // nothing is written over a folder
        // The run wrote a good cache again.
        m.lookups = 0;
        EXPECT_EQ(m.Run(), got);
        EXPECT_EQ(m.lookups, 0);
    }
}

// The chain grows as characters need it, and a face keeps the place it has in a chain grown at once.
TEST(FontLibrary, FallbacksAreLookedUpOnlyWhenACharacterNeedsThem) {
    int lookups = 0;
    FontResolver counted({}, {[&](const std::string& p, const std::string& f) {
                                  ++lookups;
                                  return MatchFont(p, f);
                              },
                              [] { return std::vector<std::string>{}; }});
    FontLibrary lazy(counted);
    const FontAsset& english = lazy.Asset("englishFont");
    ASSERT_FALSE(english.chain.empty());
    EXPECT_EQ(lazy.FaceFor(english, U'A', 24), 0);
    EXPECT_EQ(lookups, 1); // Latin text needs only the asset's own face

    FontLibrary grown;
    const FontAsset& all = grown.Asset("englishFont");
    EXPECT_FALSE(grown.DrawsCharacter(all, U'\U0010FFFD')); // no face has it: every fallback is tried
    for (char32_t ch : std::u32string(U"가あ中ไع★Aé"))
        EXPECT_EQ(lazy.FaceFor(english, ch, 24), grown.FaceFor(all, ch, 24)) << uint32_t(ch);
    ASSERT_LE(english.chain.size(), all.chain.size());
    for (size_t i = 0; i < english.chain.size(); ++i)
        EXPECT_EQ(english.chain[i].file + "#" + std::to_string(english.chain[i].index),
                  all.chain[i].file + "#" + std::to_string(all.chain[i].index));
}

// Faces looked up ahead (off the frames) are every face a library may later ask for, chains grown whole.
TEST(FontLibrary, FacesLookedUpAheadAnswerEveryLaterAsk) {
    int lookups = 0;
    FontResolver counted({}, {[&](const std::string& p, const std::string& f) {
                                  ++lookups;
                                  return MatchFont(p, f);
                              },
                              [] { return std::vector<std::string>{}; }});
    FontLibrary::ResolveEveryFace(counted);
    const int ahead = lookups;
    FontLibrary later(counted);
    for (const char* name : {"englishFont", "englishLightFont", "koreanFont", "japanFont", "chinaFont",
                             "chinaTraditionalFont", "englishBoldFont"})
        EXPECT_FALSE(later.DrawsCharacter(later.Asset(name), U'\U0010FFFD')) << name; // tries every fallback
    EXPECT_EQ(lookups, ahead);
}
