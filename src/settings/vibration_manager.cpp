/*
 * Flips the stored vibration setting and keeps the button's picture equal to it, from the first
 * frame on and after each press.
 */
#include "settings/vibration_manager.h"

#include "engine/ui/widgets.h"
#include "game/data_manager.h"

void VibrationManager::start() { showSetting(DataManager::vibrationStatus()); }

void VibrationManager::VibrateOnOff() {
    const bool on = !DataManager::vibrationStatus();
    DataManager::setVibrationStatus(on);
    showSetting(on);
}

void VibrationManager::showSetting(bool on) {
    if (!vibrateButton) return;
    if (auto* image = vibrateButton->getComponent<engine::ui::Image>()) image->sprite = on ? vibrateOn : vibrateOff;
}
