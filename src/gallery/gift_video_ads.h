#pragma once

// The rewarded video that collects a waiting gift early. The ads (AdsManager),
// which build on the gallery, register themselves here while they are the live ones.
class GiftVideoAds {
public:
    static GiftVideoAds* current;

    virtual void ShowAdsForGiftGallery(int id) = 0;

protected:
    ~GiftVideoAds() = default;
};
