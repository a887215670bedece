#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/single_instance.h"
#include "engine/render/picture.h"
#include "gallery/gift_status.h"
#include "game/end_of_level_services.h"

class GalleryPopup;
class GiftDisplay;

// One picture of the reward gallery. A gift is known by its position in the catalogue.
struct Gift {
    int id = 0;
    engine::Picture imageSprite;
    int levelUnlock = 0;  // the level count a locked tile announces
    GiftStatus giftStatus = GiftStatus::locked;
    engine::Ref<GiftDisplay> giftDisplay;  // the tile that shows it
};

// The gift catalogue and its saved states. Every change of a state is set on
// the list, then saved, then loaded again, in one frame: the load redraws the
// gallery and the badge.
class GalleryInformation
    : public engine::SingleInstance<GalleryInformation, engine::Newcomer::replaces, engine::AcrossReloads::dropped,
                                    engine::Component, DueGiftOffer>,
      public DueGiftOffer {
public:
    static constexpr engine::InstanceSlot<GalleryInformation>& instance = slot;

    std::vector<Gift> giftList;
    engine::Ref<GalleryPopup> galleryPopup;
    engine::Ref<engine::GameObject> notifiIcon;  // shown while a gift waits to be collected

    void SaveData();
    void LoadData();

    // The whole write protocol for one gift; false (and nothing changed) for a
    // position outside the catalogue.
    bool setGiftStatus(int position, GiftStatus status);
    bool hasGift(int position) const { return position >= 0 && static_cast<size_t>(position) < giftList.size(); }

    // The gift offer of the end-of-level sequence (showDueGift of the gift popups).
    void showDueGift(int levelPlayed, engine::GameObject* offerPopup, engine::GameObject* successPopup) override;
    bool hasCaughtUpGift() const override { return !caughtUp_.empty(); }

    void onEnable() override;
    void remapReferences(const engine::CloneMap& map) override;

private:
    // A gift whose unlock point the solved count has passed while it stayed
    // locked (the game ended in the wait before its offer): granted or offered
    // now; true when any was.
    bool catchUpDueGifts();

    std::vector<int> caughtUp_;  // caught-up gifts whose popup the next end of a level shows
};
