#pragma once

#include <cstdint>

namespace engine {
class PreferenceStore;
}

// A yes-or-no setting asked for every frame: read from the store once, and
// again only after the store has taken a set, so that a frame costs no read.
class FollowedSetting {
public:
    using Read = bool (*)();
    explicit FollowedSetting(Read read) : read_(read) {}

    bool get();

private:
    Read read_;
    const engine::PreferenceStore* store_ = nullptr;
    std::uint64_t seenChanges_ = 0;
    bool value_ = false;
};
