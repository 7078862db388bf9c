#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/FontFace.h"

typedef struct _TTF_Font TTF_Font;
class FontResolver;

// A font asset: its own face first, then the faces that fill in scripts it lacks. The chain grows
// as text needs it: a fallback is looked up only once no face before it has a character asked for,
// and a face, once in the chain, keeps its place.
struct FontAsset {
    std::string name;
    std::vector<FontFace> chain;
};

// The fonts of the game, found through fontconfig by family and style (never by path), each with
// a fallback chain so that every interface language renders without missing glyphs. Nothing is
// looked up or opened before text asks for it.
class FontLibrary {
public:
    // A library with a resolver of its own that remembers nothing between runs.
    FontLibrary();
    // A library finding its faces through `resolver` (shared by the libraries of several threads).
    explicit FontLibrary(FontResolver& resolver);
    ~FontLibrary();
    // The resolver this library finds its faces through.
    FontResolver& resolver() { return resolver_; }
    // The asset of that name ("englishFont", "englishLightFont", "koreanFont", "japanFont",
    // "chinaFont" for Simplified Chinese, "chinaTraditionalFont"); unknown names give the regular
    // English font.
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
    // Looks up every face any asset or fallback may ask for, so that later asks are answered from
    // `resolver`'s memory (fontconfig's start and a lookup per face are too long for one frame).
    static void ResolveEveryFace(FontResolver& resolver);

private:
    struct Entry {
        FontAsset asset;
        FontFace own;
        size_t fallbacksTried = 0; // of the fallback list, in order
    };
    int FindFace(const FontAsset& asset, char32_t ch, int pixelSize);
    // Adds the next fallback that exists to the asset's chain; false when none is left.
    bool GrowChain(Entry& e);
    const FontFace& Fallback(size_t i);

    std::unique_ptr<FontResolver> ownResolver_;
    FontResolver& resolver_;
    std::map<std::string, Entry> assets_;
    std::vector<FontFace> fallbacks_; // looked up as far as needed, in the fallback list's order
    struct Opened {
        TTF_Font* font = nullptr;
        int pixelSize = 0;
    };
    std::map<std::string, Opened> open_; // by file#index
    std::map<std::pair<const FontAsset*, char32_t>, int> faceFor_;
};
