// The transport against the real local backend (tools/backend), as make run
// pairs them: the game's requests arrive, with the keys the backend expects,
// and the game's exit waits for what it still has in flight.

#include <gtest/gtest.h>

#ifdef RUBOUT_BACKEND

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "net/log_manager.h"
#include "net/remote_config_manager.h"
#include "support/temp_dir.h"
#include "transport_test_fixture.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the child
// inherits the test's environment.
extern char** environ;

using namespace nettest;
using namespace std::chrono_literals;

namespace {

// A file that cannot be opened gives an empty text and no error; the wait for the port file
// depends on that.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A child process with its output in a file; stopped and reaped on destruction.
class Child {
public:
    Child(std::vector<std::string> argv, const std::string& outputPath) {
        std::vector<char*> args;
        // These pointers lead into the strings of argv, which is a parameter and so stays alive
        // and unchanged until posix_spawn returns. The null pointer ends the list, as the call
        // requires.
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Order matters: descriptor 1 is opened on the file first and then duplicated to 2, so
        // errors land in the same file. The other way round, 2 would get the old standard output.
        posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        // posix_spawn does not search PATH, so the first argument must be a path. The process id
        // is unspecified after a failure, hence the reset to -1, which started() and the
        // destructor test.
        if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() {
        // Once a child has been reaped its number may belong to another process, so no signal is
        // sent then. Otherwise the wait after the kill keeps a dead child from lingering as a
        // zombie.
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0; }
    // The exit status, or nothing when it did not exit by itself in time.
    std::optional<int> waitForExit(std::chrono::milliseconds limit) {
        // The steady clock does not jump when the system time is set.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            // With WNOHANG the call returns 0 at once while the child is still running.
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                // Also set when a signal ended the child. The caller then gets nothing, as after a
                // timeout, but the destructor knows there is no process left to stop.
                exited_ = true;
                return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
            }
            std::this_thread::sleep_for(10ms);
        }
        return std::nullopt;
    }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
};

// The backend on a free loopback port, with the test's keys in files.
class LocalBackend {
public:
    // Port 0 lets the system choose a free port, which the backend writes to a file. The
    // constructor waits up to five seconds for it and does not throw on a timeout: port stays 0,
    // and a test must check that before it goes on.
    LocalBackend() {
        accessKeyFile_ = dir.write("access-key", kAccessKey);
        apiKeyFile_ = dir.write("api-key", kApiKey);
        db = (dir.path() / "requests.sqlite3").string();
        const std::string portFile = (dir.path() / "port").string();
        process_ = std::make_unique<Child>(
            std::vector<std::string>{RUBOUT_BACKEND, "--host", "127.0.0.1", "--port", "0", "--port-file", portFile,
                                     "--db", db, "--config",
                                     std::string(RUBOUT_SOURCE_DIR) + "/tools/backend/remote_config.json",
                                     "--access-key-file", accessKeyFile_, "--api-key-file", apiKeyFile_},
            (dir.path() / "backend.out").string());
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (port == 0 && std::chrono::steady_clock::now() < deadline) {
            const std::string text = readFile(portFile);
            // The newline marks a finished write. Without that check a half-written "80" of "8080"
            // would be taken for the port.
            if (!text.empty() && text.back() == '\n') port = std::atoi(text.c_str());
            if (port == 0) std::this_thread::sleep_for(20ms);
        }
    }

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port); }

    // The logging endpoint is looked up by package and carries its key in the address, whereas the
    // access key is a setting of its own.
    engine::BuildSettings settings() const {
        engine::BuildSettings s;
        s.packageId = kPackage;
        s.appVersion = "2.3.1";
        s.remoteApiHost = base();
        s.accessKey = kAccessKey;
        s.environment = "DEV";
        s.loggingEndpoints = {{kPackage, base() + "/?apikey=" + kApiKey}};
        return s;
    }

    // The backend's own account of what it received, one line per request.
    std::vector<std::string> dump() const {
        // A second process reads the database while the backend goes on serving.
        const std::string out = (dir.path() / "dump.out").string();
        Child dumper({RUBOUT_BACKEND, "dump", "--db", db}, out);
        Child& d = dumper;
        // An empty optional also differs from 0, so a timeout or a signal counts as a failure like
        // a bad exit status. The failure comes back as a single line, which shows up when a test
        // prints its lines.
        if (!d.started() || d.waitForExit(5s) != 0) return {"dump failed: " + readFile(out)};
        std::vector<std::string> lines;
        std::istringstream text(readFile(out));
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        return lines;
    }
    // Waits until the backend has kept count requests (it keeps each just after answering).
    std::vector<std::string> dumpOf(std::size_t count) const {
        std::vector<std::string> lines;
        // Up to 150 looks with 20 ms between them, so about three seconds plus the time of the
        // dumps. It returns what it has even when that is too few, and the caller's own checks
        // then fail. More than count lines are returned as they are.
        for (int i = 0; i < 150; ++i) {
            lines = dump();
            if (lines.size() >= count) break;
            std::this_thread::sleep_for(20ms);
        }
        return lines;
    }

    TempDir dir;
    std::string db;
    int port = 0;

private:
    std::string accessKeyFile_;
    std::string apiKeyFile_;
    // Declared last and so destroyed first: the backend is stopped before the directory with its
    // database goes away.
    std::unique_ptr<Child> process_;
};

