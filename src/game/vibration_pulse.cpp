/*
 * Plays the haptic success pattern if the stored vibration setting is on.
 */
#include "game/vibration_pulse.h"

#include "engine/adapters/haptics.h"
#include "game/data_manager.h"

void VibrationPulse::DoVibrate() {
    if (DataManager::vibrationStatus()) Haptics::current().play(Haptics::Pattern::Success);
}
