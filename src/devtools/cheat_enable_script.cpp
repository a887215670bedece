#include "devtools/cheat_enable_script.h"

#include <algorithm>

#include "game/data_manager.h"

void CheatEnableScript::start() { i = 6; }

void CheatEnableScript::CheatConfirm() { isCheatConfirm = true; }

void CheatEnableScript::enableCheat(engine::GameObject* go) {
    // Held at -1 once past the seventh press, so endless tapping cannot wrap the count round.
    i = std::max(i - 1, -1);
    if (i >= 0 || !isCheatConfirm) return;
    if (go) go->setActive(true);
    i = 6;
    DataManager::setCheatEnableStatus(true);
    isCheatConfirm = false;
}
