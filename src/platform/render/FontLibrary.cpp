#include "platform/render/FontLibrary.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <fontconfig/fontconfig.h>
#include <mutex>

#include "platform/log/Log.h"
#include "platform/render/Utf8.h"

FontFace MatchFont(const std::string& pattern, const std::string& requiredFamily) {
    FontFace face;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!pat) return face;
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

FontLibrary::FontLibrary() {
    {
        std::lock_guard lock(FaceLock());
        if (!TTF_WasInit() && TTF_Init() != 0) Log::Error(std::string("fonts: ") + TTF_GetError());
    }
    std::vector<FontFace> fallbacks;
    for (auto& w : kFallbacks) {
        FontFace f = MatchFont(w.pattern, w.family);
        if (!f.file.empty()) fallbacks.push_back(f);
    }
    for (auto& [name, want] : kAssets) {
        FontAsset a;
        a.name = name;
        FontFace own = MatchFont(want.pattern, want.family);
        if (own.file.empty())
            Log::Error(std::string("font not found: ") + want.pattern);
        else
            a.chain.push_back(own);
        for (auto& f : fallbacks)
            if (f.file != own.file || f.index != own.index) a.chain.push_back(f);
        assets_[name] = std::move(a);
    }
    // Opened and used once now, before the first frame: opening a large face and its first
    // shaping and glyphs take milliseconds each.
    for (auto& [name, a] : assets_)
        for (const FontFace& face : a.chain) {
            const bool fresh = open_.count(face.file + "#" + std::to_string(face.index)) == 0;
            TTF_Font* f = Open(face, 32);
            if (!fresh || !f) continue;
            std::u32string sample;
            for (char32_t ch : std::u32string(U"Aa1가あ中"))
                if (TTF_GlyphIsProvided32(f, ch)) sample += ch;
            if (SDL_Surface* s = sample.empty() ? nullptr
                                                : TTF_RenderUTF8_Blended(f, EncodeUtf8(sample).c_str(),
                                                                         {255, 255, 255, 255}))
                SDL_FreeSurface(s);
        }
}

FontLibrary::~FontLibrary() {
    std::lock_guard lock(FaceLock());
    for (auto& [k, o] : open_)
        if (o.font) TTF_CloseFont(o.font);
}

const FontAsset& FontLibrary::Asset(const std::string& name) {
    auto it = assets_.find(name);
    return it != assets_.end() ? it->second : assets_.at("englishFont");
}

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
    if (o.font && o.pixelSize != pixelSize && TTF_SetFontSize(o.font, pixelSize) == 0)
        o.pixelSize = pixelSize;
    return o.font;
}

int FontLibrary::FaceFor(const FontAsset& asset, char32_t ch, int pixelSize) {
    auto key = std::make_pair(&asset, ch);
    if (auto it = faceFor_.find(key); it != faceFor_.end()) return it->second;
    return faceFor_[key] = std::max(0, FindFace(asset, ch, pixelSize));
}

bool FontLibrary::DrawsCharacter(const FontAsset& asset, char32_t ch) { return FindFace(asset, ch, 24) >= 0; }

int FontLibrary::FindFace(const FontAsset& asset, char32_t ch, int pixelSize) {
    for (size_t i = 0; i < asset.chain.size(); ++i)
        if (TTF_Font* f = Open(asset.chain[i], pixelSize); f && TTF_GlyphIsProvided32(f, ch))
            return static_cast<int>(i);
    return -1;
}
