/*
 * Checks how a Result keeps success and failure apart, and what becomes of a caller that asks a
 * failure for its value. The first tests compare ok(), the bool conversion, value() and error()
 * over texts and the void form, and the next moves a move-only value out. The death tests run each
 * route to the value in a child process and match the message it leaves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/result.h"

namespace {

// Both branches carry the same text, so the Failure wrapper alone decides the state: a Result that
// judged by its content would fail the cases below.
engine::Result<std::string> textOrFault(bool fault, const std::string& text) {
    if (fault) return engine::Failure{text};
    return text;
}

}  // namespace

// A text value and a failure carrying the same text must stay apart, and an empty
// text is a value, not a success marker.
TEST(Result, TextValuesAndFailuresStayApart) {
    struct Case {
        bool fault;
        std::string text;
    };
    for (const Case& c :
         {Case{false, ""}, Case{false, "cannot read file"}, Case{true, "cannot read file"}, Case{true, ""}}) {
        SCOPED_TRACE(std::string(c.fault ? "failure" : "value") + " \"" + c.text + "\"");
        const engine::Result<std::string> r = textOrFault(c.fault, c.text);
        EXPECT_EQ(r.ok(), !c.fault);
        EXPECT_EQ(static_cast<bool>(r), !c.fault);
        if (c.fault) {
            EXPECT_EQ(r.error(), c.text);
        } else {
            EXPECT_EQ(r.value(), c.text);
            EXPECT_EQ(r.error(), "");
        }
    }
}

TEST(Result, AFailureWithoutMessageIsStillAFailure) {
    const engine::Result<void> done;
    // With no message to go by, failure has to be a state of its own; reading an empty error() as
    // success would make this one look like done.
    const engine::Result<void> refused = engine::Failure{};
    EXPECT_TRUE(done.ok());
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(static_cast<bool>(refused));
}

TEST(Result, AValueThatCannotBeCopiedIsMovedOut) {
    engine::Result<std::unique_ptr<int>> r = std::make_unique<int>(7);
    ASSERT_TRUE(r);
    std::unique_ptr<int> taken = std::move(r).value();
    ASSERT_TRUE(taken);
    EXPECT_EQ(*taken, 7);
}

// A caller that skipped the check must not read a value that is not there, whatever the build.
TEST(ResultDeathTest, AskingAFailureForItsValueEndsTheProcessNamingTheFailure) {
    // This style runs the test binary afresh for each death check instead of just forking, which
    // stays reliable when other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    engine::Result<std::string> failed = engine::Failure{"cannot read levels/01.json"};
    const engine::Result<std::string>& constant = failed;
    const std::string named = "value of a failed Result.*cannot read levels/01.json";
    EXPECT_DEATH((void)failed.value(), named) << "a changeable value";
    EXPECT_DEATH((void)constant.value(), named) << "a constant value";
    // The move happens in the child process, so here failed keeps its message for the checks that
    // follow.
    EXPECT_DEATH((void)std::move(failed).value(), named) << "a value moved out";
    EXPECT_DEATH((void)failed->size(), named) << "a member reached through ->";
    EXPECT_DEATH((void)constant->size(), named) << "a member of a constant reached through ->";
}
