// Run by the build: notes that the content the game is built with passes the start's check in every
// culture, so that a first start on the same bytes need not check them again.
//   brimvale-content-note CONTENT_DIR OUT.cpp
#include <cstdio>
#include <fstream>
#include <string>

#include "base/CountryType.h"
#include "platform/text/CultureCase.h"
#include "puzzle/model/ContentCheckRecord.h"
#include "puzzle/model/ContentChecker.h"
#include "puzzle/model/ContentError.h"
#include "puzzle/model/ContentFile.h"
#include "puzzle/model/StageMapParser.h"

namespace {

// True when nothing the check upper-cases (the stage files, the catalogues' words) has an upper case in
// any culture: then every culture reads the same levels and the check's verdict is the same for all.
bool SameInEveryCulture(const std::filesystem::path& content, const StageMapManager::Texts& stages) {
    for (const auto& [ct, texts] : stages)
        for (const std::string& text : texts)
            if (!CultureCase::UpperInEveryCulture(text)) return false;
    for (CountryType ct : kContentLanguages) {
        const std::string name = std::string("collection/") + CountryTypeName(ct) + ".txt";
        const std::optional<std::string> text =
            ContentFile::ReadIfPresent(content / name, name, ContentFile::kCatalogueBytes);
        if (!text) continue;
        // A category's name ("*Animals") is shown as it is written.
        for (std::string_view line : StageMapParser::SplitLines(*text))
            if (!line.starts_with('*') && !CultureCase::UpperInEveryCulture(line)) return false;
    }
    return true;
}

std::string NoteOf(const std::filesystem::path& content) {
    StageMapManager::Texts stages;
    std::string any;
    try {
        if (!ContentCheckRecord::Digest(content, "en-US", &stages, &any)) return {};
        if (!SameInEveryCulture(content, stages)) {
            std::fprintf(stderr, "brimvale-content-note: the content's letters depend on the culture: "
                                 "each first start checks it\n");
            return {};
        }
        (void)ContentChecker::CheckAtStart(content, "en-US", std::move(stages));
    } catch (const ContentError& e) {
        std::fprintf(stderr, "brimvale-content-note: %s: each first start checks it\n", e.what());
        return {};
    }
    return any;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: brimvale-content-note CONTENT_DIR OUT.cpp\n", stderr);
        return 2;
    }
    const std::string source =
        "// Written by brimvale-content-note from " + std::string(argv[1]) +
        ".\n#include \"app/ShippedContentNote.h\"\n\nconst char* ShippedContentNote() { "
        "return \"" +
        NoteOf(argv[1]) + "\"; }\n";
    std::ofstream out(argv[2], std::ios::trunc);
    out << source;
    return out.flush() ? 0 : 1;
}
