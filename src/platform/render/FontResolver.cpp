/*
 * Answers font requests from an in-memory map, filled on the first request from a JSON cache file
 * and extended by fontconfig lookups for keys it lacks. Resolve drives this: it loads the cache,
 * tries the map, and on a miss calls the match function and sets learnt_. Save turns the map back
 * into JSON only while learnt_ is set, and the destructor calls it last. These members share one
 * mutex, so LoadCache and Encode count on their caller holding it.
 */
#include "platform/render/FontResolver.h"

#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include "platform/log/Log.h"
#include "platform/storage/JsonText.h"
#include "platform/storage/PosixFileSystem.h"
#include "platform/storage/RegularFile.h"
#include "platform/storage/TempFile.h"

// FcFontMatch returns the nearest font even when the wanted family is absent, so the match counts
// only if one of its family names equals requiredFamily exactly. An empty requiredFamily accepts
// whatever was matched.
FontFace MatchFont(const std::string& pattern, const std::string& requiredFamily) {
    FontFace face;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!pat) return face;
    // Both substitutions must come before FcFontMatch, which expects a pattern already completed
    // by the configuration's rules and the defaults.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    if (match) {
        FcChar8* file = nullptr;
        FcChar8* family = nullptr;
        int index = 0;
        FcPatternGetString(match, FC_FILE, 0, &file);
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // A family may list several names (e.g. "Noto Sans CJK KR" and a localised one).
        bool familyOk = requiredFamily.empty();
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i)
            if (requiredFamily == reinterpret_cast<const char*>(family)) familyOk = true;
        if (file && familyOk) {
            // The string belongs to the match pattern, so it is copied before FcPatternDestroy
            // frees it.
            face.file = reinterpret_cast<const char*>(file);
            face.index = index;
            face.family = requiredFamily;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return face;
}

