/*
 * Checks when a PreferenceStore calls the after-commit callback it was opened with. A Journal
 * supplies that callback, and both the callback and the test steps append text to its one event
 * list, so comparing the list compares the order in which things happened. The first test runs a
 * table of steps on one store, then reopens the folder to read the values back. The second gives
 * the store a path that cannot become a folder and expects no callback.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "support/temp_dir.h"

using engine::PreferenceStore;

namespace {

// Records the order of commits made durable and sets acknowledged.
struct Journal {
    std::vector<std::string> events;
    // Filled in only after open returns, because open already needs the callback. A flush before
    // that reports 99, which matches no expected event.
    PreferenceStore* store = nullptr;

    PreferenceStore::AfterCommit flusher() {
        // The lambda keeps a pointer to this Journal, so the Journal must stay in place and
        // outlive the store. Both tests declare it before the store, so it is destroyed after it.
        return [this] {
            // Nothing may be left to write when the flush runs: it makes the commit durable, not a part of it.
            events.push_back("flush with " + std::to_string(store ? store->unwrittenChanges() : 99) + " unwritten");
        };
    }
};

struct Step {
    std::string name;
    std::function<void(PreferenceStore&, Journal&)> act;
    // Compared as a whole list, so an extra flush fails the step just as a missing one does.
    std::vector<std::string> expected;
};

}  // namespace

TEST(PreferenceStoreAfterCommit, TheFlushRunsAfterTheCommitAndBeforeTheSetReturns) {
    const std::vector<Step> steps = {
        {"an int",
         [](PreferenceStore& s, Journal& j) {
             s.setInt("CurrentLevel", 7);
             j.events.push_back("set returned");
         },
         {"flush with 0 unwritten", "set returned"}},
        {"a text",
         [](PreferenceStore& s, Journal& j) {
             s.setString("Language", "Arabic");
             j.events.push_back("set returned");
         },
         {"flush with 0 unwritten", "set returned"}},
        {"a batch flushes once, when it ends",
         [](PreferenceStore& s, Journal& j) {
             {
                 // The inner braces end the batch's lifetime before "batch ended" is recorded. The
                 // flush is expected at that closing brace, once for the two sets.
                 auto batch = s.batch();
                 s.setInt("CurrentLevel", 8);
                 s.setInt("CurrentLevelPlayed", 8);
                 j.events.push_back("sets returned");
             }
             j.events.push_back("batch ended");
         },
         {"sets returned", "flush with 0 unwritten", "batch ended"}},
        {"reads flush nothing",
         [](PreferenceStore& s, Journal& j) {
             (void)s.getInt("CurrentLevel", 0);
             (void)s.hasKey("Language");
             j.events.push_back("read");
         },
         {"read"}},
    };
    TempDir dir;
    Journal journal;
    auto store = PreferenceStore::open(dir.str(), journal.flusher());
    journal.store = store.get();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        journal.events.clear();
        step.act(*store, journal);
        EXPECT_EQ(journal.events, step.expected);
    }
    // Closes the first store before its folder is opened again, so the reads below cannot be
    // answered from that store's memory.
    store.reset();
    auto again = PreferenceStore::open(dir.str());
    EXPECT_EQ(again->getInt("CurrentLevelPlayed", 0), 8);
    EXPECT_EQ(again->getString("Language", ""), "Arabic");
}

TEST(PreferenceStoreAfterCommit, AWriteKeptInMemoryIsNotFlushedAsIfItWereStored) {
    engine::Log::current().setCapture(true);
    TempDir dir;
    const std::string blocked = dir.write("not-a-folder", "a file where the folder should be");
    Journal journal;
    // The parent of "data" is a regular file, so no folder can be made there. The set must still
    // be readable from memory.
    auto store = PreferenceStore::open(blocked + "/data", journal.flusher());
    journal.store = store.get();
    store->setInt("CurrentLevel", 3);
    EXPECT_EQ(store->getInt("CurrentLevel", 0), 3);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(journal.events.empty()) << journal.events.front();
    engine::Log::current().setCapture(false);
}
