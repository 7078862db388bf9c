/*
 * Turns the show counts into a JSON document and back, leaving the file work to store_. The
 * document holds "day" and an object "placements", whose entries carry "count" and "lastShown";
 * Read and Write must agree on these names.
 */
#include "platform/services/HouseAdShowsFile.h"

#include <optional>
#include <utility>

HouseAdShowsFile::HouseAdShowsFile(FileSystem& fs, std::string dataDir) : store_(fs, std::move(dataDir)) {}

std::string HouseAdShowsFile::Path() const { return store_.Dir() + "/" + kFileName; }

HouseAdShows HouseAdShowsFile::Read() {
    HouseAdShows shows;
    std::optional<nlohmann::ordered_json> doc = store_.Read(kFileName);
    if (!doc) return shows;
    if (auto it = doc->find("day"); it != doc->end() && it->is_string()) shows.day = it->get<std::string>();
    if (auto it = doc->find("placements"); it != doc->end() && it->is_object())
        for (auto& [name, p] : it->items()) {
            if (!p.is_object()) continue;
            auto count = p.find("count"), last = p.find("lastShown");
            // Starts from zeros, and a member of the wrong kind leaves its zero: {"count": "3",
            // "lastShown": 100} reads as no shows, the last at 100.
            HouseAdShows::Placement one;
            if (count != p.end() && count->is_number_integer()) one.count = count->get<int>();
            if (last != p.end() && last->is_number_integer()) one.lastShown = last->get<int64_t>();
            shows.placements[name] = one;
        }
    return shows;
}

bool HouseAdShowsFile::Write(const HouseAdShows& shows) {
    nlohmann::ordered_json doc;
    doc["day"] = shows.day;
    // Made an object explicitly, since with no placements a default value would be written as
    // null.
    nlohmann::ordered_json all = nlohmann::ordered_json::object();
    for (const auto& [name, p] : shows.placements)
        all[name] = {{"count", p.count}, {"lastShown", p.lastShown}};
    doc["placements"] = std::move(all);
    return store_.Write(kFileName, doc);
}
