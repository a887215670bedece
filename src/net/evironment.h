#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Which configuration set the remote API host is asked for. The member name
// is what goes on the wire.
enum class Evironment : int32_t { RELEASED = 0, DEV = 1 };

std::string memberName(Evironment value);
// "RELEASED" or "DEV" exactly; anything else is no environment.
std::optional<Evironment> evironmentNamed(std::string_view name);
