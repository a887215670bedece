#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Cairo's premultiplied native-endian ARGB words as straight RGBA bytes (out
// holds 4 bytes per word). Each channel is c * 255 / a rounded to nearest, as
// a division would give it, but read from a table; opaque and empty pixels
// need not even that.
void straightFromPremultiplied(const std::uint32_t* words, std::size_t count, std::uint8_t* out);

}  // namespace engine
