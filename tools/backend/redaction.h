#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace backend {

inline constexpr std::string_view kRedacted = "<redacted>";

// The request target with the value of every "apikey" query parameter
// replaced by "<redacted>". The name is matched after percent-decoding and
// without regard to case, so an encoded name cannot slip a key through.
std::string redactApiKeyParams(std::string_view target);

// Hides every verbatim copy of the given secrets. Secrets shorter than
// kShortestScrubbedSecret are left alone: hiding every "a" in a body would
// wreck the record without protecting anything.
inline constexpr std::size_t kShortestScrubbedSecret = 6;
std::string scrubSecrets(std::string text, const std::vector<std::string>& secrets);

}  // namespace backend
