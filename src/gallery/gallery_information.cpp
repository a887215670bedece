/*
 * Keeps the gift list in step with its saved text. Enabling the component loads the states,
 * redraws the gallery and sets the badge. A change to one gift goes through setGiftStatus, which
 * saves the whole list and loads it back, so the screen shows what the store returned. Load before
 * saving: SaveData overwrites the stored states of all gifts with those in memory.
 */
#include "gallery/gallery_information.h"

#include "engine/core/log.h"
#include "gallery/gallery_popup.h"
#include "gallery/gift_offer.h"
#include "gallery/gift_state_string.h"
#include "game/constant.h"
#include "game/data_manager.h"

void GalleryInformation::showDueGift(int levelPlayed, engine::GameObject* offerPopup,
                                     engine::GameObject* successPopup) {
    ::showDueGift(levelPlayed, offerPopup, successPopup);
}

void GalleryInformation::onEnable() { LoadData(); }

void GalleryInformation::SaveData() {
    std::vector<GiftStatus> states;
    states.reserve(giftList.size());
    for (const Gift& g : giftList) states.push_back(g.giftStatus);
    DataManager::setDataGiftInfo(writeGiftStates(states));
}

void GalleryInformation::LoadData() {
    const std::string saved = DataManager::dataGiftInfo();
    GiftStatesRead read = readGiftStates(saved, giftList.size());
    int waiting = 0;
    for (size_t i = 0; i < giftList.size(); ++i) {
        // A gift without a usable saved state starts again as locked; the others keep theirs.
        giftList[i].giftStatus = read.states[i] ? static_cast<GiftStatus>(*read.states[i]) : GiftStatus::locked;
        if (giftList[i].giftStatus == GiftStatus::waittounlock) ++waiting;
    }
    if (!read.problems.empty()) {
        std::string why;
        for (const std::string& p : read.problems) why += (why.empty() ? "" : "; ") + p;
        engine::logWarning("saved gift states (" + std::string(CONSTANT::DATA_GIFT_INFO) + "): " + why +
                           " (a gift without a usable state shows as locked)");
    }
    // DisplayGift reads the states from the list, so it has to run after the loop above has set
    // them.
    if (galleryPopup) galleryPopup->DisplayGift();
    if (notifiIcon) notifiIcon->setActive(waiting > 0);
}

bool GalleryInformation::setGiftStatus(int position, GiftStatus status) {
    // Checked before the cast below, which would turn -1 into a huge index.
    if (!hasGift(position)) {
        engine::logWarning("gift " + std::to_string(position) + " is not in the catalogue of " +
                           std::to_string(giftList.size()) + " gifts; nothing changed");
        return false;
    }
    giftList[static_cast<size_t>(position)].giftStatus = status;
    SaveData();
    LoadData();
    return true;
}

void GalleryInformation::remapReferences(const engine::CloneMap& map) {
    map.remap(galleryPopup);
    map.remap(notifiIcon);
    for (Gift& g : giftList) map.remap(g.giftDisplay);
}
