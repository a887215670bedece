#pragma once

#include <optional>
#include <string>
#include <string_view>

struct sockaddr;

namespace engine {

// What kind of network an address is on: the player's own (loopback, link-local, private and
// the like) or the public internet.
enum class AddressKind { Public, Loopback, LinkLocal, Private, Unspecified, Multicast };

// "a loopback address", "a private address"...: for the log lines that name a refusal.
std::string describe(AddressKind kind);
AddressKind kindOfAddress(const sockaddr& address);
// The address as text ("127.0.0.1", "::1"); "" for another family.
std::string textOfAddress(const sockaddr& address);
// The kind of an IP literal ("10.0.0.2", "::1", "[fe80::1]") or of "localhost"; none for a name.
std::optional<AddressKind> kindOfLiteral(std::string_view host);

// The host part of an address: no scheme, user, port, path or brackets; "" when it has none.
std::string hostOfUrl(std::string_view url);
// Whether a host is on the player's own network; a name is looked up, which may block.
bool hostIsOnOwnNetwork(const std::string& host);

}  // namespace engine
