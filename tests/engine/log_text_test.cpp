/*
 * Checks that text from outside cannot break up or disguise log lines. A parameterised table runs
 * escapeForLog over control characters, malformed UTF-8 and ordinary text. Two further tests go
 * through Log with capture on: one shows that messages are escaped on their way in, the other that
 * captured lines can be written to a second log without being escaped or marked twice.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/log_text.h"

namespace {

struct EscapeCase {
    // Doubles as the GoogleTest case name, so it must be unique and made of letters and digits
    // without blanks.
    const char* name;
    std::string in;
    std::string out;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// EscapeCase. It keeps raw control bytes out of the test output.
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class EscapeForLog : public testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeForLog, WritesControlsVisibly) { EXPECT_EQ(engine::escapeForLog(GetParam().in), GetParam().out); }

INSTANTIATE_TEST_SUITE_P(
    Cases, EscapeForLog,
    testing::Values(EscapeCase{"plain", "Response-Get: {\"code\":\"0\"} ", "Response-Get: {\"code\":\"0\"} "},
                    EscapeCase{"forgedLine", "ok\nwarning: forged", "ok\\nwarning: forged"},
                    EscapeCase{"carriageReturnHidesStart", "secret\rshown", "secret\\rshown"},
                    EscapeCase{"terminalColour", "\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
                    EscapeCase{"tabAndDelete", "a\tb\x7f", "a\\tb\\x7f"},
                    EscapeCase{"nul", std::string("cut\0here", 8), "cut\\x00here"},
                    EscapeCase{"accentsAndArabicKept", "Tr\xc3\xb2 ch\xc6\xa1i \xd8\xb9\xd8\xb1\xd8\xa8",
                               "Tr\xc3\xb2 ch\xc6\xa1i \xd8\xb9\xd8\xb1\xd8\xa8"},
                    EscapeCase{"eightBitControlSequenceIntroducer",
                               "a\xc2\x9b"
                               "31m",
                               "a\\u009b31m"},
                    EscapeCase{"loneEightBitByte",
                               "a\x9b"
                               "31m",
                               "a\\x9b31m"},
                    EscapeCase{"rightToLeftOverride",
                               "name\xe2\x80\xae"
                               "txt.exe",
                               "name\\u202etxt.exe"},
                    EscapeCase{"lineSeparator", "one\xe2\x80\xa8two", "one\\u2028two"},
                    EscapeCase{"cutSequenceAtEnd", "ab\xe2\x80", "ab\\xe2\\x80"},
                    EscapeCase{"overlongSlash", "\xc0\xaf", "\\xc0\\xaf"},
                    EscapeCase{"fourByteKept", "\xf0\x9f\x8e\x81", "\xf0\x9f\x8e\x81"},
                    EscapeCase{"escapedTwiceIsTheSame", "a\\nb\\x1b", "a\\nb\\x1b"}),
    [](const testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

TEST(Log, ALineFromOutsideStaysOneLine) {
    engine::Log log;
    log.setEchoToStderr(false);
    log.setCapture(true);
    // The line break inside the quoted name would otherwise start a second line that looks like a
    // genuine warning.
    log.warning("settings file s.json: unknown setting \"a\nwarning: forged\" ignored");
    log.info("Response-Get: \x1b]0;title\x07 ");
    ASSERT_EQ(log.captured().size(), 2u);
    EXPECT_EQ(log.captured()[0], "warning: settings file s.json: unknown setting \"a\\nwarning: forged\" ignored");
    // An info line carries no level mark, unlike the warning above it.
    EXPECT_EQ(log.captured()[1], "Response-Get: \\x1b]0;title\\x07 ");
}

TEST(Log, CapturedLinesWrittenAgainKeepTheirLevelAndText) {
    engine::Log early;
    early.setEchoToStderr(false);
    early.setCapture(true);
    early.warning("slow");
    early.error("broken \x1b");
    early.info("plain");
    // Must stay an info line: taken for a warning, it would come back with a blank after the
    // colon. The next line has its mark in the middle, where it does not count either.
    early.info("warning:no blank is no mark");
    early.info("a line that says error: midway");
    engine::Log log;
    log.setEchoToStderr(false);
    log.setCapture(true);
    log.info("before");
    // Each leading mark has to be taken off before the line is logged at that level, or "warning:
    // slow" would come out as "warning: warning: slow".
    engine::writeCapturedLines(log, early.captured());
    const std::vector<std::string> expected{"before",
                                            "warning: slow",
                                            "error: broken \\x1b",
                                            "plain",
                                            "warning:no blank is no mark",
                                            "a line that says error: midway"};
    EXPECT_EQ(log.captured(), expected) << "escaped once, marked once, in order";
}

}  // namespace
