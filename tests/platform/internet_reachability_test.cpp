#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/platform/reachability.h"

namespace {

using engine::NetworkReachability;
using R = NetworkReachability;

const char* kHeading = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

std::string v4(std::initializer_list<const char*> rows) {
    std::string t = kHeading;
    for (const char* r : rows) t += std::string(r) + "\n";
    return t;
}

const char* kEthDefault = "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0";
const char* kEthSubnet = "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0";
const char* kWwanDefault = "wwan0\t00000000\t0101A8C0\t0003\t0\t0\t0\t00000000\t0\t0\t0";
const char* kEthRouteDown = "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0";
// Flags 0x0201: up but rejecting ("unreachable" routes that answer every packet with an error).
const char* kEthRejecting = "eth0\t00000000\t00000000\t0201\t0\t0\t0\t00000000\t0\t0\t0";
const char* kLoopback = "lo\t0000007F\t00000000\t0001\t0\t0\t0\t000000FF\t0\t0\t0";

// IPv6 rows: only link-local and multicast, which every interface that is up has.
const char* kV6LinkOnly =
    "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 00000000000000000000000000000000 "
    "00000100 00000002 00000000 00000001     eth0\n"
    "ff000000000000000000000000000000 08 00000000000000000000000000000000 00 00000000000000000000000000000000 "
    "00000100 00000003 00000000 00000001     eth0\n"
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 00000000000000000000000000000000 "
    "ffffffff 00000001 00000000 00200200       lo\n";
const char* kV6Rejecting =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 00000000000000000000000000000000 "
    "00000400 00000002 00000000 00000201     eth0\n";
const char* kV6Global =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 fd000000000000000000000000000001 "
    "00000400 00000002 00000000 00000003     eth0\n";

TEST(Reachability, AnInterfaceThatIsUpWithAUsableRouteMakesTheNetworkReachable) {
    struct Case {
        const char* what;
        std::string ipv4, ipv6;
        std::set<std::string> up;
        R expected;
    };
    const Case cases[] = {
        {"wired, default route", v4({kEthDefault, kEthSubnet}), kV6LinkOnly, {"eth0"}, R::ReachableViaLocalAreaNetwork},
        {"local subnet only", v4({kEthSubnet}), "", {"eth0"}, R::ReachableViaLocalAreaNetwork},
        {"mobile data", v4({kWwanDefault}), "", {"wwan0"}, R::ReachableViaCarrierDataNetwork},
        {"both: the local network wins",
         v4({kWwanDefault, kEthDefault}),
         "",
         {"eth0", "wwan0"},
         R::ReachableViaLocalAreaNetwork},
        {"only loopback", v4({kLoopback}), kV6LinkOnly, {}, R::NotReachable},
        {"interface is down", v4({kEthDefault}), "", {}, R::NotReachable},
        {"route is not up", v4({kEthRouteDown}), "", {"eth0"}, R::NotReachable},
        {"link-local IPv6 is not a connection", v4({}), kV6LinkOnly, {"eth0"}, R::NotReachable},
        {"IPv6 only", v4({}), kV6Global, {"eth0"}, R::ReachableViaLocalAreaNetwork},
        {"a rejecting IPv4 route is no connection", v4({kEthRejecting}), kV6LinkOnly, {"eth0"}, R::NotReachable},
        {"a rejecting IPv6 route is no connection", v4({}), kV6Rejecting, {"eth0"}, R::NotReachable},
        {"no tables at all", "", "", {"eth0"}, R::NotReachable},
        {"garbage", "not a table\n\x01\x02 zz", "x y z\n", {"eth0"}, R::NotReachable},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::reachabilityFromRoutes(c.ipv4, c.ipv6, c.up), c.expected) << c.what;
}

TEST(ReachabilityMonitor, AnswersWithoutProbingAndFollowsTheSystemInTheBackground) {
    std::atomic<R> system{R::NotReachable};
    std::atomic<int> probes{0};
    auto probe = [&] {
        ++probes;
        return system.load();
    };
    {
        // A long interval: only the first probe, made before the constructor returns.
        engine::ReachabilityMonitor slow(probe, std::chrono::hours(1));
        EXPECT_FALSE(slow.reachable());
        system = R::ReachableViaLocalAreaNetwork;
        for (int i = 0; i < 1000; ++i) EXPECT_FALSE(slow.reachable());
        EXPECT_EQ(probes.load(), 1);
    }  // and it stops at once, without waiting out the hour
    engine::ReachabilityMonitor fast(probe, std::chrono::milliseconds(2));
    EXPECT_TRUE(fast.reachable());
    system = R::NotReachable;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (fast.reachable() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(fast.current(), R::NotReachable);
}

}  // namespace
