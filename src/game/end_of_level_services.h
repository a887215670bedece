#pragma once

#include "engine/core/object.h"

namespace engine {
class GameObject;
}

// What the end-of-level sequence asks of the sound, ads, gallery and
// cross-promotion, which build on the game and so are known here only by
// these calls. Each is a direct call, made where the sequence always made it.

// The win sound (SoundManager), reached through UIManager.soundManager.
class WinSound {
public:
    virtual void PlayWinSound() = 0;

protected:
    ~WinSound() = default;
};

// The end-of-level ad record (AdsManager), reached through UIManager.adsManager.
class EndOfLevelAd {
public:
    virtual void ShowShortAds() = 0;

protected:
    ~EndOfLevelAd() = default;
};

// The gift catalogue (GalleryInformation), published while it is the live one.
class DueGiftOffer {
public:
    static inline engine::Ref<DueGiftOffer> current;

    // After the gift routine's wait: the gift that levelPlayed has reached, if any,
    // else a gift caught up at a load that has not been shown yet.
    virtual void showDueGift(int levelPlayed, engine::GameObject* offerPopup, engine::GameObject* successPopup) = 0;
    // True while a gift caught up at a load waits for the next end of a level to be shown.
    virtual bool hasCaughtUpGift() const = 0;

protected:
    ~DueGiftOffer() = default;
};

// The warning of a gift that comes due in a game without a gift catalogue.
void warnNoGiftCatalogue(int levelPlayed);

// The cross-promotion (CC_Push), published while it is the live one.
class PromotedGame {
public:
    static inline engine::Ref<PromotedGame> current;

    // True once the promoted game has been opened.
    virtual bool IsGameDownloaded() const = 0;

protected:
    ~PromotedGame() = default;
};
