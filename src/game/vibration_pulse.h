#pragma once

// The one short vibration that acknowledges a success, when vibration is on; it
// reads the setting afresh each time and needs no component. The completion
// rules call it here; the vibration button (VibrationManager) inherits it, so
// VibrationManager::DoVibrate() is this same call.
class VibrationPulse {
public:
    static void DoVibrate();
};
