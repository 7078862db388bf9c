#include "platform/render/FontLibrary.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <fontconfig/fontconfig.h>

#include "platform/log/Log.h"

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

FontLibrary::FontLibrary() {
    if (!TTF_WasInit() && TTF_Init() != 0) Log::Error(std::string("fonts: ") + TTF_GetError());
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
}

FontLibrary::~FontLibrary() {
    for (auto& [k, f] : open_)
        if (f) TTF_CloseFont(f);
}

const FontAsset& FontLibrary::Asset(const std::string& name) {
    auto it = assets_.find(name);
    return it != assets_.end() ? it->second : assets_.at("englishFont");
}

TTF_Font* FontLibrary::Open(const FontFace& face, int pixelSize) {
    auto key = std::make_pair(face.file + "#" + std::to_string(face.index), pixelSize);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index);
    if (!f)
        Log::Error("could not open font " + face.file);
    else
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    return open_[key] = f;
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
