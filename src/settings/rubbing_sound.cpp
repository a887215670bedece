/*
 * Sounds a loop while the held pointer erases, pauses it when erasing ceases, and stops it on
 * release, on disabling or when the setting is off.
 */
#include "settings/rubbing_sound.h"

#include "engine/runtime/runtime.h"
#include "game/data_manager.h"

void RubbingSound::lateUpdate() {
    const engine::PointerInput* pointer = engine::serviceFor<engine::PointerInput>(*this);
    if (!pointer || !audioSource) return;
    const bool held = pointer->held();
    if (!held || !sound_.get()) {
        stop();
        return;
    }
    const double now = clock().time();
    const engine::EraseActivity* erasing = engine::serviceFor<engine::EraseActivity>(*this);
    if (erasing && erasing->erasedIn(clock().frameCount())) lastErased_ = now;
    // A negative time means nothing was erased since the last stop. holdOver bridges short gaps
    // between erasing frames, and the small addition absorbs rounding at the limit.
    const bool rubbing = lastErased_ >= 0 && now - lastErased_ <= holdOver + 1e-6;
    if (rubbing && !started_) {
        audioSource->loop = true;
        audioSource->Play();
        started_ = true;
    } else if (rubbing) {
        audioSource->UnPause();
    } else if (started_) {
        audioSource->Pause();
    }
}

void RubbingSound::stop() {
    // Forgets the last rub, so a new press stays silent until it erases something.
    lastErased_ = -1;
    if (!started_) return;
    started_ = false;
    if (audioSource) audioSource->Stop();
}

void RubbingSound::onDisable() { stop(); }

void RubbingSound::remapReferences(const engine::CloneMap& map) { map.remap(audioSource); }
