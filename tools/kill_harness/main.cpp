// rubout-kill-harness: kills a process that plays the game's store operations
// (mostly wins) with SIGKILL, at random moments and at every call through
// which the store writes to disk, and checks after each kill that no
// acknowledged value was lost, that the operation in flight landed whole or
// not at all, and that "CurrentLevel" - 1 still equals the solved count
// wherever it did before.
//
// With --game it then kills the game itself in the wait after a win that
// brings a gift, N' times (--gift-kills), and checks at the next start that
// every gift due is granted or offered.
//
//   rubout-kill-harness [--kills N] [--seed S] [--ops-per-run K] [--dir DIR] [--game BINARY [--gift-kills N']]
//
// Without --dir it works in a fresh folder under /dev/shm (else /tmp) and removes it.
// Exit status 0 when nothing was lost, 1 when something was, 2 on a bad command line.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/static_entry_seam.h"
#include "gift_round.h"
#include "progress_model.h"
#include "write_tripwire.h"

namespace fs = std::filesystem;
using namespace killharness;

namespace {

struct Options {
    long kills = 1000;
    unsigned long seed = 1;
    int opsPerRun = 6;
    std::string dir;
    std::string game;
    long giftKills = 40;
};

// What the child tells the parent: each operation done, then its count of write calls at the end.
struct Message {
    long op;
    long calls;  // only in the last message, which has op -1
};

struct Run {
    long lastAck = -1;  // the last operation that returned, -1 for none
    bool killed = false;
    bool crashed = false;  // ended some other way than SIGKILL or a clean exit
    long calls = -1;       // write calls of a run that ended by itself
};

[[noreturn]] void child(const std::string& dataDir, long firstOp, int ops, long killAt, When when, int out) {
    armTripwire(killAt, when);
    {
        engine::Runtime::Options options;
        options.dataDir = dataDir;
        options.logFile = dataDir + "/../child.log";
        engine::Runtime rt(std::move(options));
        const engine::StaticEntrySeam::Installation staticEntries(rt);
        for (long op = firstOp; op < firstOp + ops; ++op) {
            perform(op);
            Message m{op, 0};
            if (write(out, &m, sizeof m) != sizeof m) _exit(3);
        }
    }  // the store closes here: its last writes are calls to kill at too
    Message done{-1, writeCallsSoFar()};
    if (write(out, &done, sizeof done) != sizeof done) _exit(3);
    _exit(0);
}

// Runs one child; kills it after `delay` when given, else lets the tripwire do it.
Run runChild(const std::string& dataDir, long firstOp, int ops, long killAt, When when,
             std::optional<std::chrono::microseconds> delay) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        perror("pipe");
        std::exit(2);
    }
    std::cout.flush();
    const pid_t pid = fork();
    if (pid < 0) {
        perror("fork");
        std::exit(2);
    }
    if (pid == 0) {
        close(pipeEnds[0]);
        child(dataDir, firstOp, ops, killAt, when, pipeEnds[1]);
    }
    close(pipeEnds[1]);
    if (delay) {
        std::this_thread::sleep_for(*delay);
        kill(pid, SIGKILL);
    }
    Run run;
    Message m{};
    // Everything written before the kill is still in the pipe.
    while (read(pipeEnds[0], &m, sizeof m) == sizeof m) {
        if (m.op >= 0) run.lastAck = m.op;
        else run.calls = m.calls;
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    run.crashed = !run.killed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (!run.killed) run.calls = run.calls < 0 ? 0 : run.calls;
    return run;
}

std::optional<Options> parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto number = [&](long lo, long hi) -> std::optional<long> {
            if (i + 1 >= argc) return std::nullopt;
            char* end = nullptr;
            long v = std::strtol(argv[++i], &end, 10);
            if (!end || *end || v < lo || v > hi) return std::nullopt;
            return v;
        };
        if (arg == "--kills") {
            auto v = number(1, 10'000'000);
            if (!v) return std::nullopt;
            o.kills = *v;
        } else if (arg == "--seed") {
            auto v = number(0, 1L << 40);
            if (!v) return std::nullopt;
            o.seed = static_cast<unsigned long>(*v);
        } else if (arg == "--ops-per-run") {
            auto v = number(1, 10'000);
            if (!v) return std::nullopt;
            o.opsPerRun = static_cast<int>(*v);
        } else if (arg == "--dir" && i + 1 < argc) {
            o.dir = argv[++i];
        } else if (arg == "--game" && i + 1 < argc) {
            o.game = argv[++i];
        } else if (arg == "--gift-kills") {
            auto v = number(1, 1'000'000);
            if (!v) return std::nullopt;
            o.giftKills = *v;
        } else {
            return std::nullopt;
        }
    }
    return o;
}

