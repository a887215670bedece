#pragma once

#include <string>

// The forms the ad network issues its keys in.
// SDK key: 86 characters, each a letter, a digit, "-" or "_".
bool isWellFormedAdSdkKey(const std::string& key);
// Rewarded-video placement: 16 lowercase hexadecimal digits.
bool isWellFormedAdUnitId(const std::string& id);
