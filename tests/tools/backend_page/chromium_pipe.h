#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// Debian's chromium, headless, driven over the DevTools protocol on a pipe
// (--remote-debugging-pipe: NUL-ended JSON messages on its fds 3 and 4), with
// one page attached. A fresh profile in `profileDir`; stopped on destruction.
class ChromiumPage {
public:
    // The browser's path, or nothing when it is not installed.
    static std::optional<std::string> findBrowser();

    ChromiumPage(const std::string& browser, const std::string& profileDir, const std::string& logPath);
    ~ChromiumPage();
    ChromiumPage(const ChromiumPage&) = delete;
    ChromiumPage& operator=(const ChromiumPage&) = delete;

    // Empty when the browser is up with a page attached, else what went wrong.
    const std::string& failure() const { return failure_; }

    // A protocol command on the page (or the browser, `onBrowser`); its result,
    // or nothing on an error or time-out (the reason in failure()).
    std::optional<nlohmann::json> call(const std::string& method,
                                       const nlohmann::json& params = nlohmann::json::object(), bool onBrowser = false);
    bool navigate(const std::string& url);
    // The value of a JavaScript expression in the page.
    std::optional<nlohmann::json> evaluate(const std::string& expression);
    // Evaluates `expression` until it is true or `limit` passes.
    bool waitUntil(const std::string& expression, std::chrono::milliseconds limit);
    // The whole page as a PNG file.
    bool screenshot(const std::string& path);

private:
    bool send(const nlohmann::json& message);
    std::optional<nlohmann::json> receive(std::chrono::steady_clock::time_point deadline);

    pid_t pid_ = -1;
    int toBrowser_ = -1;
    int fromBrowser_ = -1;
    std::string pending_;
    std::string sessionId_;
    int nextId_ = 1;
    std::string failure_;
};
