#pragma once

#include <string>

#include "engine/core/single_instance.h"

// The one front for the game's keys in the preference store. Every property
// reads or writes the store at once; nothing is cached, so the properties work
// before the component exists and across scene reloads.
class DataManager
    : public engine::SingleInstance<DataManager, engine::Newcomer::removesItsObject, engine::AcrossReloads::kept> {
public:
    static constexpr engine::InstanceSlot<DataManager>& instance = slot;

    static int currentLevel();
    static void setCurrentLevel(int value);
    static int levelPlayed();
    static void setLevelPlayed(int value);
    // A solved level: "CurrentLevel" and "CurrentLevelPlayed" each go up by one
    // in one transaction, so a kill between them cannot split the pair. Each
    // stops at the largest int rather than overflow.
    static void advanceLevelCounters();
    // Absent keys read as the current remote configuration's start values.
    static int CountMatchShowAds();
    static void setCountMatchShowAds(int value);
    static int CountMatchShowPush();
    static void setCountMatchShowPush(int value);
    static bool soundStatus();
    static void setSoundStatus(bool on);
    static bool BackgroundMusicStatus();
    static void setBackgroundMusicStatus(bool on);
    static bool vibrationStatus();
    static void setVibrationStatus(bool on);
    static bool ratedStatus();
    static void setRatedStatus(bool on);
    static bool cheatEnableStatus();
    static void setCheatEnableStatus(bool on);
    static std::string languageStatus();
    static void setLanguageStatus(const std::string& value);
    static std::string dataGiftInfo();
    static void setDataGiftInfo(const std::string& value);
    // A gift state string that is no text, or too long to read, is copied as
    // it is under "dataGiftInfo.unreadable" before a save can replace it.
    static void keepUnreadableGiftInfoAside();
};
