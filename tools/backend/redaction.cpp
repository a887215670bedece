/*
 * Masks keys in text in two ways: by parameter name in the query of a request target, and by value
 * anywhere in a text. Everything else is passed on byte for byte, so the masked text still shows
 * what was sent.
 */
#include "redaction.h"

#include <cctype>

namespace backend {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes only for comparing names: api%6Bey becomes apikey, as 6 * 16 + 11 is 107, the letter k.
// An incomplete or invalid escape stays as it is.
std::string decodeQueryName(std::string_view raw) {
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '+') {
            out += ' ';
        } else if (raw[i] == '%' && i + 2 < raw.size() && hexValue(raw[i + 1]) >= 0 && hexValue(raw[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(raw[i + 1]) * 16 + hexValue(raw[i + 2]));
            i += 2;
        } else {
            out += raw[i];
        }
    }
    return out;
}

bool isApiKeyName(std::string_view raw) {
    const std::string name = decodeQueryName(raw);
    constexpr std::string_view kName = "apikey";
    if (name.size() != kName.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(name[i])) != kName[i]) return false;
    }
    return true;
}

}  // namespace

std::string redactApiKeyParams(std::string_view target) {
    const std::size_t question = target.find('?');
    if (question == std::string_view::npos) return std::string(target);
    std::string out(target.substr(0, question + 1));
    std::string_view query = target.substr(question + 1);
    bool first = true;
    while (true) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        if (!first) out += '&';
        first = false;
        const std::size_t equals = pair.find('=');
        // A pair without an equals sign has no value to mask and is copied.
        if (equals != std::string_view::npos && isApiKeyName(pair.substr(0, equals))) {
            out.append(pair.substr(0, equals + 1));
            out.append(kRedacted);
        } else {
            out.append(pair);
        }
        // Leaving only after the last pair keeps empty pairs, so a=1&&b=2 comes out unchanged.
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return out;
}

std::string scrubSecrets(std::string text, const std::vector<std::string>& secrets) {
    for (const std::string& secret : secrets) {
        if (secret.size() < kShortestScrubbedSecret) continue;
        // The search goes on behind the mark, so a secret that occurs within the mark cannot loop
        // forever.
        for (std::size_t at = text.find(secret); at != std::string::npos;
             at = text.find(secret, at + kRedacted.size())) {
            text.replace(at, secret.size(), kRedacted);
        }
    }
    return text;
}

}  // namespace backend
