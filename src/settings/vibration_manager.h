#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

// The vibration button and the one pulse that acknowledges a success.
class VibrationManager : public engine::ComponentOf<VibrationManager> {
public:
    engine::Ref<engine::GameObject> vibrateButton;  // carries the image that shows the setting
    std::string vibrateOn;                          // pictures under the data folder
    std::string vibrateOff;

    // Bound to the button: flips the stored setting and the picture.
    void VibrateOnOff();
    // One success pulse when vibration is on; reads the setting afresh each time.
    static void DoVibrate();

    void start() override;

private:
    void showSetting(bool on);
};
