#pragma once

#include <string>
#include <string_view>

#include "engine/http/http_request.h"

namespace engine {

// Why a request must not start for its address, whichever client would send it; "" when it
// may (each client checks the headers itself). An address with a control character (a NUL
// above all, where a client would cut it) is refused, and so is a scheme other than http and
// https, and, under a public-only rule, a host written as an address of the player's own
// network. Host names are checked again where the client connects.
std::string addressRefusal(const HttpRequestSpec& spec);

// Whether the trusted host of a rule lifts it; a host name is looked up, which may block.
bool trustedHostIsOnOwnNetwork(const PeerRule& rule);

}  // namespace engine
