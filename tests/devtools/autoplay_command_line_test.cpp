/*
 * Checks how parseCommandLine reads the level count after --autoplay. A table pairs argument lists
 * with the count expected, and one loop turns each list into an argv and holds the result to one
 * of three outcomes: a count, a refusal that names the option, or a valid line without the option.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

TEST(AutoplayCommandLine, TakesAWholePositiveNumberOfLevels) {
    struct Case {
        std::vector<std::string> args;
        std::optional<int> levels;  // none: refused
    };
    const std::vector<Case> cases = {
        {{"--headless", "--autoplay", "24"}, 24},
        {{"--autoplay", "1"}, 1},
        {{"--autoplay", "1000000"}, 1000000},
        {{"--headless"}, std::nullopt},
        {{"--autoplay", "0"}, std::nullopt},
        {{"--autoplay", "-3"}, std::nullopt},
        {{"--autoplay", "2.5"}, std::nullopt},
        {{"--autoplay", "two"}, std::nullopt},
        {{"--autoplay", "99999999999999999999"}, std::nullopt},
        {{"--autoplay", "--headless"}, std::nullopt},
        {{"--autoplay"}, std::nullopt},
    };
    for (const Case& c : cases) {
        std::string line;
        // Slot 0 stands for the program name; the pointers after it borrow from c.args, which
        // outlives the call.
        std::vector<const char*> argv{"rubout"};
        for (auto& a : c.args) {
            argv.push_back(a.c_str());
            line += a + " ";
        }
        SCOPED_TRACE(line);
        CommandLineResult r = parseCommandLine(static_cast<int>(argv.size()), argv.data(), "settings.json");
        // An expected nullopt covers two cases: --headless alone parses and leaves the count
        // unset, while a bad or absent number refuses the whole line.
        const bool mentionsAutoplay = line.find("--autoplay") != std::string::npos;
        if (c.levels) {
            ASSERT_TRUE(r.commandLine) << r.error;
            EXPECT_EQ(r.commandLine->autoplayLevels, c.levels);
        } else if (mentionsAutoplay) {
            EXPECT_FALSE(r.commandLine);
            EXPECT_NE(r.error.find("--autoplay"), std::string::npos) << r.error;
        } else {
            ASSERT_TRUE(r.commandLine) << r.error;
            EXPECT_FALSE(r.commandLine->autoplayLevels);
        }
    }
}

}  // namespace
