/*
 * The ads entry point; the gallery's callers test it before use.
 */
#include "gallery/gift_video_ads.h"

GiftVideoAds* GiftVideoAds::current = nullptr;
