#pragma once

#include <cstdint>

// A gift's state as saved; a value read from a damaged store may match no member.
enum class GiftStatus : int32_t {
    locked = 0,
    waittounlock = 1,
    unlocked = 2,
};

inline bool isKnownGiftStatus(GiftStatus s) {
    return s == GiftStatus::locked || s == GiftStatus::waittounlock || s == GiftStatus::unlocked;
}
