/*
 * Drives two small effects from the frame clock. FrameShake is subscribed to failed attempts while
 * enabled: Shake() arms it, update() swings it and settle() puts the object back. FingerPuff
 * watches the pointer in lateUpdate(), restarts its ring through startPuff() and then ages it.
 */
#include "app/touch_feedback.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/runtime.h"
#include "game/failed_attempt.h"
#include "game/mouse_hover_ui.h"

void FrameShake::onEnable() {
    subscription_ = FailedAttempt::subscribe([this] { Shake(); });
}

void FrameShake::onDisable() {
    FailedAttempt::unsubscribe(subscription_);
    settle();
}

void FrameShake::Shake() {
    // A second failure in mid-swing restarts the clock but keeps the old rest position; reading it
    // again would make the displaced spot permanent.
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
    // With the default values, t = 1/12 gives a fade of about 0.84 and a sine of 1, so the object
    // stands about 11.8 units to the right.
    const float dx = amplitude * fade * std::sin(2 * std::numbers::pi_v<float> * swings * t);
    gameObject()->setLocalPosition(rest_ + engine::Vec3{dx, 0, 0});
}

void FrameShake::settle() {
    if (!shaking_) return;
    shaking_ = false;
    gameObject()->setLocalPosition(rest_);
}

void FingerPuff::lateUpdate() {
    engine::Runtime* rt = engine::Runtime::current();
    if (!rt || !ring) return;
    const double now = clock().time();
    if (rt->pointer.held() && !rt->erasing.erasedIn(clock().frameCount()) && !MouseHoverUI::IsPointerOverUIElement()) {
        engine::Vec3 at = rt->camera.screenToWorld(rt->pointer.position(), 0);
        at.z = 0;
        const float dx = at.x - lastAt_.x, dy = at.y - lastAt_.y;
        // Travel is measured from the last puff, so slow rubbing adds up. A new press needs no
        // travel but still waits for the interval.
        const bool moved = rt->pointer.pressedThisFrame() || std::sqrt(dx * dx + dy * dy) >= moveToPuff;
        if (moved && now - lastPuff_ >= every) startPuff(at);
    }
    age_ += clock().deltaTime();
    const float t = std::clamp(age_ / life, 0.0f, 1.0f);
    ring->gameObject()->setActive(t < 1);
    if (t >= 1) return;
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
