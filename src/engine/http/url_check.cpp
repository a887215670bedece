/*
 * Decides from the text of a request's address whether it may start, without any lookup. Control
 * characters and the scheme are checked for every request, literal hosts only under a public-only
 * rule. The one step that may block, looking up a trusted host's name, is left to
 * trustedHostIsOnOwnNetwork.
 */
#include "engine/http/url_check.h"

#include <algorithm>
#include <optional>

#include "engine/http/peer_address.h"

namespace engine {

namespace {

// The prefix must be lower case already, since only the text is folded.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char p, char t) { return p == static_cast<char>(t >= 'A' && t <= 'Z' ? t - 'A' + 'a' : t); });
}

// A trusted host written as an address or "localhost" is judged without a lookup; none for a name.
std::optional<bool> trustedHostIsLocalLiteral(const PeerRule& rule) {
    // The trusted host is read as a full URL; without "://" hostOfUrl gives "" and the rule stays
    // in force.
    const std::string host = hostOfUrl(rule.trustedHost);
    if (host.empty()) return false;
    if (std::optional<AddressKind> kind = kindOfLiteral(host)) return *kind != AddressKind::Public;
    return std::nullopt;
}

}  // namespace

std::string addressRefusal(const HttpRequestSpec& spec) {
    const std::string_view url = spec.url;
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; }))
        return "request refused: the address holds a control character";
    if (!startsWithIgnoringCase(url, "http://") && !startsWithIgnoringCase(url, "https://"))
        return "request refused: only http and https addresses are fetched";
    if (!spec.peers.publicOnly) return "";
    const std::optional<AddressKind> kind = kindOfLiteral(hostOfUrl(url));
    if (!kind || *kind == AddressKind::Public) return "";
    if (trustedHostIsLocalLiteral(spec.peers).value_or(true)) return "";  // a name: decided where it connects
    return "request refused: " + hostOfUrl(url) + " is " + describe(*kind);
}

bool trustedHostIsOnOwnNetwork(const PeerRule& rule) {
    if (std::optional<bool> literal = trustedHostIsLocalLiteral(rule)) return *literal;
    return hostIsOnOwnNetwork(hostOfUrl(rule.trustedHost));
}

}  // namespace engine
