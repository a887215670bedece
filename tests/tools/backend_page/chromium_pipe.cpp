/*
 * Starts a browser as a child process and exchanges NUL-ended JSON messages with it over two
 * pipes, one command at a time. The constructor spawns the process, opens a page and keeps the
 * session id that later page commands carry. Navigation, scripts and screenshots go through call,
 * which sends a numbered message and reads until the answer with that number comes, leaving the
 * reason in failure_ when it gives up. Bytes read beyond one message wait in pending_ for the next
 * read.
 */
#include "chromium_pipe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Collects six bits per letter and gives out a byte once eight are held. For "TWFu" the first two
// letters are 19 and 22, which make 1238 in 12 bits; the top eight are 77, an 'M', and four bits
// wait for the next letter. Characters outside the alphabet, the '=' padding among them, are
// skipped, and fewer than eight bits left at the end are dropped.
std::string decodeBase64(const std::string& text) {
    std::array<int, 256> value{};
    value.fill(-1);
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i)
        value[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
    std::string out;
    int bits = 0, buffer = 0;
    for (const unsigned char c : text) {
        if (value[c] < 0) continue;
        buffer = (buffer << 6) | value[c];
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xff));
        }
    }
    return out;
}

}  // namespace

std::optional<std::string> ChromiumPage::findBrowser() {
    for (const char* path : {"/usr/bin/chromium", "/usr/lib/chromium/chromium"}) {
        if (::access(path, X_OK) == 0) return std::string(path);
    }
    return std::nullopt;
}

ChromiumPage::ChromiumPage(const std::string& browser, const std::string& profileDir, const std::string& logPath) {
    int commands[2], answers[2];
    // Close-on-exec keeps our ends out of the browser: a stray copy of the commands' write end
    // there would stop it from seeing end-of-file once we close ours.
    if (::pipe2(commands, O_CLOEXEC) != 0 || ::pipe2(answers, O_CLOEXEC) != 0) {
        failure_ = "no pipes";
        return;
    }
    std::vector<std::string> args{browser,
                                  "--headless",
                                  "--disable-gpu",
                                  "--disable-quic",
                                  "--no-first-run",
                                  "--disable-background-networking",
                                  "--disable-component-update",
                                  "--disable-sync",
                                  "--user-data-dir=" + profileDir,
                                  "--remote-debugging-pipe",
                                  "--window-size=1400,1000",
                                  "about:blank"};
    // The sandbox cannot start as root; anyone else keeps it.
    if (::geteuid() == 0) args.insert(args.begin() + 1, "--no-sandbox");
    // These pointers lead into the strings of args, so args must not change from here to the
    // spawn.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Standard error joins standard output in the log, so descriptor 1 has to be opened before
    // this.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_adddup2(&actions, commands[0], 3);
    posix_spawn_file_actions_adddup2(&actions, answers[1], 4);
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    // The browser has its own copies by now. Keeping its ends open here would hide its exit, as
    // reading the answers would then not come to an end-of-file.
    posix_spawn_file_actions_destroy(&actions);
    ::close(commands[0]);
    ::close(answers[1]);
    toBrowser_ = commands[1];
    fromBrowser_ = answers[0];
    if (spawned != 0) {
        pid_ = -1;
        failure_ = "cannot start " + browser;
        return;
    }
    ::signal(SIGPIPE, SIG_IGN);

    // Both Target commands go to the browser itself, as there is no page session yet. With
    // flatten, the page's messages travel on this same pipe, marked by their sessionId.
    const auto created = call("Target.createTarget", {{"url", "about:blank"}}, true);
    if (!created) return;
    const auto attached =
        call("Target.attachToTarget", {{"targetId", (*created)["targetId"]}, {"flatten", true}}, true);
    if (!attached) return;
    sessionId_ = (*attached)["sessionId"];
    if (!call("Page.enable") || !call("Runtime.enable")) return;
}

ChromiumPage::~ChromiumPage() {
    if (toBrowser_ >= 0) {
        send({{"id", nextId_++}, {"method", "Browser.close"}});
        ::close(toBrowser_);
    }
    if (pid_ > 0) {
        // The browser gets three seconds to exit by itself, looked at every 20 ms, then it is
        // killed. Both ways end in a waitpid, so no zombie is left.
        const auto deadline = Clock::now() + 3s;
        int status = 0;
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (Clock::now() > deadline) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(20ms);
        }
    }
    if (fromBrowser_ >= 0) ::close(fromBrowser_);
}

