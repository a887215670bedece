/*
 * Pins down the exact bytes JsonWriter produces: string escaping, repair of invalid UTF-8, number
 * formatting, and commas between members and nested objects. The helpers wrap one value in a
 * one-member object, and most results are also passed to an independent JSON parser, so a mistake
 * shared by the writer and the expected text is still caught.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/json_writer.h"

namespace {

// Goes through the full begin, member, end, take sequence, so the result is a complete document
// that a parser accepts.
std::string textBody(std::string_view text) {
    JsonWriter out;
    out.beginObject();
    out.textMember("t", text);
    out.endObject();
    return out.take();
}

std::string floatBody(float value) {
    JsonWriter out;
    out.beginObject();
    out.floatMember("f", value);
    out.endObject();
    return out.take();
}

TEST(JsonWriter, EscapesQuoteBackslashAndControlCharactersOnly) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // The NUL case passes its length, 7, because a string built from a plain literal would end at
    // the first zero byte.
    const std::vector<Case> cases = {
        {"", R"({"t":""})"},
        {"a\"b", R"({"t":"a\"b"})"},
        {"back\\slash", R"({"t":"back\\slash"})"},
        {"\b\f\n\r\t", R"({"t":"\b\f\n\r\t"})"},
        {std::string("nul\0end", 7), R"({"t":"nul\u0000end"})"},
        {"\x01\x1f", R"({"t":"\u0001\u001f"})"},
        {"a/b\x7f", "{\"t\":\"a/b\x7f\"}"},  // not control characters in JSON
        {"Ti\xE1\xBA\xBFng Vi\xE1\xBB\x87t", "{\"t\":\"Ti\xE1\xBA\xBFng Vi\xE1\xBB\x87t\"}"},
        {"\xF0\x9F\x8E\xA8 \xE2\x80\xA8", "{\"t\":\"\xF0\x9F\x8E\xA8 \xE2\x80\xA8\"}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        const std::string body = textBody(c.text);
        EXPECT_EQ(body, c.expected);
        // Parsing back must restore the original bytes, which shows that the escapes mean the
        // right thing and not merely that they match the table.
        EXPECT_EQ(nlohmann::json::parse(body)["t"].get<std::string>(), c.text);
    }
}

TEST(JsonWriter, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        std::string text;
        std::string expectedText;
    };
    // A sequence that starts correctly but is cut short becomes one replacement character, as with
    // E2 82. Bytes that can never form a character are replaced one by one, so the surrogate half
    // ED A0 80 gives three. The first literal is split because "\xFFb" would be read as one longer
    // hex escape.
    const std::vector<Case> cases = {
        {"a\xFF"
         "b",
         "a" + fffd + "b"},
        {"\x80", fffd},
        {"\xC0\xAF", fffd + fffd},                        // overlong
        {"\xED\xA0\x80", fffd + fffd + fffd},             // surrogate half
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // past U+10FFFF
        {"\xE2\x82", fffd},                               // cut short at the end
        {"\xE2\x82z", fffd + "z"},                        // cut short before ASCII
        {"\xF0\x9F\x8E", fffd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expectedText);
        const std::string body = textBody(c.text);
        EXPECT_EQ(body, "{\"t\":\"" + c.expectedText + "\"}");
        EXPECT_TRUE(nlohmann::json::accept(body));
    }
}

TEST(JsonWriter, FloatsUseTheShortestTextThatReadsBack) {
    struct Case {
        float value;
        std::string expected;
    };
    // JSON has no notation for NaN or infinity, so these are written as 0 to keep the document
    // parseable.
    const std::vector<Case> cases = {
        {1.5f, "1.5"},
        {0.0f, "0"},
        {-0.25f, "-0.25"},
        {0.1f, "0.1"},
        {2.0f, "2"},
        {1.0e-7f, "1e-07"},
        {FLT_MAX, "3.4028235e+38"},
        {std::numeric_limits<float>::quiet_NaN(), "0"},
        {std::numeric_limits<float>::infinity(), "0"},
        {-std::numeric_limits<float>::infinity(), "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        const std::string body = floatBody(c.value);
        EXPECT_EQ(body, "{\"f\":" + c.expected + "}");
        const auto back = nlohmann::json::parse(body)["f"].get<double>();
        // The text is read as a double and narrowed, so 0.1 becomes 0.1f again. Non-finite values
        // are left out because they were written as 0 and cannot come back.
        if (std::isfinite(c.value)) {
            EXPECT_EQ(static_cast<float>(back), c.value);
        }
    }
}

TEST(JsonWriter, IntegersBoolsAndNestedObjects) {
    // The empty object and the member after a closed object check the comma state: none after an
    // opening brace, one before "after". The two integers are the ends of the 64-bit range.
    JsonWriter out;
    out.beginObject();
    out.intMember("min", std::numeric_limits<int64_t>::min());
    out.intMember("max", std::numeric_limits<int64_t>::max());
    out.beginObject("empty");
    out.endObject();
    out.beginObject("inner");
    out.boolMember("yes", true);
    out.boolMember("no", false);
    out.endObject();
    out.intMember("after", -1);
    out.endObject();
    EXPECT_EQ(out.text(), R"({"min":-9223372036854775808,"max":9223372036854775807,"empty":{},)"
                          R"("inner":{"yes":true,"no":false},"after":-1})");
}

}  // namespace
