/*
 * Shows or hides the help button's hand, and animates a separate hand that demonstrates a swipe.
 * SwipingHand remembers its place in start, then update offsets it by stroke and fades it out
 * while the pointer is held.
 */
#include "game/tutorial_hand.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/widgets.h"
#include "game/data_manager.h"

engine::GameObject* TutorialHand::find(const engine::World& world) {
    engine::GameObject* button = world.find("Help Button");
    return button ? button->child(0) : nullptr;
}

void TutorialHand::Show(const engine::World& world) {
    if (engine::GameObject* hand = find(world)) hand->setActive(true);
}

void TutorialHand::Hide(const engine::World& world) {
    if (engine::GameObject* hand = find(world)) hand->setActive(false);
}

void DeactiveHandPrefab::start() {
    if (DataManager::currentLevel() > 5) gameObject()->setActive(false);
}

float SwipingHand::stroke(float t) const {
    if (seconds <= 0) return 0;
    const float cycle = 2 * seconds + rest;
    const float at = std::fmod(std::max(0.0f, t), cycle);
    // With 0.8 seconds each way and 0.5 of rest the cycle is 2.1: t 0.4 gives 0.5 going out, 1.2
    // gives 0.5 coming back, and 1.6 to 2.1 stays at 0. The easing then turns 0.25 into about 0.16
    // and leaves 0.5 as it is.
    float u = at < seconds ? at / seconds : at < 2 * seconds ? 2 - at / seconds : 0;
    // Eased at both ends, as a finger slows to turn.
    return u * u * (3 - 2 * u);
}

void SwipingHand::start() { place_ = gameObject()->localPosition(); }

void SwipingHand::update() {
    elapsed_ += clock().deltaTime();
    // Without a swipe it only steps aside for the finger; whatever else moves it goes on.
    if (swipe.x != 0 || swipe.y != 0) {
        const float k = stroke(elapsed_);
        // The offset is added to the remembered place, not the current position, so the hand does
        // not drift.
        gameObject()->setLocalPosition(place_ + engine::Vec3{swipe.x * k, swipe.y * k, 0});
    }
    const engine::PointerInput* pointer = engine::serviceFor<engine::PointerInput>(*this);
    // Time runs on while the hand is hidden, so it reappears wherever the stroke has got to.
    // Without a pointer service it stays visible.
    setSeen(!(pointer && pointer->held()));
}

void SwipingHand::setSeen(bool seen) {
    if (hidden_ == !seen) return;
    hidden_ = !seen;
    // Only the alpha changes; the object stays active, so update can bring the hand back.
    const float alpha = seen ? 1.0f : 0.0f;
    if (auto* sprite = gameObject()->getComponent<engine::Sprite>()) sprite->color.a = alpha;
    if (auto* image = gameObject()->getComponent<engine::ui::Image>()) image->color.a = alpha;
}
