#include "game/vibration_pulse.h"

#include "engine/adapters/haptics.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/static_entry_seam.h"
#include "game/data_manager.h"

void VibrationPulse::DoVibrate() {
    // A static operation: the haptics are those of the engine the assembly installed.
    engine::Runtime* rt = engine::StaticEntrySeam::runtime();
    if (rt && DataManager::vibrationStatus()) Haptics::in(rt->world.services()).play(Haptics::Pattern::Success);
}
