/*
 * Gives short visual answers to failed attempts, phase changes and rubbing that erases nothing.
 * The shake, the flash and the sparkle subscribe to their notification while enabled, and the puff
 * looks at the pointer each frame. A trigger resets a timer, which the frame updates then advance
 * until the effect ends and undoes or hides what it showed.
 */
#include "screens/touch_feedback.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/erase/erasable_surface.h"
#include "engine/runtime/runtime.h"
#include "game/failed_attempt.h"
#include "game/mouse_hover_ui.h"
#include "game/phase_change.h"

void FrameShake::onEnable() {
    subscription_ = FailedAttempt::subscribe([this] { Shake(); });
}

void FrameShake::onDisable() {
    // The callback holds this object, so it must not stay subscribed after disabling. Settling
    // here matters too, as no further update would bring a half-finished swing back to rest.
    FailedAttempt::unsubscribe(subscription_);
    settle();
}

void FrameShake::Shake() {
    // The rest position is taken only when no shake is running. A second failure in mid-swing
    // would otherwise store a displaced position, and the object would end up there.
    if (!shaking_) rest_ = gameObject()->localPosition();
    elapsed_ = 0;
    shaking_ = true;
}

void FrameShake::update() {
    if (!shaking_) return;
    elapsed_ += clock().deltaTime();
    const float t = elapsed_ / duration;
    if (t >= 1) return settle();
    // Quadratic ease-out of the swing's size.
    const float fade = (1 - t) * (1 - t);
    // With the default values, t = 0.25 gives a fade of 0.5625 and a sine of -1, so the object
    // stands 7.875 units to the left. A whole number of swings brings the sine back to zero at the
    // end.
    const float dx = amplitude * fade * std::sin(2 * std::numbers::pi_v<float> * swings * t);
    gameObject()->setLocalPosition(rest_ + engine::Vec3{dx, 0, 0});
}

void FrameShake::settle() {
    // Disabling calls this even when no shake ever ran; without the check the object would jump to
    // an outdated rest_.
    if (!shaking_) return;
    shaking_ = false;
    gameObject()->setLocalPosition(rest_);
}

void WrongPartFlash::onEnable() {
    subscription_ = FailedAttempt::subscribe([this] { Flash(FailedAttempt::current().wrongParts); });
}

void WrongPartFlash::onDisable() {
    FailedAttempt::unsubscribe(subscription_);
    for (Flash_& f : flashes_) finish(f);
    flashes_.clear();
}

void WrongPartFlash::Flash(const std::vector<engine::Ref<ErasablePart>>& parts) {
    for (const auto& part : parts) {
        // Parts that are gone or have no surface are passed over.
        engine::ErasableSurface* surface = part ? part->surface() : nullptr;
        if (!surface) continue;
        // A part flashed again keeps its own colours, not the red it still wears.
        engine::Color own = surface->color;
        for (Flash_& f : flashes_)
            if (f.surface.get() == surface) {
                own = f.own;
                finish(f);
            }
        // Removes the entry just finished, and those whose surface is gone, so a surface has at
        // most one entry and one saved colour.
        std::erase_if(flashes_, [surface](const Flash_& f) { return f.surface.get() == surface || !f.surface; });
        surface->color = red;
        engine::GameObject* cross = world()->createObject("WrongMark", surface->gameObject());
        auto* sprite = cross->addComponent<engine::Sprite>();
        sprite->picture = crossPicture;
        // The cross takes 60% of the shorter side, kept between 60 and 220. A 300 by 200 surface
        // gets 120, a 50 by 50 one gets 60.
        const float side = std::clamp(std::min(surface->size.x, surface->size.y) * 0.6f, 60.0f, 220.0f);
        sprite->size = {side, side};
        sprite->order = surface->order + 1;
        flashes_.push_back({surface, own, cross});
    }
    // One timer serves all flashes, so a new failure also turns parts that were already fading
    // fully red again.
    elapsed_ = 0;
}

