#pragma once
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class Settings;

// Which web hosts the game may send the player to: the stores' hosts and whatever the settings name
// (the store hosts list, every link under the store links, the feedback address). Anything else, a
// promoted app's link to a stranger included, is refused.
class LinkPolicy {
public:
    // A web host and port ("play.google.com", 443).
    using Place = std::pair<std::string, int>;

    // The two stores' hosts only.
    LinkPolicy();
    // The stores' hosts (or "/links/storeHosts" when the settings give that list), and the host of
    // every link found under "/storeLinks" and "/links" of the settings.
    static LinkPolicy FromSettings(const Settings& settings);
    // Also allows each of `hosts` ("host" or "host:port").
    void Allow(const std::vector<std::string>& hosts);

    // Whether `url` may be opened; when not, `why` says so in a line for the log and `host` names the
    // host refused (empty when the address is malformed or of a scheme the game does not use).
    bool Allows(const std::string& url, std::string* why = nullptr, std::string* host = nullptr) const;
    // The host and port of an https or store-scheme address, lower-cased; nothing when it is not a
    // plain one: userinfo, percent-escapes, backslashes, brackets, non-ASCII, spaces, a bad port.
    static std::optional<Place> PlaceOf(const std::string& url);
    // True for the shapes of address the game opens at all (https, mailto, market, itms-apps),
    // whatever the host.
    static bool IsOpenableShape(const std::string& url);

    // The hosts the two stores use for their pages, allowed unless the settings give a list.
    static const std::vector<std::string>& StoreHosts();

private:
    std::set<Place> allowed_;
};
