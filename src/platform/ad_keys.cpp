/*
 * Checks ad keys by exact length and explicit ASCII ranges, so the locale plays no part and a
 * well-formed key may still be unknown to the network.
 */
#include "platform/ad_keys.h"

#include <algorithm>

bool isWellFormedAdSdkKey(const std::string& key) {
    return key.size() == 86 && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '_';
           });
}

bool isWellFormedAdUnitId(const std::string& id) {
    // An empty id fails on its length, and one with an uppercase "A" fails on its characters.
    return id.size() == 16 &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}
