/*
 * Converts gift states to and from their saved text. Reading splits the text into pieces, parses
 * them by position and collects log messages instead of failing, so one damaged piece does not
 * cost the other gifts their states. Writing produces the same form that reading expects.
 */
#include "gallery/gift_state_string.h"

#include <charconv>

namespace {
std::optional<int32_t> decimal(std::string_view piece) {
    // from_chars accepts a minus but no plus, so one leading plus is removed first: "+2" reads as
    // 2.
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    if (piece.empty() || piece.front() == '+') return std::nullopt;
    int32_t value = 0;
    auto [end, err] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // Both tests are needed: "3000000000" fails as out of range, while "2x" parses as 2 but stops
    // before the end.
    if (err != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
    return value;
}

// A piece as it may be shown in the log: short, printable.
std::string shown(std::string_view piece) {
    std::string out;
    for (char c : piece.substr(0, 12)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    return piece.size() > 12 ? out + "..." : out;
}
}  // namespace

// The views point into text, which must outlive them. "0  2 " gives "0" and "2": at the second
// space end equals i, so nothing is added.
std::vector<std::string_view> giftStatePieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    size_t i = 0;
    while (i < text.size()) {
        size_t end = text.find(' ', i);
        if (end == std::string_view::npos) end = text.size();
        if (end > i) pieces.push_back(text.substr(i, end - i));
        i = end + 1;
    }
    return pieces;
}

GiftStatesRead readGiftStates(std::string_view text, size_t giftCount) {
    GiftStatesRead read;
    const std::vector<std::string_view> pieces = giftStatePieces(text);
    read.nothingSaved = pieces.empty();
    read.states.resize(giftCount);
    if (read.nothingSaved) return read;
    if (pieces.size() < giftCount) {
        // Example: 3 pieces for 5 gifts report "gifts 3 to 4". There is at least one piece here,
        // so giftCount is 2 or more and the subtraction cannot wrap.
        const size_t first = pieces.size(), last = giftCount - 1;
        read.problems.push_back(first == last ? "gift " + std::to_string(first) + " has no saved state"
                                              : "gifts " + std::to_string(first) + " to " + std::to_string(last) +
                                                    " have no saved state");
    }
    // Pieces beyond giftCount are ignored without a message. A number such as 7 is reported but
    // stays in states; only a piece that fails to parse leaves its entry empty.
    for (size_t i = 0; i < giftCount && i < pieces.size(); ++i) {
        read.states[i] = decimal(pieces[i]);
        if (!read.states[i])
            read.problems.push_back("gift " + std::to_string(i) + ": \"" + shown(pieces[i]) +
                                    "\" is not a whole number");
        else if (!isKnownGiftStatus(static_cast<GiftStatus>(*read.states[i])))
            read.problems.push_back("gift " + std::to_string(i) + ": " + std::to_string(*read.states[i]) +
                                    " is no gift state");
    }
    return read;
}

std::string writeGiftStates(const std::vector<GiftStatus>& states) {
    std::string out;
    // Room for one digit and one space per gift: unlocked, locked gives "2 0 ".
    out.reserve(states.size() * 2);
    for (GiftStatus s : states) {
        out += std::to_string(static_cast<int32_t>(s));
        out += ' ';
    }
    return out;
}
