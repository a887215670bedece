/*
 * Scope guards that let a test change process-wide state and undo it at the end of the scope. The
 * constructors make the change and the destructors take it back, so a fatal assertion that leaves
 * the test early still cleans up. What they touch is shared by the whole process, so guards of one
 * kind over the same state have to end in reverse order of their start.
 */
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "net/net_manager.h"

// Switches the process time zone for one test and puts the old one back.
class TimeZoneGuard {
public:
    explicit TimeZoneGuard(const char* zone) {
        // The text is copied before setenv runs, because the pointer from getenv may no longer be
        // valid once the variable changes.
        if (const char* old = std::getenv("TZ")) previous_ = old;
        setenv("TZ", zone, 1);
        // The C library keeps the zone it last worked out; tzset makes it read TZ again.
        tzset();
    }
    ~TimeZoneGuard() {
        if (previous_) {
            setenv("TZ", previous_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    TimeZoneGuard(const TimeZoneGuard&) = delete;
    TimeZoneGuard& operator=(const TimeZoneGuard&) = delete;

private:
    // Empty when TZ was not set at all, which differs from set to an empty text: the destructor
    // then removes the variable.
    std::optional<std::string> previous_;
};

// Gives NetManager test values and restores the process-wide ones afterwards.
class NetManagerGuard {
public:
    NetManagerGuard(std::string platform, std::string version, std::string country) {
        NetManager& net = NetManager::Instance();
        // The order uri, platform, version, country is what the destructor's indexes 0 to 3 rely
        // on. The uri is saved too, so a test may change it under the guard.
        saved_ = {net.uri, net.platform, net.version, net.country};
        net.platform = std::move(platform);
        net.version = std::move(version);
        net.country = std::move(country);
    }
    ~NetManagerGuard() {
        NetManager& net = NetManager::Instance();
        net.uri = saved_[0];
        net.platform = saved_[1];
        net.version = saved_[2];
        net.country = saved_[3];
    }
    NetManagerGuard(const NetManagerGuard&) = delete;
    NetManagerGuard& operator=(const NetManagerGuard&) = delete;

private:
    std::vector<std::string> saved_;
};

// Collects engine log lines written during one test.
class LogCapture {
public:
    LogCapture() {
        // Lines left from earlier would otherwise count as this test's own.
        engine::Log::current().clearCaptured();
        engine::Log::current().setCapture(true);
    }
    ~LogCapture() {
        engine::Log::current().setCapture(false);
        engine::Log::current().clearCaptured();
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const { return engine::Log::current().captured(); }

    bool anyLineContains(const std::string& text) const {
        for (const auto& line : lines()) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
};
