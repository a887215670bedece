#pragma once

#include <cstdint>

namespace engine {

// Whether the finger took pixels off any erasable picture in a frame, for the
// feedback that follows the finger (the rubbing sound, the puff over nothing).
class EraseActivity {
public:
    void noteErased(std::uint64_t frame) { lastFrame_ = frame; }
    bool erasedIn(std::uint64_t frame) const { return frame != 0 && lastFrame_ == frame; }
    std::uint64_t lastFrame() const { return lastFrame_; }

private:
    std::uint64_t lastFrame_ = 0;
};

}  // namespace engine
