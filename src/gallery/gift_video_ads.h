#pragma once

#include "engine/core/interface_ref.h"

// The rewarded video that collects a waiting gift early. The ads (AdsManager),
// which build on the gallery, are published here while they are the live ones.
class GiftVideoAds {
public:
    static inline engine::InterfaceRef<GiftVideoAds> current;

    virtual void ShowAdsForGiftGallery(int id) = 0;

protected:
    ~GiftVideoAds() = default;
};