void WrongPartFlash::update() {
    if (flashes_.empty()) return;
    elapsed_ += clock().deltaTime();
    // Stays at 0 during the hold, then rises to 1. With the defaults it is 0.5 at 0.65 seconds and
    // 1 at 0.85.
    const float fade = std::clamp((elapsed_ - holdSeconds) / fadeSeconds, 0.0f, 1.0f);
    for (Flash_& f : flashes_) {
        if (!f.surface) continue;
        f.surface->color = engine::Color::lerp(red, f.own, fade);
        if (f.cross)
            if (auto* sprite = f.cross->getComponent<engine::Sprite>()) sprite->color.a = 1 - fade;
    }
    if (fade < 1) return;
    for (Flash_& f : flashes_) finish(f);
    flashes_.clear();
}

// Leaves the entry in the list, so the caller must remove it. Both references are checked because
// the surface or the cross may be gone by now.
void WrongPartFlash::finish(Flash_& f) {
    if (f.surface) f.surface->color = f.own;
    if (f.cross) world()->destroy(f.cross.get());
}

void PhaseSparkle::onEnable() {
    subscription_ = PhaseChange::subscribe([this] { Sparkle(PhaseChange::where()); });
}

void PhaseSparkle::onDisable() { PhaseChange::unsubscribe(subscription_); }

void PhaseSparkle::Sparkle(engine::Vec3 at) {
    if (!sparkle) return;
    sparkle->setPosition({at.x, at.y, 0});
    // Shown afresh: its burst starts over and its sound plays, as the sound setting allows.
    sparkle->setActive(false);
    sparkle->setActive(true);
    shownFor_ = 0;
}

void PhaseSparkle::update() {
    if (!sparkle || !sparkle->activeSelf()) return;
    shownFor_ += clock().deltaTime();
    if (shownFor_ >= seconds) sparkle->setActive(false);
}

void PhaseSparkle::remapReferences(const engine::CloneMap& map) { map.remap(sparkle); }

void FingerPuff::lateUpdate() {
    engine::Runtime* rt = engine::serviceFor<engine::Runtime>(*this);
    if (!rt || !ring) return;
    const double now = clock().time();
    if (rt->pointer.held() && !rt->erasing.erasedIn(clock().frameCount()) && !MouseHoverUI::IsPointerOverUIElement()) {
        engine::Vec3 at = rt->camera.screenToWorld(rt->pointer.position(), 0);
        at.z = 0;
        const float dx = at.x - lastAt_.x, dy = at.y - lastAt_.y;
        // A new press counts as movement, so a tap on the same spot can puff. Otherwise the
        // distance is measured from the last puff, not from the last frame, so slow rubbing adds
        // up to 40 units too. The time limit holds for both: a tap 0.2 seconds after a puff gives
        // none.
        const bool moved = rt->pointer.pressedThisFrame() || std::sqrt(dx * dx + dy * dy) >= moveToPuff;
        if (moved && now - lastPuff_ >= every) startPuff(at);
    }
    // Runs with or without a new puff. The age starts out huge, which keeps the ring hidden until
    // the first one.
    age_ += clock().deltaTime();
    const float t = std::clamp(age_ / life, 0.0f, 1.0f);
    ring->gameObject()->setActive(t < 1);
    if (t >= 1) return;
    // Grows from 0.7 to 1.3, fast at first: halfway through its life the scale is 1.15 and the
    // opacity 0.35.
    const float grow = 0.7f + 0.6f * (1 - (1 - t) * (1 - t));
    ring->gameObject()->setLocalScale({grow, grow, 1});
    ring->color.a = 0.7f * (1 - t);
}

void FingerPuff::startPuff(engine::Vec3 at) {
    lastPuff_ = clock().time();
    lastAt_ = at;
    age_ = 0;
    ++puffs_;
    ring->gameObject()->setPosition(at);
}

void FingerPuff::remapReferences(const engine::CloneMap& map) { map.remap(ring); }
