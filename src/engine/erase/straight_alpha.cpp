/*
 * Turns premultiplied pixels into straight ones by looking colours up in a 64 KB table, built once
 * on the first call and shared by later ones.
 */
#include "engine/erase/straight_alpha.h"

#include <array>

namespace engine {

namespace {

using Row = std::array<std::uint8_t, 256>;

// table[a][c] for every alpha a from 1 and every channel c; row 0 is unused.
const std::array<Row, 256>& straightTable() {
    static const std::array<Row, 256> table = [] {
        std::array<Row, 256> t{};
        // Starts at 1 because a is the divisor; a / 2 rounds to nearest, so a = 128, c = 64 gives
        // (16320 + 64) / 128 = 128.
        for (std::uint32_t a = 1; a < 256; ++a)
            for (std::uint32_t c = 0; c < 256; ++c) t[a][c] = static_cast<std::uint8_t>((c * 255 + a / 2) / a);
        return t;
    }();
    return table;
}

}  // namespace

void straightFromPremultiplied(const std::uint32_t* words, std::size_t count, std::uint8_t* out) {
    const std::array<Row, 256>& table = straightTable();
    for (std::size_t i = 0; i < count; ++i, out += 4) {
        const std::uint32_t p = words[i];
        // Shifts work on the word's value, so the machine's byte order does not matter.
        const std::uint32_t a = p >> 24;
        const std::uint8_t r = static_cast<std::uint8_t>(p >> 16), g = static_cast<std::uint8_t>(p >> 8),
                           b = static_cast<std::uint8_t>(p);
        if (a == 255) {
            out[0] = r;
            out[1] = g;
            out[2] = b;
            out[3] = 255;
        } else if (a == 0) {
            out[0] = out[1] = out[2] = out[3] = 0;
        } else {
            // Premultiplied channels never exceed a, which keeps the looked-up quotient within
            // 255.
            const Row& row = table[a];
            out[0] = row[r];
            out[1] = row[g];
            out[2] = row[b];
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
}

}  // namespace engine
