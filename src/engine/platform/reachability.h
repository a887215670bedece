#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// Reachability as the system's routing tables tell it: some interface other
// than loopback is up and has a usable route (IPv4, or IPv6 beyond link-local
// and multicast). Mobile-data interfaces count as the carrier's network.
// The tables are given as the text of /proc/net/route and /proc/net/ipv6_route.
NetworkReachability reachabilityFromRoutes(std::string_view ipv4Routes, std::string_view ipv6Routes,
                                           const std::set<std::string>& interfacesUp);

// Reads the system's tables now (in a browser: asks whether it is online).
NetworkReachability probeSystemReachability();

// Keeps an answer fresh on a background thread, probing at most once per
// interval, so that asking (every frame) never touches the system. Without
// threads the asking itself probes, at most once per interval.
class ReachabilityMonitor {
public:
    using Probe = std::function<NetworkReachability()>;

    // The first answer is probed before the constructor returns.
    explicit ReachabilityMonitor(Probe probe = probeSystemReachability,
                                 std::chrono::milliseconds interval = std::chrono::seconds(1));
    ~ReachabilityMonitor();
    ReachabilityMonitor(const ReachabilityMonitor&) = delete;
    ReachabilityMonitor& operator=(const ReachabilityMonitor&) = delete;

    NetworkReachability current() const;
    bool reachable() const { return current() != NetworkReachability::NotReachable; }

private:
    void run();

    Probe probe_;
    std::chrono::milliseconds interval_;
    mutable std::atomic<NetworkReachability> state_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread worker_;
    mutable std::chrono::steady_clock::time_point lastProbe_;  // without threads only
};

}  // namespace engine