bool ChromiumPage::send(const Json& message) {
    const std::string text = message.dump() + '\0';
    std::size_t sent = 0;
    // One write may take only part of a long message, so the loop goes on from where the last one
    // stopped. The JSON text escapes control characters, so the only NUL is the one that ends it.
    while (sent < text.size()) {
        const ssize_t n = ::write(toBrowser_, text.data() + sent, text.size() - sent);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<Json> ChromiumPage::receive(Clock::time_point deadline) {
    for (;;) {
        const std::size_t end = pending_.find('\0');
        if (end != std::string::npos) {
            // Parsing is told not to throw: broken text becomes a discarded value, which call
            // passes over because it has no id.
            Json message = Json::parse(pending_.substr(0, end), nullptr, false);
            pending_.erase(0, end + 1);
            return message;
        }
        // The wait is worked out again on each turn, so a message that comes in several pieces
        // still has one deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return std::nullopt;
        pollfd waiting{fromBrowser_, POLLIN, 0};
        if (::poll(&waiting, 1, static_cast<int>(left)) <= 0) return std::nullopt;
        char buffer[65536];
        const ssize_t n = ::read(fromBrowser_, buffer, sizeof buffer);
        if (n <= 0) return std::nullopt;
        pending_.append(buffer, static_cast<std::size_t>(n));
    }
}

std::optional<Json> ChromiumPage::call(const std::string& method, const Json& params, bool onBrowser) {
    const int id = nextId_++;
    Json message{{"id", id}, {"method", method}, {"params", params}};
    if (!onBrowser && !sessionId_.empty()) message["sessionId"] = sessionId_;
    if (!send(message)) {
        failure_ = "the browser is gone (" + method + ")";
        return std::nullopt;
    }
    // One deadline for the whole exchange: events that arrive meanwhile do not restart it.
    const auto deadline = Clock::now() + 15s;
    for (;;) {
        auto answer = receive(deadline);
        if (!answer) {
            failure_ = "no answer to " + method;
            return std::nullopt;
        }
        if (!answer->contains("id") || (*answer)["id"] != id) continue;  // events and others' answers
        if (answer->contains("error")) {
            failure_ = method + ": " + (*answer)["error"].dump();
            return std::nullopt;
        }
        return (*answer)["result"];
    }
}

// The answer to the command does not mean that the page has loaded, hence the wait on readyState.
bool ChromiumPage::navigate(const std::string& url) {
    if (!call("Page.navigate", {{"url", url}})) return false;
    return waitUntil("document.readyState === 'complete'", 10s);
}

// A promise is awaited and gives its settled value, sent as JSON rather than as a handle. A script
// that throws gives nothing, while a result without a JSON value, such as undefined, gives null.
std::optional<Json> ChromiumPage::evaluate(const std::string& expression) {
    const auto result =
        call("Runtime.evaluate", {{"expression", expression}, {"returnByValue", true}, {"awaitPromise", true}});
    if (!result) return std::nullopt;
    if (result->contains("exceptionDetails")) {
        failure_ = "script failed: " + (*result)["exceptionDetails"].dump();
        return std::nullopt;
    }
    const Json& value = (*result)["result"];
    return value.contains("value") ? value["value"] : Json();
}

bool ChromiumPage::waitUntil(const std::string& expression, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        const auto value = evaluate(expression);
        // Only a JSON true counts, not a 1 or a filled string. A failed evaluation just means
        // another try.
        if (value && *value == true) return true;
        std::this_thread::sleep_for(100ms);
    }
    failure_ = "still not true: " + expression;
    return false;
}

bool ChromiumPage::screenshot(const std::string& path) {
    const auto shot = call("Page.captureScreenshot", {{"format", "png"}, {"captureBeyondViewport", true}});
    if (!shot || !shot->contains("data")) return false;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << decodeBase64((*shot)["data"].get<std::string>());
    // Flushing before the test makes a failed open or a full disk show here; in the stream's
    // destructor it would be lost.
    return static_cast<bool>(out.flush());
}
