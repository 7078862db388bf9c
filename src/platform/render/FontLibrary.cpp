/*
 * Maps asset names to chains of font faces and finds the face that can draw a character. Asset
 * resolves an asset's own face; FindFace walks the chain, opens each face through Open and lets
 * GrowChain append one more fallback when the chain runs out. Entries, resolved fallbacks, opened
 * fonts and per-character answers are kept for the library's life. Only SDL_ttf's start and the
 * opening and closing of faces are locked across libraries, so one library must not be used by
 * several threads at once.
 */
#include "platform/render/FontLibrary.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <iterator>
#include <mutex>

#include "platform/log/Log.h"
#include "platform/render/FontResolver.h"

namespace {
// The two arguments of FontResolver::Resolve: a fontconfig pattern and the family.
struct Want {
    const char* pattern;
    const char* family;
};
// Scripts the interface languages need beyond each asset's own face.
const Want kFallbacks[] = {
    {"Noto Sans:style=Regular", "Noto Sans"},
    {"Noto Sans CJK KR:style=Regular", "Noto Sans CJK KR"},
    {"Noto Sans CJK JP:style=Regular", "Noto Sans CJK JP"},
    {"Noto Sans CJK SC:style=Regular", "Noto Sans CJK SC"},
    {"Noto Sans CJK TC:style=Regular", "Noto Sans CJK TC"},
    {"Noto Sans Thai:style=Regular", "Noto Sans Thai"},
    {"Noto Sans Arabic:style=Regular", "Noto Sans Arabic"},
    {"Noto Naskh Arabic:style=Regular", "Noto Naskh Arabic"},
    {"Noto Sans Symbols:style=Regular", "Noto Sans Symbols"},
    {"Noto Sans Symbols2:style=Regular", "Noto Sans Symbols2"},
    {"DejaVu Sans", "DejaVu Sans"},
};
const std::pair<const char*, Want> kAssets[] = {
    {"englishFont", {"Noto Sans:style=Regular", "Noto Sans"}},
    {"englishLightFont", {"Noto Sans:style=Light", "Noto Sans"}},
    {"koreanFont", {"Noto Sans CJK KR:style=Regular", "Noto Sans CJK KR"}},
    {"japanFont", {"Noto Sans CJK JP:style=Regular", "Noto Sans CJK JP"}},
    {"chinaFont", {"Noto Sans CJK SC:style=Regular", "Noto Sans CJK SC"}},
    // Traditional Chinese takes its own forms of the characters both scripts share.
    {"chinaTraditionalFont", {"Noto Sans CJK TC:style=Regular", "Noto Sans CJK TC"}},
    {"englishBoldFont", {"Noto Sans:style=Bold", "Noto Sans"}},
};
} // namespace

// SDL_ttf keeps one FreeType library for the whole process; FreeType lets threads share it as
// long as faces are made and dropped one at a time. Libraries on several threads (the text
// renderer's) take this lock for that, and for SDL_ttf's own start.
static std::mutex& FaceLock() {
    static std::mutex lock;
    return lock;
}

static void StartTtf() {
    std::lock_guard lock(FaceLock());
    // Checked under the lock, so of several libraries starting together just one initialises
    // SDL_ttf.
    if (!TTF_WasInit() && TTF_Init() != 0) Log::Error(std::string("fonts: ") + TTF_GetError());
}

// resolver_ can refer to *ownResolver_ because ownResolver_ is declared, and so built, first.
FontLibrary::FontLibrary() : ownResolver_(std::make_unique<FontResolver>()), resolver_(*ownResolver_) {
    StartTtf();
}

// The resolver is only referred to and must outlive the library.
FontLibrary::FontLibrary(FontResolver& resolver) : resolver_(resolver) { StartTtf(); }

FontLibrary::~FontLibrary() {
    std::lock_guard lock(FaceLock());
    for (auto& [k, o] : open_)
        if (o.font) TTF_CloseFont(o.font);
}

