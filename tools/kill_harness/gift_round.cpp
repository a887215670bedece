/*
 * Seeds a store one win short of a gift, forks the game to play that win, and sends SIGKILL a
 * random delay after the win shows in the game's log. If the store then holds the win but lacks
 * the gift, a short restart follows and the store is read again. The delay is drawn from a window
 * measured on one unkilled run and narrowed when a kill comes too late. The store is opened here
 * while no game process runs, so each child is reaped first.
 */
#include "gift_round.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/prefs/preference_store.h"

namespace fs = std::filesystem;

namespace killharness {

namespace {

using Clock = std::chrono::steady_clock;

// The shipped catalogue holds more gifts than this; the round stays inside it.
constexpr int kGroupsPlayed = 10;

pid_t startGame(const std::string& game, const std::vector<std::string>& args) {
    const pid_t pid = fork();
    if (pid < 0) {
        perror("fork");
        std::exit(2);
    }
    if (pid == 0) {
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(game.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(game.c_str(), argv.data());
        // Reached when execv fails. _exit leaves the parent's copied stdio buffers unflushed, and
        // waitFor reports the 127 as a failed start.
        _exit(127);
    }
    return pid;
}

// Returns -1 for a child ended by a signal, so a crash differs from every exit status.
int waitFor(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Rereads the whole file at each poll; a log not created yet reads as empty.
bool logHas(const std::string& file, const std::string& text) {
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    return all.str().find(text) != std::string::npos;
}

// The store as a player left it just before the win of group `groups`: every
// earlier gift granted or offered, the later ones never saved.
void seed(const std::string& dataDir, int groups, std::mt19937_64& random) {
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    auto store = engine::PreferenceStore::open(dataDir);
    // For groups = 3 the store says level 15 with 14 solved, so the next win makes 15 and the
    // third gift falls due.
    store->setInt("CurrentLevel", 5 * groups);
    store->setInt("CurrentLevelPlayed", 5 * groups - 1);
    std::string gifts;
    // Writes groups - 1 entries, the first fixed at 2 because firstGranted() accepts nothing less.
    // Three groups give "2 2 " or "2 1 "; one group leaves the key unset.
    for (int i = 0; i + 1 < groups; ++i) gifts += (i == 0 || random() % 2 ? "2 " : "1 ");
    if (!gifts.empty()) store->setString("dataGiftInfo", gifts);
}

// An unknown piece becomes -1 and keeps its place, so later gifts stay at their own index.
std::vector<int> giftStates(const std::string& text) {
    std::vector<int> states;
    std::istringstream in(text);
    std::string piece;
    while (in >> piece) states.push_back(piece == "0" || piece == "1" || piece == "2" ? piece[0] - '0' : -1);
    return states;
}

struct Found {
    int played = 0;
    std::string text;
    std::vector<int> gifts;
    int due() const { return played / 5; }
    // Gifts the solved count has reached that are still locked.
    int locked() const {
        // A gift missing from the list counts as locked like a 0: 15 solved with "2 1 " gives
        // three due and one locked.
        int n = 0;
        for (int i = 0; i < due(); ++i)
            if (static_cast<size_t>(i) >= gifts.size() || gifts[static_cast<size_t>(i)] == 0) ++n;
        return n;
    }
    bool firstGranted() const { return due() < 1 || (!gifts.empty() && gifts[0] == 2); }
};

Found read(const std::string& dataDir) {
    auto store = engine::PreferenceStore::open(dataDir);
    const std::string text = store->getString("dataGiftInfo", "");
    return {store->getInt("CurrentLevelPlayed", 0), text, giftStates(text)};
}

// Runs one autoplayed win and kills the game `delay` after the win reaches its log.
bool killAfterWin(const std::string& game, const std::string& dataDir, std::chrono::microseconds delay) {
    const std::string log = dataDir + "/../game.log";
    // An old log would still hold the last run's win line and trigger the kill at once.
    fs::remove(log);
    const pid_t pid = startGame(game, {"--headless", "--autoplay", "1", "--data-dir", dataDir, "--log", log});
    const auto giveUp = Clock::now() + std::chrono::seconds(20);
    bool won = false;
    while (Clock::now() < giveUp) {
        if (logHas(log, " solved after ")) {
            won = true;
            break;
        }
        // The child is reaped here, so its pid must not be signalled afterwards.
        if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    if (won) std::this_thread::sleep_for(delay);
    // A game that ended during the delay stays a zombie until waitFor, so the pid still belongs to
    // it.
    kill(pid, SIGKILL);
    waitFor(pid);
    return won;
}

// How long a win takes from its log line to the end of a run that plays one level.
std::chrono::microseconds timeToEnd(const std::string& game, const std::string& dataDir) {
    const std::string log = dataDir + "/../game.log";
    fs::remove(log);
    const pid_t pid = startGame(game, {"--headless", "--autoplay", "1", "--data-dir", dataDir, "--log", log});
    Clock::time_point won{};
    while (waitpid(pid, nullptr, WNOHANG) != pid) {
        if (won == Clock::time_point{} && logHas(log, " solved after ")) won = Clock::now();
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    // No win line was seen, so a fixed window stands in for the measured one.
    if (won == Clock::time_point{}) return std::chrono::milliseconds(20);
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - won);
}

}  // namespace

GiftRoundResult runGiftRound(const std::string& game, const std::string& dataDir, long kills, unsigned long seedValue) {
    GiftRoundResult result;
    std::mt19937_64 random(seedValue);
    seed(dataDir, 1, random);
    std::chrono::microseconds window = timeToEnd(game, dataDir);
    // Bounds the loop when runs fail or kills come late; the result may then hold fewer kills than
    // asked for.
    const long attempts = kills * 20;
    for (long attempt = 0; attempt < attempts && result.kills < kills; ++attempt) {
        const int groups = 1 + static_cast<int>(random() % kGroupsPlayed);
        seed(dataDir, groups, random);
        std::uniform_int_distribution<long> pick(0, window.count());
        if (!killAfterWin(game, dataDir, std::chrono::microseconds(pick(random)))) {
            ++result.failedRuns;
            std::cerr << "kill harness: a game run won no level (log: " << dataDir << "/../game.log)\n";
            continue;
        }
        const Found atKill = read(dataDir);
        if (atKill.played != 5 * groups || atKill.locked() == 0) {
            // The offer was written already (or the win was not): aim nearer the win.
            ++result.killsTooLate;
            // Shrinks by a quarter down to a floor: 20000 µs becomes 15000, while 250 gives 187
            // and is raised to 200.
            window = std::max(std::chrono::microseconds(200), window * 3 / 4);
            continue;
        }
        // Counted before the restart, so a failed restart still uses up one of the wanted kills.
        ++result.kills;
        // The next start: a short headless run that only loads the game.
        const int status = waitFor(startGame(
            game, {"--headless", "--run-seconds", "0.5", "--data-dir", dataDir, "--log", dataDir + "/../restart.log"}));
        if (status != 0) {
            ++result.failedRuns;
            std::cerr << "kill harness: the restart after a kill exited " << status << "\n";
            continue;
        }
        const Found after = read(dataDir);
        result.giftsChecked += after.due();
        const int lost = after.locked() + (after.firstGranted() ? 0 : 1);
        if (lost > 0) {
            result.giftsLost += lost;
            std::cerr << "kill harness: after a kill and a restart, " << after.played
                      << " solved levels hold the gifts \"" << after.text << "\": " << lost
                      << " due gift(s) neither granted nor offered\n";
        }
    }
    return result;
}

}  // namespace killharness
