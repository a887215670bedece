#pragma once

// Names of the game's own keys in the preference store.
struct CONSTANT {
    // These strings are the keys under which players' values are already stored: changing one
    // makes the old value unreachable, and the setting reads as its default again.
    static constexpr const char* CURRENT_LEVEL = "CurrentLevel";
    static constexpr const char* CURRENT_LEVEL_PLAYED = "CurrentLevelPlayed";
    static constexpr const char* COUNT_MATCH_SHOW_ADS = "CountMatchShowAds";
    static constexpr const char* COUNT_MATCH_SHOW_PUSH = "CountMatchShowPush";
    static constexpr const char* SOUND = "Sound";
    static constexpr const char* BACKGROUND_MUSIC = "BackgroundMusic";
    static constexpr const char* VIBRATE = "Vibrate";
    static constexpr const char* RATING = "Rating";
    static constexpr const char* CHEATING = "Cheating";
    static constexpr const char* LANGUAGE = "Language";
    // Holds the states of all gifts in one string; LoadData also names this key in its warning.
    static constexpr const char* DATA_GIFT_INFO = "dataGiftInfo";
};