namespace {

// A cache file with another number is ignored whole; raise it when the layout written by Encode
// changes.
constexpr int kVersion = 1;
constexpr size_t kMaxEntries = 4096;

void Append(std::vector<std::string>& out, FcStrList* list) {
    if (!list) return;
    while (FcChar8* s = FcStrListNext(list))
        out.emplace_back(reinterpret_cast<const char*>(s));
    FcStrListDone(list);
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// The variables that choose fontconfig's configuration and the user's folders.
std::string Environment() {
    // LoadCache compares this text as a whole, so changing the names or their order makes existing
    // cache files stale.
    std::string out;
    for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "HOME",
                             "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        out += std::string(name) + "=" + Env(name) + "\n";
    return out;
}

// A path's modification time in nanoseconds; -1 when nothing is there.
int64_t ModifiedAt(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    // Widened before multiplying, so the seconds do not overflow: 2 s and 5 ns give 2000000005.
    return int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A face as the cache may hold it: an absolute path to a font file (or none), a plausible index.
bool Plausible(const FontFace& f) {
    if (f.file.empty()) return true;
    // A NUL would end the path early in c_str(), so the file tested would not be the one named.
    if (f.file[0] != '/' || f.file.find('\0') != std::string::npos || f.index < 0 || f.index > 0xFFFF)
        return false;
    const size_t dot = f.file.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = f.file.substr(dot + 1);
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == "ttf" || ext == "otf" || ext == "ttc" || ext == "otc";
}

// Points into the JSON value without copying, so it is valid only while that document lives; null
// when the key is missing or not a string.
const std::string* StringAt(const nlohmann::json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

} // namespace

FontResolver::Lookup FontResolver::Fontconfig() {
    return {MatchFont, [] {
                std::vector<std::string> out;
                Append(out, FcConfigGetConfigFiles(nullptr));
                Append(out, FcConfigGetConfigDirs(nullptr));
                Append(out, FcConfigGetFontDirs(nullptr));
                // The user's own configuration, which fontconfig only lists once it exists.
                const std::string home = Env("HOME");
                const std::string config =
                    Env("XDG_CONFIG_HOME").empty() ? home + "/.config" : Env("XDG_CONFIG_HOME");
                // Listed even when absent: ModifiedAt then records -1, and creating the path later
                // makes the cache stale.
                for (const std::string& p :
                     {config + "/fontconfig", config + "/fontconfig/fonts.conf",
                      config + "/fontconfig/conf.d", home + "/.fonts.conf", home + "/.fonts.conf.d"})
                    out.push_back(p);
                if (!Env("FONTCONFIG_FILE").empty()) out.push_back(Env("FONTCONFIG_FILE"));
                return out;
            }};
}

FontResolver::FontResolver(std::string cacheFile, Lookup lookup)
    : cacheFile_(std::move(cacheFile)), lookup_(std::move(lookup)) {}

FontResolver::~FontResolver() { Save(); }

// A later miss in Resolve sets the flag again, so call this after the last lookup.
void FontResolver::KeepFileAsItIs() {
    std::lock_guard lock(mutex_);
    learnt_ = false;
}

// The lock is held through the lookup too, so threads asking for the same new face cause one
// fontconfig match, not several.
FontFace FontResolver::Resolve(const std::string& pattern, const std::string& family) {
    std::lock_guard lock(mutex_);
    LoadCache();
    const std::string key = pattern + '\n' + family;
    // An empty file is a remembered "not installed" and counts as a hit; a face whose file has
    // gone is matched again and replaced.
    if (auto it = faces_.find(key);
        it != faces_.end() && (it->second.file.empty() || IsRegularFile(it->second.file)))
        return it->second;
    FontFace face = lookup_.match(pattern, family);
    faces_[key] = face;
    learnt_ = true;
    return face;
}

void FontResolver::LoadCache() {
    if (loaded_) return;
    // Set before reading, so a missing or rejected cache is not tried again on each request.
    loaded_ = true;
    if (cacheFile_.empty()) return;
    std::string text;
    if (RegularFile::Read(cacheFile_, text, kMaxCacheBytes) != 0) return;
    std::optional<nlohmann::json> doc = JsonText::Parse(text, nullptr, {kMaxCacheBytes, 4});
    if (!doc || !doc->is_object()) return;
    auto version = doc->find("version");
    const std::string* env = StringAt(*doc, "environment");
    auto watched = doc->find("watched");
    auto faces = doc->find("faces");
    if (version == doc->end() || *version != kVersion || !env || *env != Environment() ||
        watched == doc->end() || !watched->is_array() || watched->size() > kMaxEntries ||
        faces == doc->end() || !faces->is_array() || faces->size() > kMaxEntries)
        return;
    // Stale as soon as one configuration file or font folder changed, came or went.
    for (const nlohmann::json& w : *watched) {
        // Types are checked before get, which throws on a mismatch.
        if (!w.is_array() || w.size() != 2 || !w[0].is_string() || !w[1].is_number_integer() ||
            ModifiedAt(w[0].get<std::string>()) != w[1].get<int64_t>())
            return;
    }
    // Filled aside and moved into faces_ only at the end, so one bad entry drops the whole cache
    // instead of leaving half of it.
    std::map<std::string, FontFace> read;
    for (const nlohmann::json& f : *faces) {
        if (!f.is_object()) return;
        const std::string* pattern = StringAt(f, "pattern");
        const std::string* family = StringAt(f, "family");
        const std::string* file = StringAt(f, "file");
        auto index = f.find("index");
        if (!pattern || !family || !file || index == f.end() || !index->is_number_integer()) return;
        const int64_t i = index->get<int64_t>();
        FontFace face{*file, int(i), file->empty() ? std::string() : *family};
        // The 64-bit value is tested as well as the narrowed one: 4294967296 would become index 0
        // and pass Plausible.
        if (i < 0 || i > 0xFFFF || !Plausible(face)) return;
        read[*pattern + '\n' + *family] = std::move(face);
    }
    faces_ = std::move(read);
}

std::string FontResolver::Encode() {
    nlohmann::json doc = nlohmann::json::object();
    doc["version"] = kVersion;
    doc["environment"] = Environment();
    // Starts as an array so that an empty list is written as [], not null, which LoadCache
    // rejects.
    nlohmann::json watched = nlohmann::json::array();
    for (const std::string& path : lookup_.watched())
        watched.push_back({path, ModifiedAt(path)});
    doc["watched"] = std::move(watched);
    nlohmann::json faces = nlohmann::json::array();
    for (const auto& [key, face] : faces_) {
        // Splits at the first line feed, undoing the key built in Resolve, so a pattern must not
        // contain one: "Noto Sans:style=Light\nNoto Sans" gives back both parts.
        const size_t cut = key.find('\n');
        faces.push_back({{"pattern", key.substr(0, cut)},
                         {"family", key.substr(cut + 1)},
                         {"file", face.file},
                         {"index", face.index}});
    }
    doc["faces"] = std::move(faces);
    return doc.dump(1);
}

bool FontResolver::Save() {
    std::lock_guard lock(mutex_);
    // Having nothing to write counts as success.
    if (!learnt_ || cacheFile_.empty()) return true;
    PosixFileSystem fs;
    const char* step = nullptr;
    if (int rc = TempFile::WriteWhole(fs, cacheFile_, Encode(), &step)) {
        Log::Warn("font cache " + cacheFile_ + " not written (" + std::string(step ? step : "?") +
                  "): " + RegularFile::Why(rc, kMaxCacheBytes));
        // learnt_ stays set, so the next Save, at the latest the destructor's, tries again.
        return false;
    }
    learnt_ = false;
    return true;
}
