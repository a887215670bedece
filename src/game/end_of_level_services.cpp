/*
 * Logs a due gift that cannot be given; showDueGift then returns without opening a popup.
 */
#include "game/end_of_level_services.h"

#include <string>

#include "engine/core/log.h"

void warnNoGiftCatalogue(int levelPlayed) {
    engine::logWarning("a gift is due after " + std::to_string(levelPlayed) +
                       " solved levels, but the game has no gift catalogue");
}
