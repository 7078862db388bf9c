#pragma once
#include <string>

// One face of a font file (a .ttc holds several); an empty file when no face was found.
struct FontFace {
    std::string file;
    int index = 0;
    std::string family;
    bool operator==(const FontFace&) const = default;
};
