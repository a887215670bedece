/*
 * Writes the gift progress line, the translated words with the number of levels left, whenever the
 * component is enabled; without a text or a localization the line stays as it was.
 */
#include "gallery/gift_countdown_text.h"

#include <string>

#include "engine/i18n/localization.h"
#include "engine/runtime/runtime.h"
#include "game/data_manager.h"

int GiftCountdownText::levelsToNextGift(int levelsSolved) {
    // With 7 solved the remainder is 2 and 3 levels are left; with 10 the answer is 5, not 0. C++
    // gives -1 % 5 as -1, which the next line lifts to 4, leaving 1.
    const int intoGroup = levelsSolved % 5;
    return 5 - (intoGroup < 0 ? intoGroup + 5 : intoGroup);
}

void GiftCountdownText::onEnable() {
    const auto* localization = engine::serviceFor<engine::Localization>(*this);
    if (!text || !localization) return;
    const std::string words = localization->translate("NEXT_GIFT_COUNT");
    const std::string number = std::to_string(levelsToNextGift(DataManager::levelPlayed()));
    // A right-to-left text comes in display order, so its end is on the left.
    text->text = engine::Localization::isRightToLeft(localization->currentLanguage()) ? number + " " + words
                                                                                      : words + " " + number;
}