const FontAsset& FontLibrary::Asset(const std::string& name) {
    // Map entries do not move, so the returned reference stays good as long as the library, and
    // FaceFor can use its address as a key.
    if (auto it = assets_.find(name); it != assets_.end()) return it->second.asset;
    const Want* want = nullptr;
    for (auto& [n, w] : kAssets)
        if (name == n) want = &w;
    // Ends after one step, since "englishFont" is in the table.
    if (!want) return Asset("englishFont");
    Entry e;
    e.asset.name = name;
    // Every face the chain can hold, so a growing chain never moves the faces it has.
    e.asset.chain.reserve(1 + std::size(kFallbacks));
    e.own = resolver_.Resolve(want->pattern, want->family);
    if (e.own.file.empty())
        Log::Error(std::string("font not found: ") + want->pattern);
    else
        e.asset.chain.push_back(e.own);
    // Moving the entry keeps the chain's reserved room. The chain can still end up empty when no
    // fallback is found either, so check it before taking index 0.
    Entry& placed = assets_.emplace(name, std::move(e)).first->second;
    // Without its own face, the asset's first face (whose metrics set the lines) is the first fallback.
    if (placed.asset.chain.empty()) GrowChain(placed);
    return placed.asset;
}

void FontLibrary::ResolveEveryFace(FontResolver& resolver) {
    for (const auto& [name, want] : kAssets)
        resolver.Resolve(want.pattern, want.family);
    for (const Want& want : kFallbacks)
        resolver.Resolve(want.pattern, want.family);
}

// Resolves in list order up to i, which must lie within kFallbacks. All assets share the results,
// so each fallback is looked up once per library. The reference lasts only until the next call
// that adds a face.
const FontFace& FontLibrary::Fallback(size_t i) {
    while (fallbacks_.size() <= i) {
        const Want& w = kFallbacks[fallbacks_.size()];
        fallbacks_.push_back(resolver_.Resolve(w.pattern, w.family));
    }
    return fallbacks_[i];
}

bool FontLibrary::GrowChain(Entry& e) {
    while (e.fallbacksTried < std::size(kFallbacks)) {
        const FontFace& f = Fallback(e.fallbacksTried++);
        // Skips faces not found and the asset's own. The index counts as well, since one .ttc file
        // holds several faces. For koreanFont the first call adds Noto Sans; the second passes
        // over CJK KR, its own face, and adds CJK JP, if those are installed.
        if (f.file.empty() || (f.file == e.own.file && f.index == e.own.index)) continue;
        e.asset.chain.push_back(f);
        return true;
    }
    return false;
}

// A file that cannot be opened is remembered as null, so it is logged once and not tried again.
TTF_Font* FontLibrary::Open(const FontFace& face, int pixelSize) {
    const std::string key = face.file + "#" + std::to_string(face.index);
    auto it = open_.find(key);
    if (it == open_.end()) {
        TTF_Font* f = nullptr;
        {
            std::lock_guard lock(FaceLock());
            f = TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index);
        }
        if (!f)
            Log::Error("could not open font " + face.file);
        else
            TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        return open_[key] = {f, pixelSize}, f;
    }
    Opened& o = it->second;
    // The new size is recorded only if setting it worked; otherwise the next call tries again.
    if (o.font && o.pixelSize != pixelSize && TTF_SetFontSize(o.font, pixelSize) == 0)
        o.pixelSize = pixelSize;
    return o.font;
}

// The size is not part of the key, as it does not change which characters a face has. Chains only
// grow at the end, so a remembered index stays right. A remembered answer opens nothing: the
// caller still has to Open the face at its own size.
int FontLibrary::FaceFor(const FontAsset& asset, char32_t ch, int pixelSize) {
    auto key = std::make_pair(&asset, ch);
    if (auto it = faceFor_.find(key); it != faceFor_.end()) return it->second;
    return faceFor_[key] = std::max(0, FindFace(asset, ch, pixelSize));
}

// Not remembered, and may leave faces set to 24 pixels, so Open a face again before using it at
// another size.
bool FontLibrary::DrawsCharacter(const FontAsset& asset, char32_t ch) { return FindFace(asset, ch, 24) >= 0; }

int FontLibrary::FindFace(const FontAsset& asset, char32_t ch, int pixelSize) {
    auto it = assets_.find(asset.name);
    // Only the library's own asset can grow; for a copy, just the faces it already holds are
    // searched.
    Entry* e = it != assets_.end() && &it->second.asset == &asset ? &it->second : nullptr;
    for (size_t i = 0;; ++i) {
        // GrowChain appends to the very chain that asset refers to. With one face that lacks the
        // character, i reaches 1, a fallback is added at index 1 and tested next.
        if (i == asset.chain.size() && !(e && GrowChain(*e))) return -1;
        if (TTF_Font* f = Open(asset.chain[i], pixelSize); f && TTF_GlyphIsProvided32(f, ch))
            return static_cast<int>(i);
    }
}
