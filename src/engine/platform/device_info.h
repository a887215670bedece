#pragma once

#include <string>

namespace engine {

// What the game may ask about the device it runs on.
struct DeviceInfo {
    std::string systemLanguage = "English";  // named as the localisation names its languages
    std::string region = "EN";               // two-letter region code
    std::string deviceId;                    // stays the same across runs

    // Language and region from the desktop locale (LC_ALL, LC_MESSAGES, LANG).
    static DeviceInfo fromEnvironment();
    static std::string languageNameForCode(const std::string& isoCode);
};

}  // namespace engine
