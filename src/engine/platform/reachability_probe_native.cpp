/*
 * Gathers both routing tables as text and the names of the running interfaces, and leaves the
 * verdict to reachabilityFromRoutes.
 */
#include <ifaddrs.h>
#include <net/if.h>

#include <fstream>
#include <sstream>

#include "engine/platform/reachability.h"

namespace engine {

namespace {
// A file that cannot be opened gives empty text, which means no routes.
std::string readFile(const char* path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The system lists an interface once per address; the set merges these. On failure it stays empty,
// so nothing counts as reachable.
std::set<std::string> interfacesUp() {
    std::set<std::string> up;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return up;
    for (ifaddrs* a = list; a; a = a->ifa_next)
        if (a->ifa_name && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK))
            up.insert(a->ifa_name);
    freeifaddrs(list);
    return up;
}
}  // namespace

NetworkReachability probeSystemReachability() {
    return reachabilityFromRoutes(readFile("/proc/net/route"), readFile("/proc/net/ipv6_route"), interfacesUp());
}

}  // namespace engine
