// The saved gift states: whatever text the store holds, reading it gives one entry per
// gift, never reads past the text, and what is written back reads the same again.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "gallery/gift_state_string.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t gifts = data[0] % 40;  // catalogues of 0 to 39 gifts
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const GiftStatesRead read = readGiftStates(text, gifts);
    if (read.states.size() != gifts) __builtin_trap();

    // A gift without a usable state is saved as locked, as the catalogue does.
    std::vector<GiftStatus> states;
    for (const auto& s : read.states)
        states.push_back(s && *s >= 0 && *s <= 2 ? static_cast<GiftStatus>(*s) : GiftStatus::locked);
    const GiftStatesRead again = readGiftStates(writeGiftStates(states), gifts);
    if (!again.problems.empty() || again.states.size() != gifts) __builtin_trap();
    for (std::size_t i = 0; i < gifts; ++i)
        if (!again.states[i] || *again.states[i] != static_cast<int32_t>(states[i])) __builtin_trap();
    return 0;
}
