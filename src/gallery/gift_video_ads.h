#pragma once

#include "engine/core/object.h"

// The rewarded video that collects a waiting gift early. The ads (AdsManager),
// which build on the gallery, are published here while they are the live ones.
class GiftVideoAds {
public:
    static inline engine::Ref<GiftVideoAds> current;

    virtual void ShowAdsForGiftGallery(int id) = 0;

protected:
    ~GiftVideoAds() = default;
};
