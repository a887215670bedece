/*
 * Takes secrets out of text before it is logged, in two ways. redactApiKeys and redactUserInfo
 * find them by their place in an address, and SecretRedactor then blanks the known values wherever
 * else they occur. An API key value is cut out, leaving "apikey=" in place, while user info and
 * known values are replaced by kBlank.
 */
#include "net/redact.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::string_view kApiKey = "apikey=";
constexpr std::size_t kShortestSecret = 6;

bool isKeyCharacter(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '-' || c == '_' || c == '.' || c == '~' || c == '%' || c == '+' || c == '/' ||
           c == '=';
}

// word must be lower case, since only text is folded, and at must not exceed text.size(), or the
// subtraction would wrap.
bool startsWithIgnoringCase(std::string_view text, std::size_t at, std::string_view word) {
    if (text.size() - at < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i]) return false;
    }
    return true;
}

// Where the value of the next "?apikey=" or "&apikey=" at or after `from`
// starts, or npos.
std::size_t nextKeyValue(std::string_view text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i) {
        if ((text[i] == '?' || text[i] == '&') && startsWithIgnoringCase(text, i + 1, kApiKey)) {
            return i + 1 + kApiKey.size();
        }
    }
    return std::string_view::npos;
}

std::size_t valueEnd(std::string_view text, std::size_t start) {
    std::size_t end = start;
    while (end < text.size() && isKeyCharacter(text[end])) ++end;
    return end;
}

}  // namespace

std::string redactApiKeys(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t value = nextKeyValue(text, 0); value != std::string_view::npos;
         value = nextKeyValue(text, copied)) {
        out.append(text.substr(copied, value - copied));
        // For "/p?apikey=abc123&x=1" the value starts at 10 and ends at 16, so the output is
        // "/p?apikey=&x=1".
        copied = valueEnd(text, value);
    }
    out.append(text.substr(copied));
    return out;
}

std::string redactUserInfo(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    // "://", or ":\/\/" as JSON may write it in a server's answer.
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t plain = text.find("://", from), escaped = text.find(":\\/\\/", from);
        // npos is the largest size_t, so min picks whichever form was found, or npos when neither
        // was.
        const std::size_t scheme = std::min(plain, escaped);
        if (scheme == std::string_view::npos) break;
        const std::size_t start = scheme + (scheme == plain ? 3 : 5);
        from = start;
        // The authority ends where the path, query or fragment starts, or where the address does.
        std::size_t end = start;
        while (end < text.size() && std::string_view("/?#\\\"<> \t\r\n").find(text[end]) == std::string_view::npos)
            ++end;
        // The last '@' is taken, so a password that contains one is covered whole.
        const std::size_t at = text.substr(start, end - start).rfind('@');
        if (at == std::string_view::npos || at == 0) continue;
        out.append(text.substr(copied, start - copied));
        out.append(SecretRedactor::kBlank);
        // Copying resumes at the '@' itself: "://user:pw@host/p" becomes "://", the blank, then
        // "@host/p".
        copied = start + at;
        from = end;
    }
    out.append(text.substr(copied));
    return out;
}

std::string redactAddressSecrets(std::string_view text) { return redactUserInfo(redactApiKeys(text)); }

std::string apiKeyOf(std::string_view address) {
    const std::size_t value = nextKeyValue(address, 0);
    if (value == std::string_view::npos) return "";
    return std::string(address.substr(value, valueEnd(address, value) - value));
}

SecretRedactor::SecretRedactor(std::vector<std::string> secrets) {
    for (auto& secret : secrets) {
        // An empty secret would match at every position and keep the replacing loop in operator()
        // from ending.
        if (secret.size() >= kShortestSecret) secrets_.push_back(std::move(secret));
    }
    // Longest first, so a secret that contains another is blanked whole.
    std::sort(secrets_.begin(), secrets_.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    secrets_.erase(std::unique(secrets_.begin(), secrets_.end()), secrets_.end());
}

std::string SecretRedactor::operator()(std::string_view text) const {
    std::string out = redactAddressSecrets(text);
    for (const auto& secret : secrets_) {
        // The search goes on behind the inserted blank, so the blank is never searched itself. The
        // longest-first order matters here: with "abcdef" and "abcdefgh" both held, replacing the
        // shorter first would leave "gh" behind.
        for (std::size_t at = out.find(secret); at != std::string::npos; at = out.find(secret, at + kBlank.size())) {
            out.replace(at, secret.size(), kBlank);
        }
    }
    return out;
}
