#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// Writes the one-line JSON the servers take: no whitespace, members in call
// order. Member kinds have distinct names so a string literal can never bind
// to the bool overload.
class JsonWriter {
public:
    void beginObject();
    void beginObject(std::string_view name);
    void endObject();

    void intMember(std::string_view name, int64_t value);
    void boolMember(std::string_view name, bool value);
    // Shortest text that reads back as the same float (1.5, 0, 3.4e+38);
    // NaN and infinities have no JSON form and are written as 0.
    void floatMember(std::string_view name, float value);
    // Quote, backslash and control characters are escaped, other UTF-8 is
    // kept as is; bytes that are not valid UTF-8 become U+FFFD so the body
    // stays valid.
    void textMember(std::string_view name, std::string_view value);

    const std::string& text() const { return out_; }
    std::string take() { return std::move(out_); }

private:
    void memberName(std::string_view name);
    void quoted(std::string_view value);

    std::string out_;
};
