#pragma once
#include <map>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

// One face of a font file (a .ttc holds several).
struct FontFace {
    std::string file;
    int index = 0;
    std::string family;
};

// A font asset: its own face first, then the faces that fill in scripts it lacks.
struct FontAsset {
    std::string name;
    std::vector<FontFace> chain;
};

// The fonts of the game, found through fontconfig by family and style (never by path), each with
// a fallback chain so that every interface language renders without missing glyphs.
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    // The asset of that name ("englishFont", "englishLightFont", "koreanFont", "japanFont",
    // "chinaFont"); unknown names give the regular English font.
    const FontAsset& Asset(const std::string& name);
    // The face, opened once, set to a pixel size; nullptr when the file cannot be opened. Each face
    // is one font object whatever the size (opening a large face anew costs milliseconds, and a
    // face per size would pile up under animated text), so read what is needed of it before
    // asking for the same face at another size.
    TTF_Font* Open(const FontFace& face, int pixelSize);
    // Index in the chain of the first face that has this character (0 when none has it).
    int FaceFor(const FontAsset& asset, char32_t ch, int pixelSize);
    // True when some face of the asset's chain has a glyph for this character.
    bool DrawsCharacter(const FontAsset& asset, char32_t ch);

private:
    int FindFace(const FontAsset& asset, char32_t ch, int pixelSize);
    std::map<std::string, FontAsset> assets_;
    struct Opened {
        TTF_Font* font = nullptr;
        int pixelSize = 0;
    };
    std::map<std::string, Opened> open_; // by file#index
    std::map<std::pair<const FontAsset*, char32_t>, int> faceFor_;
};

// Looks a pattern ("Noto Sans:style=Light") up with fontconfig; empty file when the family is absent.
FontFace MatchFont(const std::string& pattern, const std::string& requiredFamily);
