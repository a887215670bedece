/*
 * Drives the screen's small animations, picks a celebration and stacks the open popups. The timed
 * effects reset their clock in onEnable, so switching an object off and on replays them;
 * CelebrationChoice relies on this for its children. Their poses are computed from the elapsed
 * time instead of being added up step by step, while Spin advances the object's current angle.
 */
#include "screens/screen_effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "game/data_manager.h"

using engine::Vec3;

namespace {

// A fixed spread, so the confetti looks the same on every win and in every test run.
float spread(size_t i, float salt) {
    // Keeps the fraction of a large sine as a value from 0 to 1. Using floor also brings negatives
    // into range: -0.25 gives 0.75. Different salts give one piece unrelated values.
    float v = std::sin(static_cast<float>(i) * 12.9898f + salt) * 43758.5453f;
    return v - std::floor(v);
}

// Eases out past the end and settles back: a small bounce.
float easeOutBack(float t) {
    // Gives 0 at t = 0 and 1 at t = 1, with a peak of about 1.1 near t = 0.58.
    const float c1 = 1.70158f, c3 = c1 + 1;
    float u = t - 1;
    return 1 + c3 * u * u * u + c1 * u * u;
}
}  // namespace

void ConfettiBurst::onEnable() {
    elapsed_ = 0;
    engine::GameObject* o = gameObject();
    pieces_.clear();
    for (size_t i = 0; i < o->childCount(); ++i) {
        Piece p;
        // Pieces start between 980 and 1240, just above the top edge of a screen 1920 high, whose
        // half is 960.
        p.start = {-540 + 1080 * spread(i, 1.f), 980 + 260 * spread(i, 2.f), 0};
        p.velocity = {-120 + 240 * spread(i, 3.f), -(620 + 520 * spread(i, 4.f))};
        p.spin = -540 + 1080 * spread(i, 5.f);
        pieces_.push_back(p);
        o->child(i)->setLocalPosition(p.start);
        o->child(i)->setActive(true);
    }
}

void ConfettiBurst::update() {
    elapsed_ += clock().deltaTime();
    engine::GameObject* o = gameObject();
    // Children may have been added or removed since onEnable, so only indices valid in both lists
    // are used.
    const size_t n = std::min(pieces_.size(), o->childCount());
    for (size_t i = 0; i < n; ++i) {
        const Piece& p = pieces_[i];
        engine::GameObject* piece = o->child(i);
        // Flutter sideways while falling.
        float sway = 40 * std::sin(elapsed_ * 5 + static_cast<float>(i));
        piece->setLocalPosition({p.start.x + p.velocity.x * elapsed_ + sway, p.start.y + p.velocity.y * elapsed_, 0});
        piece->setLocalEulerAngles({0, 0, p.spin * elapsed_});
        if (elapsed_ > duration) piece->setActive(false);
    }
}

void RadialBurst::onEnable() {
    elapsed_ = 0;
    engine::GameObject* o = gameObject();
    for (size_t i = 0; i < o->childCount(); ++i) {
        o->child(i)->setLocalPosition({0, 0, 0});
        // With a delay, the pieces stay hidden until update has passed it.
        o->child(i)->setActive(delay <= 0);
    }
}

void RadialBurst::update() {
    engine::GameObject* o = gameObject();
    // Tested before the clock advances, so the step that crosses the end still runs and switches
    // the pieces off.
    if (elapsed_ > delay + duration) return;
    elapsed_ += clock().deltaTime();
    const float t = std::clamp((elapsed_ - delay) / duration, 0.f, 1.f);
    const size_t n = o->childCount();
    // Fast at first, slowing at the end, as thrown things do.
    const float out = 1 - (1 - t) * (1 - t);
    for (size_t i = 0; i < n; ++i) {
        engine::GameObject* piece = o->child(i);
        const bool flying = elapsed_ >= delay && t < 1;
        piece->setActive(flying);
        if (!flying) continue;
        // An even share of the circle plus up to 0.4 radians, so the ring does not look regular.
        const float angle =
            2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n) + 0.4f * spread(i, 6.f);
        // Pieces end between 0.75 and 1.25 of distance from the centre.
        const float reach = distance * (0.75f + 0.5f * spread(i, 7.f)) * out;
        piece->setLocalPosition({std::cos(angle) * reach, std::sin(angle) * reach, 0});
        piece->setLocalEulerAngles({0, 0, spin * t});
        // Grows from 0.5 to 1.3 at about t = 0.36, is back at 0.5 by t = 0.71 and stays there.
        const float grow = 0.5f + 0.8f * std::sin(std::numbers::pi_v<float> * std::min(1.f, t * 1.4f));
        piece->setLocalScale({grow, grow, 1});
    }
}

