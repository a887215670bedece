/*
 * Runs the real binary on data folders in awkward states: with a huge stored value, already held
 * by another game, or with something other than a plain file in the lock's place. The tests judge
 * by exit status, output, log text and peak memory. The helpers start child processes directly:
 * some are waited for at once, while HoldingGame leaves its child running so that a second game
 * meets a held folder. That test must first see started() succeed, or the second game could win
 * the race for the lock.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/preference_store.h"
#include "support/process_run.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A status of -1 means that the process could not be started or waited for, or that a signal ended
// it, so a crash is never taken for an ordinary exit.
struct FolderRun {
    int status = -1;
    long peakKb = 0;  // the largest resident set the run reached
};

// The real game binary in a process of its own, its output dropped.
FolderRun runFolderGame(const std::vector<std::string>& args) {
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv{const_cast<char*>(RUBOUT_BINARY)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        // execv reads the array up to a null pointer, so this entry has to come last.
        argv.push_back(nullptr);
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
        execv(RUBOUT_BINARY, argv.data());
        // Reached only when execv failed. _exit skips the exit handlers and the unflushed output
        // that the child inherited from the test process, which would otherwise run or appear
        // twice.
        _exit(127);
    }
    FolderRun run;
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child; the process-wide figure for children would keep
    // the largest peak of all earlier runs.
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.peakKb = usage.ru_maxrss;
    }
    return run;
}

// Written by a process of its own: a child's peak resident size counts the
// memory of the process it was forked from, which must stay small.
bool storeRawValue(const std::string& dataDir, const std::string& key, const std::string& sqlValue) {
    const pid_t pid = fork();
    if (pid == 0) {
        engine::PreferenceStore::open(dataDir);  // the file with its table
        sqlite3* db = nullptr;
        sqlite3_open((dataDir + "/" + engine::PreferenceStore::kFileName).c_str(), &db);
        // sqlValue is pasted in as an SQL expression, so SQLite can build a huge value from
        // functions without the test holding it in memory. A plain text must therefore bring its
        // own quotes.
        const std::string sql = "INSERT OR REPLACE INTO prefs VALUES('" + key + "', " + sqlValue + ")";
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
        _exit(rc == SQLITE_OK ? 0 : 1);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> shortFolderRun(const TempDir& dir) {
    return {"--headless", "--offline", "--run-seconds", "0.5", "--data-dir", dir.str(), "--log", dir.str() + "/log"};
}

TEST(DataFolder, AFiftyMegabyteStoredConfigurationCostsItsSizeOnceAndNothingAtLaterStarts) {
    TempDir fresh;
    // The same short run on an empty folder gives the binary's own memory use, so the limits below
    // measure only what the stored value adds.
    const FolderRun floor = runFolderGame(shortFolderRun(fresh));
    ASSERT_EQ(floor.status, 0);

    TempDir big;
    // A JSON text that would take gigabytes as a parsed tree: 16 million empty arrays.
    ASSERT_TRUE(storeRawValue(
        big.str(), "sc_remote_config",
        R"('{"code":"0","msg":"","data":{"x":[' || replace(hex(zeroblob(8000000)), '00', '[],') || '[]]}}')"));
    const FolderRun first = runFolderGame(shortFolderRun(big));
    // Starts on the folder as the first run left it, which is what shows whether the cost comes
    // back.
    const FolderRun second = runFolderGame(shortFolderRun(big));
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(second.status, 0);
    // Set aside once, by SQLite alone; then never read again.
    EXPECT_LT(first.peakKb, floor.peakKb + 400 * 1024) << "floor " << floor.peakKb << " KB";
    // Peaks are in kilobytes, so 20 * 1024 allows 20 MB above the floor, against 400 MB for the
    // first run.
    EXPECT_LT(second.peakKb, floor.peakKb + 20 * 1024) << "floor " << floor.peakKb << " KB";
}

// A game that holds its folder until it is killed.
class HoldingGame {
public:
    explicit HoldingGame(const std::string& dataDir) : log_(dataDir + "/holder.log") {
        pid_ = fork();
        if (pid_ == 0) {
            if (!freopen("/dev/null", "w", stderr)) _exit(126);
            // The run time is far longer than the test needs, so in practice the game ends through
            // killNow().
            execl(RUBOUT_BINARY, RUBOUT_BINARY, "--headless", "--offline", "--run-seconds", "100000", "--data-dir",
                  dataDir.c_str(), "--log", log_.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~HoldingGame() { killNow(); }
    // A copy would hold the same process id, and both destructors would try to kill and wait for
    // it.
    HoldingGame(const HoldingGame&) = delete;
    HoldingGame& operator=(const HoldingGame&) = delete;

    // The game is past its start once its log names the level catalogue.
    bool started() const {
        // Polls for up to 20 seconds and rereads the log from its beginning each time. A child
        // that failed to start gives false instead of a hang, and the steady clock keeps changes
        // of the system time out of the limit.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until) {
            std::ifstream in(log_);
            std::stringstream text;
            text << in.rdbuf();
            if (text.str().find("level catalogue") != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    void killNow() {
        // This guard matters: kill() with -1 signals all processes the user may signal, and -1 is
        // what pid_ holds after a failed fork or an earlier call.
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        // Waiting until the child is really gone lets the caller start the next game on the folder
        // at once. Resetting pid_ then turns the destructor's later call into a no-op.
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    std::string log_;
    pid_t pid_ = -1;
};

// Inside single quotes the shell leaves spaces, newlines and control bytes alone. The text itself
// must not contain a single quote, which would end the quoting early.
std::string quoted(const std::string& s) { return "'" + s + "'"; }

TEST(DataFolder, ASecondGameOnAHeldFolderSaysSoAndLeavesWhileReadingToolsStillRun) {
    TempDir dir;
    TempDir other;
    const std::string data = dir.str() + "/data";
    fs::create_directories(data);
    fs::create_symlink(data, dir.str() + "/same-folder");
    HoldingGame holder(data);
    ASSERT_TRUE(holder.started());
    const std::string game = std::string(RUBOUT_BINARY) + " --headless --offline --run-seconds 0.2 --data-dir ";
    struct Case {
        std::string label;
        std::string command;
        int status;
        bool refused;  // the one line naming the folder
    };
    // The first three name the held folder directly, through a link and relative to the working
    // directory, so comparing the paths as text would not be enough to find the clash. The last
    // three must get through: a game on a different folder, and two tools that are given no data
    // folder.
    const std::vector<Case> cases = {
        {"the same folder", game + quoted(data), 1, true},
        {"the same folder by another path", game + quoted(dir.str() + "/same-folder/."), 1, true},
        {"the same folder, relative", "cd " + quoted(dir.str()) + " && " + game + "data", 1, true},
        {"a window on the same folder, which shows the line and closes",
         "SDL_VIDEODRIVER=dummy " + std::string(RUBOUT_BINARY) + " --data-dir " + quoted(data) + " --screenshot " +
             quoted(other.str() + "/notice.png"),
         1, true},
        {"another folder", game + quoted(other.str()), 0, false},
        {"the level check", std::string(RUBOUT_BINARY) + " --check-levels", 0, false},
        {"the contact sheet", std::string(RUBOUT_BINARY) + " --contact-sheet " + quoted(other.str() + "/sheet.png"), 0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ProcessResult r = runCommand(c.command);
        EXPECT_EQ(r.status, c.status) << r.output;
        // The message carries the resolved path, so one expected line serves all spellings of the
        // folder.
        const std::string line = "rubout: another game is running on the data folder " + fs::canonical(data).string() +
                                 "; only one game at a time can use it\n";
        const bool window = c.command.starts_with("SDL_VIDEODRIVER");
        if (!c.refused) {
            EXPECT_EQ(r.output.find("another game"), std::string::npos) << r.output;
        } else if (window) {
            // The window run only has to contain the line; the headless runs must print it and
            // nothing more.
            EXPECT_NE(r.output.find(line), std::string::npos) << r.output;
        } else {
            EXPECT_EQ(r.output, line) << "one line, and nothing else";
        }
    }
    EXPECT_TRUE(fs::exists(other.str() + "/notice.png")) << "the window drew the line";

    // The system lets the lock go with the killed holder.
    holder.killNow();
    const ProcessResult next = runCommand(game + quoted(data));
    EXPECT_EQ(next.status, 0) << next.output;
}

TEST(DataFolder, TheRefusalIsOneLineWhateverTheFolderIsCalled) {
    TempDir dir;
    const std::string data = dir.str() + "/two\nlines\x1b[2J";
    fs::create_directories(data);
    HoldingGame holder(data);
    ASSERT_TRUE(holder.started());
    const ProcessResult r =
        runCommand(std::string(RUBOUT_BINARY) + " --headless --offline --run-seconds 0.2 --data-dir " + quoted(data));
    EXPECT_EQ(r.status, 1);
    // The newline and the escape byte must appear as the visible texts \x0a and \x1b, so the
    // message stays on one line and the terminal does not act on it. Only the parent folder is
    // resolved here, because the resolved full path would hold the raw bytes.
    EXPECT_EQ(r.output, "rubout: another game is running on the data folder " + fs::canonical(dir.path()).string() +
                            "/two\\x0alines\\x1b[2J; only one game at a time can use it\n");
}

TEST(DataFolder, ALockFileThatIsALinkOrAFolderIsLeftAloneAndTheGameGoesOnUnlocked) {
    struct Case {
        std::string label;
        std::function<void(const std::string& lockFile, const std::string& elsewhere)> plant;
        std::string why;
    };
    // The link points at a name that does not exist, so an open that followed it and created the
    // file would leave a trace at the target.
    const std::vector<Case> cases = {
        {"a link", [](const std::string& f, const std::string& e) { fs::create_symlink(e, f); }, "cannot open"},
        {"a folder", [](const std::string& f, const std::string&) { fs::create_directory(f); }, "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        const std::string target = dir.str() + "/elsewhere";
        fs::create_directories(dir.str() + "/data");
        c.plant(dir.str() + "/data/rubout.lock", target);
        const ProcessResult r =
            runCommand(std::string(RUBOUT_BINARY) + " --headless --offline --run-seconds 0.2 --data-dir " +
                       quoted(dir.str() + "/data") + " --log " + quoted(dir.str() + "/log"));
        // The missing lock is no reason to stop: the run ends normally and leaves the lock file's
        // name and the cause in its log.
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_FALSE(fs::exists(target)) << "nothing made where a link points";
        std::ifstream in(dir.str() + "/log");
        std::stringstream log;
        log << in.rdbuf();
        EXPECT_NE(log.str().find("rubout.lock"), std::string::npos) << log.str();
        EXPECT_NE(log.str().find(c.why), std::string::npos) << log.str();
    }
}

}  // namespace
