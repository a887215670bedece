/*
 * Forwards a piece's erasing calls to the surface on its first child, looked up anew on each call.
 * Without that surface the fraction reads 0 and the surface steps are skipped.
 */
#include "game/erasable_part.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/erase/erasable_surface.h"

engine::ErasableSurface* ErasablePart::surface() const {
    engine::GameObject* first = gameObject() ? gameObject()->child(0) : nullptr;
    return first ? first->getComponent<engine::ErasableSurface>() : nullptr;
}

float ErasablePart::erasedFraction() const {
    auto* s = surface();
    return s ? s->erasedFraction() : 0.0f;
}

void ErasablePart::UpdateFraction() {
    if (auto* s = surface()) s->updateFraction();
}

void ErasablePart::Reset() {
    if (auto* s = surface()) s->reset();
}

void ErasablePart::SwitchOffErasing() {
    if (auto* s = surface()) s->switchOffErasing();
}

// Freezes the surface before asking the world to destroy this component, through which the surface
// is found.
void ErasablePart::RemoveMachinery() {
    if (auto* s = surface()) s->freeze();
    if (engine::World* w = world()) w->destroy(this);
}

void ErasablePart::SetShown(bool shown) { gameObject()->setActive(shown); }

bool ErasablePart::shown() const { return gameObject()->activeSelf(); }
