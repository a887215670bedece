#include <emscripten.h>

#include "platform/device_haptics.h"

// Browsers without a motor (or without the call, as on iOS) leave it out.
EM_JS(void, rubout_vibrate, (int milliseconds), {
    if (typeof navigator != = 'undefined' && typeof navigator.vibrate == = 'function') navigator.vibrate(milliseconds);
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
