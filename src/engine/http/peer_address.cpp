/*
 * Sorts IP addresses into public ones and those of special or local networks, and extracts the
 * host from a URL so that it can be sorted too. Socket addresses and literals both end in kindOfV4
 * or kindOfV6, so the ranges are defined once. Only hostIsOnOwnNetwork does a name lookup; the
 * rest work on the bytes or text they are given.
 */
#include "engine/http/peer_address.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace engine {

namespace {

AddressKind kindOfV4(std::uint32_t a) {
    const auto top = a >> 24;
    if (top == 127) return AddressKind::Loopback;
    if (top == 0) return AddressKind::Unspecified;
    if ((a >> 16) == 0xA9FE) return AddressKind::LinkLocal;  // 169.254/16
    // Each shift leaves just the network prefix. For 100.64/10 that is ten bits: 100 * 4 + 1 =
    // 401, which matches second octets 64 to 127. Likewise 0xAC1 covers 172.16 to 172.31.
    if (top == 10 || (a >> 20) == 0xAC1 || (a >> 16) == 0xC0A8 || (a >> 22) == (100u << 2 | 1))
        return AddressKind::Private;                // 10/8, 172.16/12, 192.168/16 and the carriers' shared 100.64/10
    if (top >= 224) return AddressKind::Multicast;  // and the reserved range above it, broadcast included
    return AddressKind::Public;
}

AddressKind kindOfV6(const unsigned char (&b)[16]) {
    static const unsigned char kMappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    if (std::memcmp(b, kMappedPrefix, 12) == 0)
        return kindOfV4(static_cast<std::uint32_t>(b[12]) << 24 | b[13] << 16 | b[14] << 8 | b[15]);
    bool zeroToFifteen = true;
    for (int i = 0; i < 15; ++i) zeroToFifteen = zeroToFifteen && b[i] == 0;
    if (zeroToFifteen && b[15] == 1) return AddressKind::Loopback;
    if (zeroToFifteen && b[15] == 0) return AddressKind::Unspecified;
    if (b[0] == 0xFE && (b[1] & 0xC0) == 0x80) return AddressKind::LinkLocal;  // fe80::/10
    if ((b[0] & 0xFE) == 0xFC) return AddressKind::Private;                    // fc00::/7
    if (b[0] == 0xFF) return AddressKind::Multicast;
    return AddressKind::Public;
}

struct AddrInfoFree {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

}  // namespace

std::string describe(AddressKind kind) {
    switch (kind) {
        case AddressKind::Loopback: return "a loopback address";
        case AddressKind::LinkLocal: return "a link-local address";
        case AddressKind::Private: return "a private address";
        case AddressKind::Unspecified: return "an unspecified address";
        case AddressKind::Multicast: return "a multicast or reserved address";
        default: return "a public address";
    }
}

// The reference must lead to storage as large as its family's structure, since sockaddr_in6 is
// longer than sockaddr. Copying out avoids reading it through a pointer of another type.
AddressKind kindOfAddress(const sockaddr& address) {
    if (address.sa_family == AF_INET) {
        sockaddr_in v4{};
        std::memcpy(&v4, &address, sizeof v4);
        return kindOfV4(ntohl(v4.sin_addr.s_addr));
    }
    if (address.sa_family == AF_INET6) {
        sockaddr_in6 v6{};
        std::memcpy(&v6, &address, sizeof v6);
        unsigned char bytes[16];
        std::memcpy(bytes, &v6.sin6_addr, 16);
        return kindOfV6(bytes);
    }
    // Anything but Public makes hostIsOnOwnNetwork count the address as local.
    return AddressKind::Unspecified;  // no other family reaches the internet
}

std::string textOfAddress(const sockaddr& address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.sa_family == AF_INET) {
        sockaddr_in v4{};
        std::memcpy(&v4, &address, sizeof v4);
        if (inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text)) return text;
    } else if (address.sa_family == AF_INET6) {
        sockaddr_in6 v6{};
        std::memcpy(&v6, &address, sizeof v6);
        if (inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text)) return text;
    }
    return "";
}

std::optional<AddressKind> kindOfLiteral(std::string_view host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    std::string name(host);
    // Folds ASCII letters only, independent of the locale, so LOCALHOST matches below.
    for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    // The suffix has 10 characters, so the size test demands something in front of it, as in
    // a.localhost.
    if (name == "localhost" || (name.size() > 10 && name.ends_with(".localhost"))) return AddressKind::Loopback;
    in_addr v4{};
    if (inet_pton(AF_INET, name.c_str(), &v4) == 1) return kindOfV4(ntohl(v4.s_addr));
    in6_addr v6{};
    if (inet_pton(AF_INET6, name.c_str(), &v6) == 1) {
        unsigned char bytes[16];
        std::memcpy(bytes, &v6, 16);
        return kindOfV6(bytes);
    }
    return std::nullopt;
}

std::string hostOfUrl(std::string_view url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return "";
    std::string_view rest = url.substr(scheme + 3);
    // The path goes first, so an @ or a colon in it cannot be taken for part of the host.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    if (!rest.empty() && rest.front() == '[') {
        const std::size_t close = rest.find(']');
        // A bracket that never closes yields no host.
        return close == std::string_view::npos ? "" : std::string(rest.substr(1, close - 1));
    }
    return std::string(rest.substr(0, rest.find(':')));
}

bool hostIsOnOwnNetwork(const std::string& host) {
    if (host.empty()) return false;
    if (std::optional<AddressKind> literal = kindOfLiteral(host)) return *literal != AddressKind::Public;
    // The family stays unspecified, so both IPv4 and IPv6 results are examined.
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // A failed lookup counts as not local, the same as an empty host.
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return false;
    std::unique_ptr<addrinfo, AddrInfoFree> list(found);
    // One non-public address among the results is enough.
    for (const addrinfo* a = list.get(); a; a = a->ai_next)
        if (a->ai_addr && kindOfAddress(*a->ai_addr) != AddressKind::Public) return true;
    return false;
}

}  // namespace engine
