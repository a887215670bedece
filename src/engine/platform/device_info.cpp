/*
 * Derives the language name and region from the desktop's locale variables. The first variable
 * that is not empty is split into leading letters and the letters after an underscore, and a part
 * that is not two letters long leaves its default. The device identifier is not filled in here.
 */
#include "engine/platform/device_info.h"

#include <cctype>
#include <cstdlib>
#include <map>

namespace engine {

std::string DeviceInfo::languageNameForCode(const std::string& isoCode) {
    static const std::map<std::string, std::string> names = {
        {"en", "English"}, {"vi", "Vietnamese"}, {"ar", "Arabic"},  {"fr", "French"},     {"es", "Spanish"},
        {"de", "German"},  {"pt", "Portuguese"}, {"it", "Italian"}, {"ru", "Russian"},    {"ja", "Japanese"},
        {"ko", "Korean"},  {"zh", "Chinese"},    {"th", "Thai"},    {"id", "Indonesian"}, {"tr", "Turkish"},
        {"hi", "Hindi"},   {"nl", "Dutch"},      {"pl", "Polish"},
    };
    // A code outside the table reads as English, the same as the default.
    auto it = names.find(isoCode);
    return it == names.end() ? "English" : it->second;
}

DeviceInfo DeviceInfo::fromEnvironment() {
    DeviceInfo info;
    std::string locale;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // An empty variable counts as unset. LC_ALL=C still ends the search, even if LANG names a
        // language.
        if (v && *v) {
            locale = v;
            break;
        }
    }
    // Forms like "vi_VN.UTF-8" or "ar_EG@latin"; "C" and "POSIX" name no language.
    std::string lang, region;
    size_t i = 0;
    // "vi_VN.UTF-8" gives "vi", then "VN", and stops at the dot.
    while (i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])))
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i++])));
    if (i < locale.size() && locale[i] == '_') {
        ++i;
        while (i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])))
            region += static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i++])));
    }
    // "C" and "POSIX" fail on length, so the default stays.
    if (lang.size() == 2) info.systemLanguage = languageNameForCode(lang);
    if (region.size() == 2) info.region = region;
    return info;
}

}  // namespace engine
