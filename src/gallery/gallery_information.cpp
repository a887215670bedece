/*
 * Keeps the gift list in step with its saved string. A change sets the list, saves the whole of it
 * and loads it back. The load also turns locked gifts whose level count has been reached into
 * granted or offered ones, saves again if it did, and then redraws the gallery and the badge.
 * Gifts turned this way queue in caughtUp_, and the end-of-level call announces them one at a time
 * when no gift is newly due.
 */
#include "gallery/gallery_information.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "engine/core/log.h"
#include "gallery/gallery_popup.h"
#include "gallery/gift_offer.h"
#include "gallery/gift_state_string.h"
#include "game/constant.h"
#include "game/data_manager.h"

void GalleryInformation::showDueGift(int levelPlayed, engine::GameObject* offerPopup,
                                     engine::GameObject* successPopup) {
    if (std::optional<int> shown = ::showDueGift(levelPlayed, offerPopup, successPopup)) {
        // A load may already have queued this same gift, so it is struck out here; otherwise a
        // later level end would announce it twice.
        std::erase(caughtUp_, *shown);
        return;
    }
    // One popup per end of a level; the others wait on their tiles and the badge.
    while (!caughtUp_.empty()) {
        const int position = caughtUp_.front();
        // Taken off before the checks below, so a skipped position leaves the queue for good and
        // the loop must end.
        caughtUp_.erase(caughtUp_.begin());
        if (!hasGift(position)) continue;
        const GiftStatus status = giftList[static_cast<size_t>(position)].giftStatus;
        const GiftStatus announced = position == 0 ? GiftStatus::unlocked : GiftStatus::waittounlock;
        if (status != announced) continue;  // collected in the meantime
        announceGift(position, offerPopup, successPopup);
        return;
    }
}

bool GalleryInformation::catchUpDueGifts() {
    const int64_t played = DataManager::levelPlayed();
    std::string which;
    // Gift i is due at 5 * (i + 1) solved levels. With 12 solved, gifts 0 and 1 (5 and 10) are
    // looked at and the loop stops at gift 2 (15).
    for (size_t i = 0; i < giftList.size() && 5 * (static_cast<int64_t>(i) + 1) <= played; ++i) {
        if (giftList[i].giftStatus != GiftStatus::locked) continue;
        giftList[i].giftStatus = i == 0 ? GiftStatus::unlocked : GiftStatus::waittounlock;
        // Keeps a position in the queue once, even if its gift reads as locked again on a later
        // load.
        if (std::find(caughtUp_.begin(), caughtUp_.end(), static_cast<int>(i)) == caughtUp_.end())
            caughtUp_.push_back(static_cast<int>(i));
        which += (which.empty() ? "" : ", ") + std::to_string(i);
    }
    if (which.empty()) return false;
    engine::logInfo("gift catch-up: after " + std::to_string(played) + " solved levels, still locked: " + which +
                    " (the first gift is granted, a later one offered)");
    return true;
}

void GalleryInformation::onEnable() { LoadData(); }

void GalleryInformation::SaveData() {
    std::vector<GiftStatus> states;
    states.reserve(giftList.size());
    for (const Gift& g : giftList) states.push_back(g.giftStatus);
    DataManager::setDataGiftInfo(writeGiftStates(states));
}

void GalleryInformation::LoadData() {
    // Has to come before the catch-up below, whose save would overwrite the old value.
    DataManager::keepUnreadableGiftInfoAside();
    const std::string saved = DataManager::dataGiftInfo();
    GiftStatesRead read = readGiftStates(saved, giftList.size());
    for (size_t i = 0; i < giftList.size(); ++i) {
        // A gift without a usable saved state starts again as locked; the others keep theirs.
        giftList[i].giftStatus = read.states[i] ? static_cast<GiftStatus>(*read.states[i]) : GiftStatus::locked;
    }
    if (!read.problems.empty()) {
        std::string why;
        for (const std::string& p : read.problems) why += (why.empty() ? "" : "; ") + p;
        engine::logWarning("saved gift states (" + std::string(CONSTANT::DATA_GIFT_INFO) + "): " + why +
                           " (a gift without a usable state shows as locked)");
    }
    // The list already holds the new states, so a plain save is enough; going through
    // setGiftStatus would start another load from inside this one.
    if (catchUpDueGifts()) SaveData();
    int waiting = 0;
    for (const Gift& g : giftList)
        if (g.giftStatus == GiftStatus::waittounlock) ++waiting;
    if (galleryPopup) galleryPopup->DisplayGift();
    if (notifiIcon) notifiIcon->setActive(waiting > 0);
}

bool GalleryInformation::setGiftStatus(int position, GiftStatus status) {
    if (!hasGift(position)) {
        engine::logWarning("gift " + std::to_string(position) + " is not in the catalogue of " +
                           std::to_string(giftList.size()) + " gifts; nothing changed");
        return false;
    }
    giftList[static_cast<size_t>(position)].giftStatus = status;
    // The save must precede the load, which reads the store and would otherwise bring the old
    // status back.
    SaveData();
    LoadData();
    return true;
}

void GalleryInformation::remapReferences(const engine::CloneMap& map) {
    map.remap(galleryPopup);
    map.remap(notifiIcon);
    for (Gift& g : giftList) map.remap(g.giftDisplay);
}
