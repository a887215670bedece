#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
struct BuildSettings;
}

// Which links the game hands on: http, https and the app store's market:,
// and the schemes of the store and community links the build settings name. Links may come from
// the remote configuration, so anything else is refused.
class OpenLinkPolicy {
public:
    static OpenLinkPolicy fromSettings(const engine::BuildSettings& settings);

    // Empty when the link may be opened, else why not.
    std::string refusal(std::string_view link) const;
    const std::vector<std::string>& schemes() const { return schemes_; }

private:
    std::vector<std::string> schemes_;  // lower case
};

// The link's scheme in lower case, or "" when it does not start with a valid one.
std::string schemeOf(std::string_view link);

// The link as it may appear in a log line: control characters escaped, long links cut.
std::string printableLink(std::string_view link);
