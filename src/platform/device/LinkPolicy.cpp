#include "platform/device/LinkPolicy.h"

#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/storage/Settings.h"

namespace {

constexpr std::string_view kHttps = "https://";
// The stores' own schemes only ever open the store's app, whatever follows.
constexpr std::string_view kStoreSchemes[] = {"market://", "itms-apps://"};
constexpr std::string_view kMailto = "mailto:";

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Spaces, controls and anything outside ASCII: a look-alike letter or a hidden break in an address.
bool PlainAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c <= 0x20 || c >= 0x7f) return false;
    return true;
}

bool HostLabelsOk(std::string_view host) {
    if (host.empty()) return false;
    size_t start = 0;
    while (start <= host.size()) {
        size_t end = host.find('.', start);
        std::string_view label = host.substr(start, end == host.npos ? host.npos : end - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (char c : label)
            if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
        if (end == host.npos) break;
        start = end + 1;
    }
    return true;
}

// "host" or "host:port" (port 1-65535), lower-cased; nothing when either part is not plain.
std::optional<LinkPolicy::Place> ParseAuthority(std::string_view authority, int defaultPort) {
    std::string host(authority);
    int port = defaultPort;
    if (size_t colon = host.rfind(':'); colon != host.npos) {
        std::string_view digits = std::string_view(host).substr(colon + 1);
        if (digits.empty() || digits.size() > 5) return std::nullopt;
        port = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return std::nullopt;
            port = port * 10 + (c - '0');
        }
        if (port < 1 || port > 65535) return std::nullopt;
        host.resize(colon);
    }
    for (char& c : host)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (!HostLabelsOk(host)) return std::nullopt;
    return LinkPolicy::Place{std::move(host), port};
}

// One recipient and nothing but a subject and a body after it, as the feedback mail is made.
bool IsPlainMail(std::string_view url) {
    std::string_view rest = url.substr(kMailto.size());
    std::string_view address = rest.substr(0, rest.find('?'));
    size_t at = address.find('@');
    if (at == 0 || at == address.npos || at + 1 == address.size() ||
        address.find('@', at + 1) != address.npos)
        return false;
    if (address.find_first_of(",;%\\/") != address.npos) return false;
    return PlainAscii(url);
}

void AddLinksUnder(const nlohmann::json& node, std::set<LinkPolicy::Place>& to) {
    if (node.is_string()) {
        if (auto place = LinkPolicy::PlaceOf(node.get<std::string>()))
            if (StartsWith(node.get<std::string>(), kHttps)) to.insert(*place);
    } else if (node.is_object() || node.is_array()) {
        for (const auto& child : node)
            AddLinksUnder(child, to);
    }
}

} // namespace

const std::vector<std::string>& LinkPolicy::StoreHosts() {
    static const std::vector<std::string> hosts = {"play.google.com", "apps.apple.com"};
    return hosts;
}

LinkPolicy::LinkPolicy() { Allow(StoreHosts()); }

void LinkPolicy::Allow(const std::vector<std::string>& hosts) {
    for (const std::string& h : hosts)
        if (PlainAscii(h) && h.find_first_of("/@\\%[?#") == h.npos)
            if (auto place = ParseAuthority(h, 443)) allowed_.insert(*place);
}

LinkPolicy LinkPolicy::FromSettings(const Settings& settings) {
    LinkPolicy p;
    const nlohmann::json& root = settings.Root();
    // A list in the settings replaces the stores' own: a build for one store names only its hosts.
    try {
        const nlohmann::json::json_pointer list("/links/storeHosts");
        if (root.contains(list) && root.at(list).is_array()) {
            p.allowed_.clear();
            p.Allow(settings.GetStringList("/links/storeHosts"));
        }
    } catch (const nlohmann::json::exception&) {
    }
    // The pages the game opens itself (its store page, Quizlark's, help) are allowed because the
    // settings name them there.
    for (const char* under : {"storeLinks", "links"})
        if (root.contains(under)) AddLinksUnder(root.at(under), p.allowed_);
    return p;
}

std::optional<LinkPolicy::Place> LinkPolicy::PlaceOf(const std::string& url) {
    int defaultPort = -1;
    size_t prefix = 0;
    if (StartsWith(url, kHttps)) {
        defaultPort = 443;
        prefix = kHttps.size();
    } else {
        for (std::string_view s : kStoreSchemes)
            if (StartsWith(url, s)) defaultPort = 0, prefix = s.size();
    }
    if (defaultPort < 0 || !PlainAscii(url) || url.find('\\') != url.npos) return std::nullopt;
    std::string_view rest = std::string_view(url).substr(prefix);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // Userinfo ("store.example@evil.example"), escapes and literal addresses are never a store's.
    if (authority.find_first_of("@%[]") != authority.npos) return std::nullopt;
    return ParseAuthority(authority, defaultPort);
}

bool LinkPolicy::IsOpenableShape(const std::string& url) {
    if (StartsWith(url, kMailto)) return IsPlainMail(url);
    return PlaceOf(url).has_value();
}

bool LinkPolicy::Allows(const std::string& url, std::string* why, std::string* host) const {
    if (host) host->clear();
    if (!IsOpenableShape(url)) {
        if (why) *why = "refused to open an address of a scheme or shape the game does not use: " + url;
        return false;
    }
    if (!StartsWith(url, kHttps)) return true; // a mail, or a store's own scheme
    Place place = *PlaceOf(url);
    if (allowed_.count(place)) return true;
    std::string named = place.second == 443 ? place.first : place.first + ":" + std::to_string(place.second);
    if (host) *host = named;
    if (why) *why = "refused to open a link to " + named + ", a host the settings do not name: " + url;
    return false;
}
