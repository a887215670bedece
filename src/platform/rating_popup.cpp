#include "platform/rating_popup.h"

#include "engine/core/log.h"
#include "game/data_manager.h"

void RatePopUp::StarOnclick() {
    startRoutine(thankYou());
    if (ID > 4) engine::logInfo("five stars: the store review is not available yet");
    DataManager::setRatedStatus(true);
}

engine::Routine RatePopUp::thankYou() {
    co_await engine::NextFrame{};
    if (thankyouPopup) thankyouPopup->setActive(true);
    engine::GameObject* row = gameObject()->parent();
    if (engine::GameObject* panel = row ? row->parent() : nullptr) panel->setActive(false);
}
