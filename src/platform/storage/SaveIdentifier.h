#pragma once
#include <string>
#include <string_view>

// A save identifier "file?tag=tag" split into its file name and tag (empty when there is none).
struct SaveIdentifier {
    std::string file;
    std::string tag;

    // Splits `id`; an identifier without "?tag=" names the whole file's single value.
    static SaveIdentifier Parse(std::string_view id) {
        SaveIdentifier out;
        size_t q = id.find("?tag=");
        if (q == std::string_view::npos) {
            out.file = std::string(id);
        } else {
            out.file = std::string(id.substr(0, q));
            out.tag = std::string(id.substr(q + 5));
        }
        return out;
    }
    // The member of the file's object that holds the value.
    std::string Member() const { return tag.empty() ? std::string("value") : tag; }
};