bool anyMovedAside(const std::string& dataDir) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dataDir, ec))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<Options> parsed = parse(argc, argv);
    if (!parsed) {
        std::cerr << "usage: rubout-kill-harness [--kills N] [--seed S] [--ops-per-run K] [--dir DIR] [--game BINARY "
                     "[--gift-kills N]]\n";
        return 2;
    }
    const Options& o = *parsed;
    std::string root = o.dir;
    bool removeRoot = false;
    if (root.empty()) {
        // A kill loses nothing but what the page cache never got, on any file
        // system; memory-backed files only spare the runs the disk's syncs.
        std::error_code ec;
        std::string templ = (fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
        templ += "/rubout-kill-harness-XXXXXX";
        if (!mkdtemp(templ.data())) {
            perror("mkdtemp");
            return 2;
        }
        root = templ;
        removeRoot = true;
    }
    const std::string dataDir = root + "/data";
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);

    engine::Log& log = engine::Log::current();
    log.setEchoToStderr(false);
    log.setCapture(true);

    const auto started = std::chrono::steady_clock::now();
    std::mt19937_64 random(o.seed);
    Progress state;
    long nextOp = 0;

    // One run without a kill: how long a run takes and how many write calls it makes.
    auto t0 = std::chrono::steady_clock::now();
    Run calibration = runChild(dataDir, nextOp, o.opsPerRun, 0, When::Before, std::nullopt);
    const auto runTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
    if (calibration.crashed || calibration.lastAck != nextOp + o.opsPerRun - 1) {
        std::cerr << "kill harness: the run without a kill did not finish\n";
        return 1;
    }
    for (long op = nextOp; op <= calibration.lastAck; ++op) state = apply(state, op);
    nextOp = calibration.lastAck + 1;

    long kills = 0, randomKills = 0, callKillsBefore = 0, callKillsAfter = 0, unkilledRuns = 0;
    long acknowledged = 0, valuesChecked = 0, lost = 0, pairChecks = 0, pairBroken = 0, inFlightLanded = 0;
    long complaints = 0, crashes = 0, maxCallPosition = 0;
    long callPosition = 1;
    When when = When::Before;
    bool movedAside = false;

    while (kills < o.kills) {
        const bool atRandom = kills % 2 == 0;
        const long firstOp = nextOp;
        Run run;
        if (atRandom) {
            std::uniform_int_distribution<long> pick(0, runTime.count());
            run = runChild(dataDir, firstOp, o.opsPerRun, 0, When::Before, std::chrono::microseconds(pick(random)));
        } else {
            run = runChild(dataDir, firstOp, o.opsPerRun, callPosition, when, std::nullopt);
        }
        if (run.crashed) {
            ++crashes;
            std::cerr << "kill harness: a run starting at operation " << firstOp << " crashed\n";
        }
        if (run.killed) {
            ++kills;
            if (atRandom) ++randomKills;
            else (when == When::Before ? callKillsBefore : callKillsAfter)++;
        } else {
            ++unkilledRuns;
        }
        if (!atRandom) {
            if (run.killed) {
                maxCallPosition = std::max(maxCallPosition, callPosition);
                ++callPosition;
            } else {
                // Every call of a run has had its kill: start again, killing on the other side of each call.
                callPosition = 1;
                when = when == When::Before ? When::After : When::Before;
            }
        }

        // What the store must hold: everything acknowledged, and the operation in flight whole or not at all.
        Progress acked = state;
        for (long op = firstOp; op <= run.lastAck; ++op) acked = apply(acked, op);
        const long inFlight = run.lastAck < firstOp ? firstOp : run.lastAck + 1;
        const Progress landed = apply(acked, inFlight);
        acknowledged += run.lastAck < firstOp ? 0 : run.lastAck - firstOp + 1;

        Progress found;
        {
            auto store = engine::PreferenceStore::open(dataDir);
            found = readProgress(*store);
        }
        valuesChecked += Progress::kValues;
        if (found == acked) {
            state = acked;
            nextOp = inFlight;
        } else if (run.killed && inFlight < firstOp + o.opsPerRun && found == landed) {
            state = landed;
            nextOp = inFlight + 1;
            ++inFlightLanded;
        } else {
            ++lost;
            std::cerr << "kill harness: after a kill at operation " << inFlight << " the store holds "
                      << describe(found) << "; expected " << describe(acked)
                      << (run.killed ? " or " + describe(landed) : "") << "\n";
            state = found;
            nextOp = inFlight + 1;
        }
        if (acked.pairHolds()) {
            ++pairChecks;
            if (!found.pairHolds() && !(found == landed && !landed.pairHolds())) ++pairBroken;
        }
        for (const auto& line : log.captured())
            if (line.starts_with("error: ")) {
                ++complaints;
                std::cerr << "kill harness: the store said: " << line << "\n";
            }
        log.clearCaptured();
        if (anyMovedAside(dataDir)) movedAside = true;
    }

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "kill harness: %ld kills (%ld at random moments, %ld at write calls: %ld just before a call, %ld just after; "
        "call positions 1 to %ld; the first run made %ld calls), %ld runs ended unkilled and were checked too\n"
        "  %ld operations acknowledged, %ld values checked, %ld lost; the operation in flight landed whole %ld times\n"
        "  \"CurrentLevel\" - 1 = solved count: held before %ld checks, broken after %ld\n"
        "  %s, %ld store complaints, %ld crashes; %.1f s (seed %lu)\n",
        kills, randomKills, callKillsBefore + callKillsAfter, callKillsBefore, callKillsAfter, maxCallPosition,
        calibration.calls, unkilledRuns, acknowledged, valuesChecked, lost, inFlightLanded, pairChecks, pairBroken,
        movedAside ? "the store was moved aside" : "the store was never moved aside", complaints, crashes, seconds,
        o.seed);
    bool giftsSound = true;
    if (!o.game.empty()) {
        const auto giftStarted = std::chrono::steady_clock::now();
        const GiftRoundResult gifts = runGiftRound(o.game, root + "/gifts", o.giftKills, o.seed);
        std::printf(
            "kill harness, gifts: %ld kills of the game in the wait after a gift-bringing win (%ld more came after the "
            "gift was written and were tried again), %ld due gifts checked at the next start, %ld lost, %ld failed "
            "runs; %.1f s\n",
            gifts.kills, gifts.killsTooLate, gifts.giftsChecked, gifts.giftsLost, gifts.failedRuns,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - giftStarted).count());
        giftsSound = gifts.kills == o.giftKills && gifts.giftsLost == 0 && gifts.failedRuns == 0;
    }
    if (removeRoot) fs::remove_all(root);
    const bool sound = lost == 0 && pairBroken == 0 && !movedAside && complaints == 0 && crashes == 0 && giftsSound;
    return sound ? 0 : 1;
}
