/*
 * Turns routing table text into one verdict and keeps the latest verdict in an atomic. Two parsers
 * reduce the IPv4 and IPv6 tables to interface names and flags, and reachabilityFromRoutes drops
 * the routes that cannot carry traffic. The monitor probes once in its constructor; after that a
 * worker thread probes after each interval until the destructor stops it, or current() does so
 * itself where there are no threads.
 */
#include "engine/platform/reachability.h"

#include <sstream>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/work_aside.h"

namespace engine {

namespace {
// Bits of the flags column, which is read as hexadecimal: "0003" has kRouteUp set and counts,
// "0201" also has kRouteReject and does not.
constexpr unsigned long kRouteUp = 0x0001;
constexpr unsigned long kRouteReject = 0x0200;

// Matches at the start of the name only: "wwan0" is a carrier interface, "wlan0" is not.
bool isCarrierInterface(const std::string& name) {
    for (const char* prefix : {"ww", "rmnet", "ppp", "ccmni", "pdp"})
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

// The whole text must be a number: "0003" gives 3, while "3x" stops after one character and fails.
// stoul throws when there are no digits or the value is too large, which becomes false.
bool parseHex(const std::string& text, unsigned long& out) {
    if (text.empty()) return false;
    size_t used = 0;
    try {
        out = std::stoul(text, &used, 16);
    } catch (...) {
        return false;
    }
    return used == text.size();
}

struct Route {
    std::string iface;
    unsigned long flags;
};

// IPv4: "Iface Destination Gateway Flags ...", a heading line first.
std::vector<Route> ipv4(std::string_view table) {
    std::vector<Route> out;
    std::istringstream in{std::string(table)};
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags;
        unsigned long f = 0;
        // A line with too few fields or unreadable flags is skipped and the rest of the table
        // still counts.
        if (fields >> iface >> destination >> gateway >> flags && parseHex(flags, f)) out.push_back({iface, f});
    }
    return out;
}

// IPv6: "dest plen src plen nexthop metric refcnt use flags iface", no heading.
std::vector<Route> ipv6(std::string_view table) {
    std::vector<Route> out;
    std::istringstream in{std::string(table)};
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string dest, plen, src, splen, hop, metric, refs, use, flags, iface;
        unsigned long f = 0;
        if (!(fields >> dest >> plen >> src >> splen >> hop >> metric >> refs >> use >> flags >> iface)) continue;
        // The address is 32 hex digits without colons, so the prefix tests below can compare text:
        // link-local fe80::/10 covers "fe8" to "feb".
        if (!parseHex(flags, f) || dest.size() != 32) continue;
        // Every interface that is up has link-local and multicast routes, connected or not.
        bool linkLocal = dest.rfind("fe8", 0) == 0 || dest.rfind("fe9", 0) == 0 || dest.rfind("fea", 0) == 0 ||
                         dest.rfind("feb", 0) == 0;
        bool multicast = dest.rfind("ff", 0) == 0;
        if (linkLocal || multicast) continue;
        out.push_back({iface, f});
    }
    return out;
}

}  // namespace

NetworkReachability reachabilityFromRoutes(std::string_view ipv4Routes, std::string_view ipv6Routes,
                                           const std::set<std::string>& up) {
    bool carrier = false, lan = false;
    auto consider = [&](const std::vector<Route>& routes) {
        for (const Route& r : routes) {
            if (r.iface == "lo" || !(r.flags & kRouteUp) || (r.flags & kRouteReject) || !up.count(r.iface)) continue;
            (isCarrierInterface(r.iface) ? carrier : lan) = true;
        }
    };
    consider(ipv4(ipv4Routes));
    consider(ipv6(ipv6Routes));
    // When both kinds have a usable route, the local network wins.
    if (lan) return NetworkReachability::ReachableViaLocalAreaNetwork;
    if (carrier) return NetworkReachability::ReachableViaCarrierDataNetwork;
    return NetworkReachability::NotReachable;
}

// probe_ is declared before state_, so the first probe can run through the member already moved
// in.
ReachabilityMonitor::ReachabilityMonitor(Probe probe, std::chrono::milliseconds interval)
    : probe_(std::move(probe)), interval_(interval), state_(probe_()) {
    lastProbe_ = std::chrono::steady_clock::now();
    // Without threads the answer is refreshed on the main thread as it is asked for (current()).
    if constexpr (!kThreadsAvailable) return;
    try {
        worker_ = std::thread([this] { run(); });
    } catch (const std::system_error& e) {
        // The first answer stands for the whole run; better than no game.
        logError(std::string("network reachability: could not start its thread (") + e.what() +
                 "); the answer found at start is kept");
    }
}

ReachabilityMonitor::~ReachabilityMonitor() {
    {
        // Setting the flag under the mutex keeps the worker from missing the wake between its test
        // and its wait. The join then ensures that it no longer uses the members when they are
        // destroyed.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

NetworkReachability ReachabilityMonitor::current() const {
    if constexpr (!kThreadsAvailable) {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastProbe_ >= interval_) {
            lastProbe_ = now;
            state_.store(probe_(), std::memory_order_relaxed);
        }
    }
    return state_.load(std::memory_order_relaxed);
}

void ReachabilityMonitor::run() {
    std::unique_lock lock(mutex_);
    // wait_for gives false when the interval runs out, which means probe again, and true once
    // stopping_ is set. The mutex is free during the probe, so the destructor can set the flag
    // meanwhile.
    while (!wake_.wait_for(lock, interval_, [this] { return stopping_; })) {
        lock.unlock();
        NetworkReachability now = probe_();
        state_.store(now, std::memory_order_relaxed);
        lock.lock();
    }
}

}  // namespace engine