void CelebrationChoice::onEnable() {
    engine::GameObject* o = gameObject();
    if (o->childCount() == 0) return;
    // The level number picks the child, so replaying a level shows the same one: with 3 children,
    // level 7 gives child 1.
    chosen_ = DataManager::levelPlayed() % static_cast<int>(o->childCount());
    // The remainder keeps the sign of a negative level: -1 with 3 children gives -1, moved here to
    // 2.
    if (chosen_ < 0) chosen_ += static_cast<int>(o->childCount());
    // All off first, so the chosen one starts afresh even if it was the last one shown.
    for (size_t i = 0; i < o->childCount(); ++i) o->child(i)->setActive(false);
    o->child(static_cast<size_t>(chosen_))->setActive(true);
}

void PopIn::onEnable() {
    elapsed_ = 0;
    // Shrunk at once, so the object does not show at full size before the first update or during
    // the delay.
    gameObject()->setLocalScale({0.01f, 0.01f, 1});
}

void PopIn::update() {
    // Tested before the clock advances, so the last step reaches t = 1 and leaves the scale at
    // exactly 1.
    if (elapsed_ >= delay + duration) return;
    elapsed_ += clock().deltaTime();
    float t = std::clamp((elapsed_ - delay) / duration, 0.f, 1.f);
    float s = std::max(0.01f, easeOutBack(t));
    gameObject()->setLocalScale({s, s, 1});
}

void Bob::onEnable() {
    // The rest position is taken only once. An object disabled in mid-swing would otherwise take
    // its displaced position as the new rest and drift.
    if (!haveRest_) {
        rest_ = gameObject()->localPosition();
        haveRest_ = true;
    }
    elapsed_ = 0;
}

void Bob::update() {
    elapsed_ += clock().deltaTime();
    // One full swing per period, starting from rest and reaching the amplitude after a quarter of
    // it.
    float k = amplitude * std::sin(elapsed_ * 2 * std::numbers::pi_v<float> / period);
    gameObject()->setLocalPosition(rest_ + Vec3{direction.x * k, direction.y * k, 0});
}

void Spin::update() {
    Vec3 e = gameObject()->localEulerAngles();
    // The remainder keeps the angle within one turn, so it does not grow and lose precision.
    gameObject()->setLocalEulerAngles({e.x, e.y, std::fmod(e.z + degreesPerSecond * clock().deltaTime(), 360.f)});
}

// Measures the open popups first, then places them from the top down, centred as a group. Heights
// 300 and 200 with a gap of 20 make 520, so the top is 260 and the centres are 110 and -160.
void PopupColumn::lateUpdate() {
    float total = 0;
    int shown = 0;
    for (auto& e : popups)
        if (e.popup && e.popup->activeSelf()) {
            total += e.height;
            ++shown;
        }
    if (backdrop) backdrop->setActive(shown > 0);
    if (shown == 0) return;
    total += gap * static_cast<float>(shown - 1);
    float top = total / 2;
    for (auto& e : popups) {
        // Must match the test in the first loop, or the heights summed there would not fit the
        // popups placed here.
        if (!e.popup || !e.popup->activeSelf()) continue;
        Vec3 p = e.popup->localPosition();
        e.popup->setLocalPosition({p.x, top - e.height / 2, p.z});
        top -= e.height + gap;
    }
}

void PopupColumn::remapReferences(const engine::CloneMap& map) {
    map.remap(backdrop);
    for (auto& e : popups) map.remap(e.popup);
}