// Both texts must be in the same line. The default for b is found in any string, so leaving it out
// tests a alone.
int countWith(const std::vector<std::string>& lines, const std::string& a, const std::string& b = "") {
    int n = 0;
    for (const auto& line : lines)
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) ++n;
    return n;
}

}  // namespace

TEST(TransportBackend, TelemetryNoticeAndQueryReachTheLocalBackendWithTheKeysItExpects) {
    LocalBackend backend;
    ASSERT_NE(backend.port, 0) << readFile((backend.dir.path() / "backend.out").string());
    NetRun run(backend.settings());
    run.addTransport();
    run.frame();
    LogManager::LogLevel(7, LevelDifficulty::Easy, 12, PassLevelStatus::Fail, "storymode");
    ASSERT_TRUE(run.settle());

    const auto lines = backend.dumpOf(3);
    ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
    EXPECT_EQ(countWith(lines, " POST /api/user.jsp 200 access-key:yes "), 1);
    EXPECT_EQ(countWith(lines, std::string(" GET /api/remote_config.jsp?player_id=") + kDeviceId +
                                   "&environment=DEV 200 access-key:yes"),
              1);
    EXPECT_EQ(countWith(lines, " POST /?apikey=<redacted> 200 access-key:no ", R"("level":7,"difficulty":"easy")"), 1)
        << ::testing::PrintToString(lines);

    // The backend's configuration is now the one in force, and stored.
    const auto config = RemoteConfigManager::Config();
    EXPECT_EQ(config->code, "200");
    EXPECT_EQ(config->data.Rate_indexShow, 10);
    EXPECT_EQ(config->data.Rate_levelStartShow, 8);
    EXPECT_EQ(config->data.Push_Adr_nameGame, "Doodle Pond");
    EXPECT_EQ(config->data.Push_Adr_linkIcon, backend.base() + "/promo/icon.png");
}

TEST(TransportBackend, WrongKeysAreTurnedAwayAndNothingIsInstalled) {
    LocalBackend backend;
    ASSERT_NE(backend.port, 0);
    // Both keys are replaced because they guard different requests: the access key goes with the
    // notice and the query, the other one with the telemetry record. Hence three refusals below.
    engine::BuildSettings settings = backend.settings();
    settings.accessKey = "00000000-0000-0000-0000-000000000000";
    settings.loggingEndpoints[kPackage] = backend.base() + "/?apikey=" + kOtherApiKey;
    NetRun run(settings);
    run.addTransport();
    run.frame();
    LogManager::LogLevel(1, LevelDifficulty::Easy, 1, PassLevelStatus::Pass, "storymode");
    ASSERT_TRUE(run.settle());

    const auto lines = backend.dumpOf(3);
    EXPECT_EQ(countWith(lines, " 403 "), 3) << ::testing::PrintToString(lines);
    EXPECT_TRUE(run.logHas("failed remote callback: "));
    // A refusal leaves the defaults in force, as a missing network does.
    EXPECT_EQ(*RemoteConfigManager::Config(), RemoteConfigData{});
}

TEST(TransportBackend, GameExitWaitsForItsRequestsAndItsLogHoldsNoKey) {
    LocalBackend backend;
    ASSERT_NE(backend.port, 0);
    // Written as the text of a settings file because the game runs here as its own process. The
    // endpoint stands under the same name as packageId, which is how it is found.
    const std::string settings =
        backend.dir.write("settings.json", R"({"packageId":"com.rubout.game","appVersion":"2.3.1","remoteApiHost":")" +
                                               backend.base() + R"(","accessKey":")" + kAccessKey +
                                               R"(","environment":"RELEASED","loggingEndpoints":{"com.rubout.game":")" +
                                               backend.base() + "/?apikey=" + kApiKey + R"("}})");
    const std::string log = (backend.dir.path() / "game.log").string();
    // One frame, so the notice and the query are still out when the loop ends.
    Child game({RUBOUT_BINARY, "--headless", "--run-seconds", "0.001", "--data-dir",
                (backend.dir.path() / "data").string(), "--settings", settings, "--log", log},
               (backend.dir.path() / "game.out").string());
    ASSERT_TRUE(game.started());
    // An exit status of 0 is required: a game that hangs for 20 seconds or dies by a signal gives
    // an empty optional, which is not equal to 0.
    EXPECT_EQ(game.waitForExit(20s), 0) << readFile((backend.dir.path() / "game.out").string());

    // Read after the game has gone, so both requests must have been completed before it exited.
    const auto lines = backend.dumpOf(2);
    EXPECT_EQ(countWith(lines, " POST /api/user.jsp 200 access-key:yes "), 1) << ::testing::PrintToString(lines);
    EXPECT_EQ(countWith(lines, " GET /api/remote_config.jsp?player_id=", "&environment=RELEASED 200 access-key:yes"),
              1);

    // The log file and the captured output are searched together, since a key could appear in
    // either.
    const std::string gameLog = readFile(log) + readFile((backend.dir.path() / "game.out").string());
    // Proves that the address was logged up to the key. Without this check the two below would
    // also pass on an empty log.
    EXPECT_NE(gameLog.find("Start Connect With: " + backend.base() + "/?apikey="), std::string::npos) << gameLog;
    EXPECT_EQ(gameLog.find(kApiKey), std::string::npos);
    EXPECT_EQ(gameLog.find(kAccessKey), std::string::npos);
}

#endif  // RUBOUT_BACKEND
