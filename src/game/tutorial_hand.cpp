/*
 * Switches the tutorial hand by looking it up in the scene at every call, so a missing button or
 * child means nothing happens. A separate component hides its own object from level 6 on.
 */
#include "game/tutorial_hand.h"

#include "engine/core/world.h"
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
