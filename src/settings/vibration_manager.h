#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/vibration_pulse.h"

// The vibration button and, inherited, the one pulse that acknowledges a success
// (DoVibrate: one success pulse when vibration is on).
class VibrationManager : public engine::ComponentOf<VibrationManager>, public VibrationPulse {
public:
    engine::Ref<engine::GameObject> vibrateButton;  // carries the image that shows the setting
    std::string vibrateOn;                          // pictures under the data folder
    std::string vibrateOff;

    // Bound to the button: flips the stored setting and the picture.
    void VibrateOnOff();

    void start() override;

private:
    void showSetting(bool on);
};
