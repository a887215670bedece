/*
 * Turns a press on a star into a stored rating and previews the choice while the pointer is over
 * the row. The press handler records the rating at once and leaves the change of popups to a
 * routine one frame later. The glow shares no state with it: it reads the star numbers of its own
 * children anew at each update.
 */
#include "platform/rating_popup.h"

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/event_system.h"
#include "engine/ui/widgets.h"
#include "game/data_manager.h"
#include "platform/cc_interface.h"

void RatePopUp::StarOnclick() {
    startRoutine(thankYou());
    if (ID > 4) {
        if (CC_Interface::current) CC_Interface::current->RateInApp();
        else engine::logWarning("five stars, but no platform facade to ask the store for a review");
    }
    DataManager::setRatedStatus(true);
}

engine::Routine RatePopUp::thankYou() {
    co_await engine::NextFrame{};
    if (thankyouPopup) thankyouPopup->setActive(true);
    engine::GameObject* row = gameObject()->parent();
    if (engine::GameObject* panel = row ? row->parent() : nullptr) panel->setActive(false);
}

int RatingStarsGlow::pointedStar() const {
    engine::ui::EventSystem* events = engine::ui::EventSystem::current;
    const engine::PointerInput* pointer = engine::serviceFor<engine::PointerInput>(*this);
    if (!events || !pointer) return 0;
    // A pressed star wins over the one at the pointer's position, so the glow follows the press
    // while it lasts.
    engine::ui::Selectable* under = events->pressed();
    if (!under) under = events->selectableAt(pointer->position());
    engine::GameObject* o = under ? under->gameObject() : nullptr;
    if (!o || o->parent() != gameObject()) return 0;
    RatePopUp* star = o->getComponent<RatePopUp>();
    return star ? star->ID : 0;
}

void RatingStarsGlow::update() {
    const int upTo = pointedStar();
    for (auto& child : gameObject()->children()) {
        RatePopUp* star = child->getComponent<RatePopUp>();
        auto* picture = child->getComponent<engine::ui::Image>();
        // Star 3 lights 1, 2 and 3; with 0 every star from 1 up is unlit.
        if (star && picture) picture->color = star->ID <= upTo ? lit : unlit;
    }
}
