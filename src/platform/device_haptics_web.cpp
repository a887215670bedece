#include <emscripten.h>

#include "platform/device_haptics.h"

// Browsers without the call (iOS) have no motor for us; the others refuse, and complain,
// before the player's first touch.
EM_JS(void, rubout_vibrate, (int milliseconds), {
    if (typeof navigator == "undefined" || typeof navigator.vibrate != "function") return;
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    navigator.vibrate(milliseconds);
});

namespace {

class BrowserHaptics final : public Haptics {
public:
    void play(Pattern pattern) override {
        logPulse(pattern);
        // The success pattern: one short, firm pulse.
        if (pattern == Pattern::Success) rubout_vibrate(40);
    }
};

}  // namespace

std::unique_ptr<Haptics> makeDeviceHaptics() { return std::make_unique<BrowserHaptics>(); }
