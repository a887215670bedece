/*
 * Rewrites text so that it stays on one line and shows what it holds. ASCII is handled byte by
 * byte, the rest by whole UTF-8 sequences, and what needs no escape is copied as it stands.
 */
#include "engine/core/log_text.h"

#include <cstdio>

#include "engine/core/utf8.h"

namespace engine {

namespace {

// Characters a terminal or a log viewer acts on instead of showing.
bool actsOnDisplay(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F || c == 0x061C;
}

void appendByteEscape(std::string& out, unsigned char byte) {
    switch (byte) {
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        default: break;
    }
    // Room for four characters and the closing null: byte 0x1b gives "\x1b".
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
    out += escaped;
}

}  // namespace

std::string escapeForLog(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            if (byte < 0x20 || byte == 0x7F) appendByteEscape(out, byte);
            else out += static_cast<char>(byte);
            ++at;
            continue;
        }
        const auto [codePoint, length] = readUtf8At(text, at);
        // No sequence could be read here. Only this one byte is escaped and skipped, so valid text
        // right after it is still found.
        if (length == 0) {
            appendByteEscape(out, byte);
            ++at;
        } else if (actsOnDisplay(codePoint)) {
            char escaped[12];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(codePoint));
            out += escaped;
            at += length;
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
    }
    return out;
}

}  // namespace engine
