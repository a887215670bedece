#pragma once

// A headless run of the engine with server settings of the test's choosing,
// for driving the transport against a loopback server. Each run starts from
// the process-wide state of a fresh start (stamped values, configuration in
// force) and, when it ends, checks that no log line carried a secret.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/loopback_http_server.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/static_entry_seam.h"
#include "net/net_manager.h"
#include "net/net_monobehavior.h"
#include "net/redact.h"
#include "net/remote_config_manager.h"
#include "support/temp_dir.h"

namespace nettest {

inline constexpr const char* kAccessKey = "3f2b8c1e-9a4d-4e6f-8b7a-1c2d3e4f5a6b";
inline constexpr const char* kApiKey = "Zq8Xw2Lm4Np6Rt0Vy3Bc5Df7Gh9Jk1Ms";
inline constexpr const char* kOtherApiKey = "Aa1Bb2Cc3Dd4Ee5Ff6Gg7Hh8Ii9Jj0Kk";
inline constexpr const char* kPackage = "com.rubout.game";
inline constexpr const char* kDeviceId = "6f1e0c2a-5b3d-4c8e-9a7f-2d4b6c8e0f1a";

// Settings that point both servers at the loopback server.
inline engine::BuildSettings settingsFor(const loopback::Server& server) {
    engine::BuildSettings s;
    s.packageId = kPackage;
    s.appVersion = "2.3.1";
    s.remoteApiHost = "http://127.0.0.1:" + std::to_string(server.port());
    s.accessKey = kAccessKey;
    s.environment = "DEV";
    s.loggingEndpoints = {{kPackage, server.url("/?apikey=") + kApiKey},
                          {"com.rubout.other", server.url("/?apikey=") + kOtherApiKey}};
    return s;
}

inline engine::DeviceInfo testDevice() {
    engine::DeviceInfo d;
    d.region = "VN";
    d.deviceId = kDeviceId;
    return d;
}

inline void resetProcessState() {
    NetManager& net = NetManager::Instance();
    net.uri.clear();
    net.platform = "PC";
    net.version = "1.0";
    net.country = "EN";
    RemoteConfigManager::forgetForNewRun();
}

class NetRun {
public:
    explicit NetRun(engine::BuildSettings settings, engine::DeviceInfo device = testDevice(),
                    const std::string& dataDir = "") {
        resetProcessState();
        if (dataDir.empty()) {
            ownDir_ = std::make_unique<TempDir>();
            dataDir_ = ownDir_->str();
        } else {
            dataDir_ = dataDir;
        }
        secrets_ = {settings.accessKey};
        for (const auto& [package, address] : settings.loggingEndpoints) secrets_.push_back(apiKeyOf(address));
        engine::Runtime::Options o;
        o.dataDir = dataDir_;
        o.headless = true;
        o.fixedStep = 1.0 / 60.0;
        o.settings = std::move(settings);
        o.device = std::move(device);
        rt = std::make_unique<engine::Runtime>(std::move(o));
        staticEntries.emplace(*rt);
        rt->log.setEchoToStderr(false);
        rt->log.setCapture(true);
    }

    ~NetRun() {
        // The whole log of the run, up to its last line.
        for (const auto& line : rt->log.captured()) {
            for (const auto& secret : secrets_) {
                if (!secret.empty() && line.find(secret) != std::string::npos) {
                    ADD_FAILURE() << "a log line holds a secret: " << line;
                }
            }
        }
        rt.reset();
        resetProcessState();
    }

    NetRun(const NetRun&) = delete;
    NetRun& operator=(const NetRun&) = delete;

    // The transport on its own object, as the scene makes it; its first frame starts it.
    NetMonobehavior* addTransport() {
        return rt->world.createObject("NetMonobehavior")->addComponent<NetMonobehavior>();
    }

    void frame() { rt->frame(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt->frame();
    }
    // Runs frames until the condition holds or the real-time limit passes.
    bool runUntil(const std::function<bool()>& condition,
                  std::chrono::milliseconds limit = std::chrono::milliseconds(4000)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            rt->frame();
            if (rt->requestsInFlight() == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    // Runs frames until nothing is in flight and every routine has had a frame to finish.
    bool settle(std::chrono::milliseconds limit = std::chrono::milliseconds(4000)) {
        bool idle = runUntil([this] { return rt->requestsInFlight() == 0; }, limit);
        frames(3);
        return idle;
    }

    std::vector<std::string> log() const { return rt->log.captured(); }
    bool logHas(const std::string& text) const {
        for (const auto& line : rt->log.captured())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> linesWith(const std::string& text) const {
        std::vector<std::string> found;
        for (const auto& line : rt->log.captured())
            if (line.find(text) != std::string::npos) found.push_back(line);
        return found;
    }
    // Index of the first log line holding text, or -1.
    int lineIndex(const std::string& text) const {
        const auto lines = rt->log.captured();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
        return -1;
    }

    const std::string& dataDir() const { return dataDir_; }

    std::optional<engine::StaticEntrySeam::Installation> staticEntries;  // as the assembly installs its runtime

    std::unique_ptr<engine::Runtime> rt;

private:
    std::unique_ptr<TempDir> ownDir_;
    std::string dataDir_;
    std::vector<std::string> secrets_;
};

// Requests the server got whose target starts with prefix.
inline std::vector<loopback::ReceivedRequest> requestsTo(const loopback::Server& server, const std::string& prefix) {
    std::vector<loopback::ReceivedRequest> found;
    for (auto& r : server.received())
        if (r.target.rfind(prefix, 0) == 0) found.push_back(r);
    return found;
}

inline loopback::Reply reply(int status, std::string body) {
    loopback::Reply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

// Answers the start-up requests plainly: the notice with "ok", the query with
// an answer that changes nothing.
inline loopback::Reply plainAnswer(const loopback::ReceivedRequest& request) {
    if (request.target.rfind("/api/remote_config.jsp", 0) == 0) return reply(200, "{}");
    return reply(200, "ok");
}

}  // namespace nettest
