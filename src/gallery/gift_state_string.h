#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gallery/gift_status.h"

// The saved form of the gift states: each state's decimal value followed by
// one space, in catalogue order. Reading splits at spaces and drops empty pieces.
struct GiftStatesRead {
    bool nothingSaved = true;  // no pieces at all
    // One entry per gift: the saved value, or none where the piece is missing
    // or is not a decimal 32-bit integer.
    std::vector<std::optional<int32_t>> states;
    // What was wrong, for the log: one line per unusable or missing piece.
    std::vector<std::string> problems;
};

std::vector<std::string_view> giftStatePieces(std::string_view text);
GiftStatesRead readGiftStates(std::string_view text, size_t giftCount);
std::string writeGiftStates(const std::vector<GiftStatus>& states);
