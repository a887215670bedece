/*
 * Builds JSON text piece by piece in one string, out_. Named members first go through memberName,
 * which tells from the last character written whether a comma is due, so no nesting state is kept.
 * Names and text values go through quoted, which copies plain runs whole and passes other bytes to
 * appendEscaped or utf8SequenceLength. The caller must pair each beginObject with an endObject, as
 * nothing here checks it.
 */
#include "net/json_writer.h"

#include <charconv>
#include <cmath>

#include "engine/core/float_text.h"

namespace {

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence that starts at text[i], or 0 when
// there is none; `skip` then tells how many bytes one replacement stands for
// (the longest prefix of a sequence that could have been valid).
size_t utf8SequenceLength(std::string_view text, size_t i, size_t& skip) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t trailing = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        trailing = 1;
    } else if (lead == 0xE0) {
        trailing = 2;
        low = 0xA0;  // no overlong forms
    } else if (lead == 0xED) {
        trailing = 2;
        high = 0x9F;  // no surrogates
    } else if (lead >= 0xE1 && lead <= 0xEF) {
        trailing = 2;
    } else if (lead == 0xF0) {
        trailing = 3;
        // A second byte of 80 to 8F would encode a value below U+10000, which has a shorter form.
        low = 0x90;
    } else if (lead >= 0xF1 && lead <= 0xF3) {
        trailing = 3;
    } else if (lead == 0xF4) {
        trailing = 3;
        high = 0x8F;  // nothing past U+10FFFF
    } else {
        skip = 1;
        return 0;
    }
    size_t j = 1;
    for (; j <= trailing && i + j < text.size(); ++j) {
        const auto c = static_cast<unsigned char>(text[i + j]);
        // Only the second byte has a narrowed range; later ones take 80 to BF.
        const unsigned char lo = j == 1 ? low : 0x80;
        const unsigned char hi = j == 1 ? high : 0xBF;
        if (c < lo || c > hi) break;
    }
    // j passes trailing only when every expected byte was present and in range. For E2 82 41 the
    // loop breaks at j = 2, so skip is 2 and the 41 is read afresh as the letter A. skip is at
    // least 1, which keeps quoted moving forward.
    if (j > trailing) return trailing + 1;
    skip = j;
    return 0;
}

void appendEscaped(std::string& out, unsigned char c) {
    switch (c) {
        case '"': out += "\\\""; return;
        case '\\': out += "\\\\"; return;
        case '\b': out += "\\b"; return;
        case '\f': out += "\\f"; return;
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        default: {
            constexpr char hex[] = "0123456789abcdef";
            out += "\\u00";
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0x0F]);
        }
    }
}

}  // namespace

void JsonWriter::beginObject() { out_.push_back('{'); }

void JsonWriter::beginObject(std::string_view name) {
    memberName(name);
    out_.push_back('{');
}

void JsonWriter::endObject() { out_.push_back('}'); }

void JsonWriter::intMember(std::string_view name, int64_t value) {
    memberName(name);
    // The longest value, the int64_t minimum, takes 20 characters. to_chars writes no terminator,
    // so its end pointer bounds the append.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, result.ptr);
}

void JsonWriter::boolMember(std::string_view name, bool value) {
    memberName(name);
    out_ += value ? "true" : "false";
}

void JsonWriter::floatMember(std::string_view name, float value) {
    memberName(name);
    if (!std::isfinite(value)) {
        out_.push_back('0');
        return;
    }
    out_ += engine::shortestFloatText(value);
}

void JsonWriter::textMember(std::string_view name, std::string_view value) {
    memberName(name);
    quoted(value);
}

void JsonWriter::memberName(std::string_view name) {
    // No value ends in '{', since strings close with a quote, so a '{' here means the object was
    // just opened and its first member takes no comma.
    if (!out_.empty() && out_.back() != '{') out_.push_back(',');
    quoted(name);
    out_.push_back(':');
}

void JsonWriter::quoted(std::string_view value) {
    out_.push_back('"');
    size_t plainFrom = 0;
    size_t i = 0;
    while (i < value.size()) {
        const auto c = static_cast<unsigned char>(value[i]);
        if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
            ++i;
            continue;
        }
        out_.append(value, plainFrom, i - plainFrom);
        if (c < 0x80) {
            appendEscaped(out_, c);
            ++i;
        } else {
            size_t skip = 0;
            if (const size_t length = utf8SequenceLength(value, i, skip)) {
                out_.append(value, i, length);
                i += length;
            } else {
                out_ += replacementCharacter;
                i += skip;
            }
        }
        plainFrom = i;
    }
    out_.append(value, plainFrom, value.size() - plainFrom);
    out_.push_back('"');
}
