/*
 * Checks what happens when subscribers change a notification's list, or raise it again, while it
 * is being raised. Listeners records who was called as a string of names and lets one chosen
 * subscriber act once in the middle of a raise. The table then compares the calls of that raise
 * and of the next one, along with the number of subscribers left. A last test covers a
 * notification with arguments whose subscriber removes itself while running.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/notification.h"

namespace {

using engine::Notification;

// Subscribers A, B and C; one of them does one thing to the list the first time it is called.
struct Listeners {
    Notification notification;
    std::map<std::string, Notification::Id> ids;
    std::string heard;
    std::string actor = "A";
    // Run by the subscriber named in actor, at its first call only; empty means nothing is left to
    // do.
    std::function<void(Listeners&)> firstCall;

    void add(const std::string& name) {
        // The callback holds this, so a Listeners object must not be copied or moved once names
        // are added. Adding a name twice would overwrite its id and leave the earlier subscription
        // beyond the reach of drop.
        ids[name] = notification.subscribe([this, name] {
            heard += name;
            // The action is taken out before it runs. An action that raises again calls the same
            // actor inside the nested raise, and would recurse without end if firstCall were still
            // set.
            if (name == actor && firstCall) std::exchange(firstCall, nullptr)(*this);
        });
    }
    void drop(const std::string& name) { notification.unsubscribe(ids.at(name)); }
    std::string raised() {
        // Cleared here and not in a callback, so the calls of a nested raise add to the same
        // string.
        heard.clear();
        notification.raise();
        return heard;
    }
};

TEST(Notification, ALeaverIsNotCalledAfterItLeftAndAJoinerWaitsForTheNextRaise) {
    struct Case {
        const char* what;
        const char* actor;
        std::function<void(Listeners&)> does;
        std::string first, second;
        size_t left;
    };
    // A raise calls those subscribed when it began, in order, minus any that left before their
    // turn. Nested raises take the list as it stands then: in the last row A runs, adds D and
    // raises, giving "ABCD", after which the outer raise goes on with "BC" and skips D, so
    // "AABCDBC" is heard.
    const Case cases[] = {
        {"nothing", "A", [](Listeners&) {}, "ABC", "ABC", 3},
        {"drops one not yet called", "A", [](Listeners& l) { l.drop("B"); }, "AC", "AC", 2},
        {"drops itself", "A", [](Listeners& l) { l.drop("A"); }, "ABC", "BC", 2},
        {"drops one already called", "B", [](Listeners& l) { l.drop("A"); }, "ABC", "BC", 2},
        {"drops every one", "A",
         [](Listeners& l) {
             l.drop("A");
             l.drop("B");
             l.drop("C");
         },
         "A", "", 0},
        {"adds one", "A", [](Listeners& l) { l.add("D"); }, "ABC", "ABCD", 4},
        {"adds enough to move the list", "B",
         [](Listeners& l) {
             // Nine more join while B is running, so the list may have to move its storage under
             // the raise; C must still be called afterwards.
             for (const char* name : {"D", "E", "F", "G", "H", "I", "J", "K", "L"}) l.add(name);
         },
         "ABC", "ABCDEFGHIJKL", 12},
        {"drops one and adds one", "A",
         [](Listeners& l) {
             // The count is three again, so a raise that went by count or position alone could
             // call D too early.
             l.drop("C");
             l.add("D");
         },
         "AB", "ABD", 3},
        {"adds one and drops it again", "A",
         [](Listeners& l) {
             l.add("D");
             l.drop("D");
         },
         "ABC", "ABC", 3},
        {"raises again", "A", [](Listeners& l) { l.notification.raise(); }, "AABCBC", "ABC", 3},
        {"raises again after dropping the last", "A",
         [](Listeners& l) {
             l.drop("C");
             l.notification.raise();
         },
         "AABB", "AB", 2},
        {"adds one and raises again", "A",
         [](Listeners& l) {
             l.add("D");
             l.notification.raise();
         },
         "AABCDBC", "ABCD", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Listeners l;
        for (const char* name : {"A", "B", "C"}) l.add(name);
        l.actor = c.actor;
        l.firstCall = c.does;
        EXPECT_EQ(l.raised(), c.first);
        // Read between the two raises, so it shows what the action left behind once the first
        // raise was over.
        EXPECT_EQ(l.notification.size(), c.left);
        EXPECT_EQ(l.notification.empty(), c.left == 0);
        EXPECT_EQ(l.raised(), c.second);
    }
}

// A subscriber that drops itself while it runs still finishes with what it captured.
TEST(Notification, ASubscriberThatLeavesWhileItRunsKeepsItsCapturesToItsEnd) {
    engine::BasicNotification<int, const std::string&> said;
    std::vector<std::string> heard;
    // Declared ahead of the callback, which captures it by reference; the real id arrives when
    // subscribe returns, before the first raise.
    engine::BasicNotification<int, const std::string&>::Id self = 0;
    const std::string owned = "kept";
    self = said.subscribe([&heard, &said, &self, owned](int n, const std::string& text) {
        // The captured copy of owned is read after this call, so unsubscribing must not destroy
        // the running callback.
        said.unsubscribe(self);
        heard.push_back(owned + " " + std::to_string(n) + " " + text);
    });
    said.subscribe([&heard](int n, const std::string& text) { heard.push_back(std::to_string(n) + text); });
    said.raise(1, "one");
    said.raise(2, "two");
    // Both subscribers hear the first raise, in order of joining; the second raise reaches only
    // the one that stayed.
    EXPECT_EQ(heard, (std::vector<std::string>{"kept 1 one", "1one", "2two"}));
}

}  // namespace
