/*
 * Decides which links may be opened and how a link is written to a log. The allowed schemes are a
 * fixed base plus those read from the build settings, and a link is judged by its characters first
 * and its scheme second. Both sides go through schemeOf, so they are compared in the same
 * lower-case form.
 */
#include "platform/open_link_policy.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log_text.h"
#include "engine/platform/build_settings.h"
#include "net/redact.h"

namespace {

constexpr std::size_t kLongestLoggedLink = 300;

bool isSchemeCharacter(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '+' || c == '-' || c == '.';
}

}  // namespace

std::string schemeOf(std::string_view link) {
    const std::size_t colon = link.find(':');
    if (colon == std::string_view::npos || colon == 0) return "";
    if (!std::isalpha(static_cast<unsigned char>(link[0]))) return "";
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        if (!isSchemeCharacter(link[i])) return "";
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(link[i])));
    }
    return scheme;
}

OpenLinkPolicy OpenLinkPolicy::fromSettings(const engine::BuildSettings& settings) {
    OpenLinkPolicy policy;
    // market: is how a store link to another app is normally written, and
    // promoted games arrive that way from the remote configuration.
    policy.schemes_ = {"http", "https", "market"};
    for (const std::string* link :
         {&settings.links.storeAppPage, &settings.links.storeDeveloperPage, &settings.links.communityDeepLink,
          &settings.links.communityWebPage, &settings.links.promotedLink}) {
        // An empty or schemeless setting adds nothing, and a scheme already listed is not added
        // twice.
        std::string scheme = schemeOf(*link);
        if (!scheme.empty() &&
            std::find(policy.schemes_.begin(), policy.schemes_.end(), scheme) == policy.schemes_.end())
            policy.schemes_.push_back(std::move(scheme));
    }
    return policy;
}

std::string OpenLinkPolicy::refusal(std::string_view link) const {
    if (link.empty()) return "the link is empty";
    // Taken as unsigned, so bytes above 0x7f, as in UTF-8 text, do not count as control
    // characters.
    if (std::any_of(link.begin(), link.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; }))
        return "the link holds spaces or control characters";
    const std::string scheme = schemeOf(link);
    if (scheme.empty()) return "the link has no scheme";
    if (std::find(schemes_.begin(), schemes_.end(), scheme) == schemes_.end())
        return "the scheme \"" + scheme + "\" is not one the game opens";
    return "";
}

std::string printableLink(std::string_view link) {
    // The limit counts input bytes before redaction and escaping, so the result itself can be
    // longer than 300.
    std::string out = engine::escapeForLog(redactUserInfo(link.substr(0, kLongestLoggedLink)));
    if (link.size() > kLongestLoggedLink) out += "...";
    return out;
}
