#pragma once

// Helpers for running the game binary with the bot against the local backend:
// a child process with a time limit, the backend on a free loopback port with
// keys of its own, and the settings file that points the game at it.
// Header-only, so that the autoplay benchmark can use it too.

#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace autoplay_test {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A child process whose output goes to files; stopped and reaped when it goes.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::string& outputPrefix)
        : outPath_(outputPrefix + ".out"), errPath_(outputPrefix + ".err") {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGTERM);
            if (!waitFor(std::chrono::seconds(5))) {
                kill(pid_, SIGKILL);
                waitFor(std::chrono::seconds(5));
            }
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0; }
    // The exit status once it ended by itself within the limit.
    std::optional<int> waitFor(std::chrono::milliseconds limit) {
        if (status_) return status_;
        const auto until = std::chrono::steady_clock::now() + limit;
        while (pid_ > 0) {
            int raw = 0;
            pid_t r = waitpid(pid_, &raw, WNOHANG);
            if (r == pid_) {
                status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
                return status_;
            }
            if (std::chrono::steady_clock::now() > until) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return std::nullopt;
    }
    std::string err() const { return readFile(errPath_); }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::string outPath_, errPath_;
};

// Remote configuration answered by the backend: prompts from the fourth and
// fifth solved level on, and a promoted game.
inline const char* kPromptsConfig = R"({"code": "200", "msg": "success", "data": {
  "Push_Adr_isOpenShow": true,
  "Push_Adr_linkGame": "https://play.google.com/store/apps/details?id=com.example.other",
  "Push_Adr_linkIcon": "",
  "Push_Adr_nameGame": "Other Game",
  "Push_indexShow": 6, "Push_levelStartShow": 4,
  "Rate_indexShow": 5, "Rate_levelStartShow": 3}})";

// The local backend on a free loopback port, with its request database in dir.
class LocalBackend {
public:
    LocalBackend(const std::string& backend, const std::string& dir) : dir_(dir) {
        writeFile(dir + "/access-key", kAccessKey);
        writeFile(dir + "/api-key", kApiKey);
        writeFile(dir + "/remote_config.json", kPromptsConfig);
        const std::string portFile = dir + "/port";
        child_ = std::make_unique<Child>(
            std::vector<std::string>{backend, "--host", "127.0.0.1", "--port", "0", "--port-file", portFile, "--db",
                                     db(), "--config", dir + "/remote_config.json", "--access-key-file",
                                     dir + "/access-key", "--api-key-file", dir + "/api-key"},
            dir + "/backend");
        for (int i = 0; i < 500 && child_->started() && port_ == 0; ++i) {
            std::string text = readFile(portFile);
            if (!text.empty() && text.back() == '\n') port_ = std::atoi(text.c_str());
            if (port_ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    int port() const { return port_; }
    std::string db() const { return dir_ + "/requests.sqlite3"; }
    std::string log() const { return child_ ? child_->err() : ""; }

    // The game's settings, pointed at this backend.
    std::string writeSettings(const std::string& path) const {
        const std::string base = "http://127.0.0.1:" + std::to_string(port_);
        writeFile(path, R"({"packageId": "com.rubout.game", "appVersion": "0.1.0", "remoteApiHost": ")" + base +
                            R"(", "accessKey": ")" + kAccessKey + R"(", "environment": "DEV",)" +
                            R"( "loggingEndpoints": {"com.rubout.game": ")" + base + "/?apikey=" + kApiKey + R"("},)" +
                            R"( "links": {"storeAppPage": "https://play.google.com/store/apps/details?id="},)" +
                            R"( "ads": {"sdkKey": ")" + std::string(86, 'k') +
                            R"(", "rewardedAdUnitId": "00000000000000aa",)" +
                            R"( "loadSeconds": 0.5, "videoSeconds": 2}})");
        return path;
    }

    // The bodies of the requests it has kept, in arrival order.
    std::vector<std::string> bodies() const {
        std::vector<std::string> out;
        sqlite3* handle = nullptr;
        if (sqlite3_open_v2(db().c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(handle, 2000);
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(handle, "SELECT body FROM requests ORDER BY id", -1, &st, nullptr) == SQLITE_OK) {
                while (sqlite3_step(st) == SQLITE_ROW)
                    out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(handle);
        return out;
    }

private:
    static constexpr const char* kAccessKey = "5e1f3c0a-7d2b-4c11-9a3e-1b2c3d4e5f60";
    static constexpr const char* kApiKey = "AutoplayTestApiKey0123456789abcd";
    std::string dir_;
    std::unique_ptr<Child> child_;
    int port_ = 0;
};

}  // namespace autoplay_test
