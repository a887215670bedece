#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/http/http_request.h"
#include "net/evironment.h"
#include "net/nimb_singleton.h"
#include "net/redact.h"
#include "net/web_callback.h"

// The transport component: owns the server settings, starts the transport at
// its first frame and runs each request as a timed routine. Requests go out
// at once and proceed in the background; their routines finish them in later
// frames, so no frame waits on the network. Nothing is retried or kept.
class NetMonobehavior : public NIMB_PersistentSingleton<NetMonobehavior> {
public:
    static constexpr std::string_view kObjectName = "NetMonobehavior";
    static constexpr std::size_t kMaxResponseBytes = 1 << 20;

    // Filled from the build settings at creation; scene data or tests may
    // change them before the first frame.
    std::map<std::string, std::string> endpoints;  // package identifier -> logging address
    std::string accessKey;
    Evironment eviroment = Evironment::RELEASED;
    std::string remoteApiHost;
    long timeoutMs = 5000;  // every request's bound; the shipped value is the servers' 5 seconds

    void awake() override;
    void start() override;

    // The logging address for a package identifier; "" when the table has no row for it.
    std::string endpointFor(const std::string& packageId) const;

    // Posts data (JSON text) to uri. Raises an error when the request cannot
    // be prepared; the returned routine finishes it.
    engine::Routine IESend(std::string uri, std::string data, bool isRequireKey, WebCallback callbackSuccess,
                           WebCallback callbackError);
    engine::Routine IEGet(std::string url, WebCallback callbackSuccess, WebCallback callbackError);
    // Builds the remote-configuration address and starts its GET.
    void LoadEvent(const std::string& keyValue, WebCallback callbackSuccess, WebCallback callbackError);
    std::string remoteConfigAddress(const std::string& keyValue, const std::string& deviceId) const;

    // Log lines of the transport, with API keys and the access key taken out.
    void logLine(engine::Log::Level level, std::string_view text) const;
    void logWarning(std::string_view text) const { logLine(engine::Log::Level::Warning, text); }
    std::string redact(std::string_view text) const;
    // As redact(), through the live transport or else the build settings.
    static std::string redactForLog(std::string_view text);

private:
    struct Started {
        std::string url;
        std::shared_ptr<engine::HttpRequest> request;  // none when refused before reaching the client
        std::string refusal;                           // why, when refused
    };

    Started startRequest(engine::HttpRequestSpec spec) const;
    // What a send and a query count as a failed answer, and the name of their answer line.
    struct AnswerRule {
        bool errorStatusFails;  // a 4xx or 5xx answer fails (a query); otherwise any answer is delivered
        const char* answerLine;
    };
    engine::Routine finish(Started started, AnswerRule rule, WebCallback callbackSuccess, WebCallback callbackError);
    // Runs a notification; false (and logged) when it failed or raised an error.
    bool notify(const WebCallback& callback, const WebResponse& response) const;
};
