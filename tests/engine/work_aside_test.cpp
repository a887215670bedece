/*
 * Checks work run beside the caller in two forms: a future polled for readiness, and a thread that
 * is stopped and waited for when its owner leaves scope. A promise or an atomic flag holds each
 * thread at a known point, so the order of events does not rest on timing. The deadlines only keep
 * a failing run from hanging.
 */
#include "engine/core/work_aside.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "engine/core/stoppable_thread.h"

using namespace std::chrono_literals;

TEST(WorkAside, AResultIsReadyOnceGettingItWaitsForNoOtherThread) {
    // Work that waits to be asked for (the path without threads) counts as ready at once and
    // runs on the asking thread; counting it as pending would leave it pending for ever.
    std::future<std::thread::id> deferred =
        std::async(std::launch::deferred, [] { return std::this_thread::get_id(); });
    EXPECT_TRUE(engine::readyAside(deferred));
    EXPECT_EQ(deferred.get(), std::this_thread::get_id());

    std::promise<void> release;
    // The gate keeps the work unfinished until release is set. It is shared because waiting on a
    // shared_future is const, which a lambda that is not mutable needs.
    std::future<int> aside = engine::startAside([gate = release.get_future().share()] {
        gate.wait();
        return 7;
    });
    EXPECT_FALSE(engine::readyAside(aside)) << "work still waiting on its gate reads as ready";
    release.set_value();
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!engine::readyAside(aside) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(engine::readyAside(aside));
    EXPECT_EQ(aside.get(), 7);
}

TEST(StoppableThread, ItsOwnerGoingAsksTheWorkToStopAndWaitsForIt) {
    // Both flags live outside the block because the worker writes to them until its destructor has
    // waited for it.
    std::atomic<bool> started{false};
    std::atomic<bool> sawStop{false};
    const auto before = std::chrono::steady_clock::now();
    {
        engine::StoppableThread worker([&](const engine::StopSignal& stop) {
            started = true;
            // Without a stop request the work would end after 10 s with sawStop false, well past
            // the 5 s allowed below.
            const auto giveUp = std::chrono::steady_clock::now() + 10s;
            while (!stop.stopRequested() && std::chrono::steady_clock::now() < giveUp) std::this_thread::sleep_for(1ms);
            sawStop = stop.stopRequested();
        });
        while (!started) std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(sawStop) << "the destructor returned before the work had seen the stop";
    EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
}
