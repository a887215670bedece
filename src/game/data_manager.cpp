/*
 * Maps the game's settings, counters and gift string onto keys of the preference store. Each call
 * fetches the store from the running engine, so there is no copy here to keep in step, and a call
 * without an engine throws std::logic_error. A getter answers with a fallback when its key is
 * absent: a constant, a remote configuration value or, for the language, the device's own.
 */
#include "game/data_manager.h"

#include <climits>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/static_entry_seam.h"
#include "game/constant.h"
#include "game/remote_config_in_force.h"
#include "net/remote_config_data.h"

namespace {
// The data manager's operations are static; the store is the one of the runtime the assembly installed.
engine::Runtime& runtime() {
    engine::Runtime* rt = engine::StaticEntrySeam::runtime();
    if (!rt) throw std::logic_error("data manager: no engine running");
    return *rt;
}
engine::PreferenceStore& store() { return runtime().prefs(); }

int getInt(const char* key, int fallback) { return store().getInt(key, fallback); }
void setInt(const char* key, int value) { store().setInt(key, value); }
// A bool is true only when the stored integer is exactly 1.
bool getBool(const char* key, bool fallback) { return store().getInt(key, fallback ? 1 : 0) == 1; }
// Stores 1 for true because getBool takes no other integer as true.
void setBool(const char* key, bool on) { store().setInt(key, on ? 1 : 0); }

// Signed overflow is undefined in C++, so INT_MAX is returned unchanged.
int plusOne(int value) { return value == INT_MAX ? value : value + 1; }
}  // namespace

// A new player starts at level 1 with 0 solved. The gallery's level captions count on this lead of
// one: while it holds, a locked tile announces its levelUnlock unchanged.
int DataManager::currentLevel() { return getInt(CONSTANT::CURRENT_LEVEL, 1); }
void DataManager::setCurrentLevel(int value) { setInt(CONSTANT::CURRENT_LEVEL, value); }
int DataManager::levelPlayed() { return getInt(CONSTANT::CURRENT_LEVEL_PLAYED, 0); }
void DataManager::setLevelPlayed(int value) { setInt(CONSTANT::CURRENT_LEVEL_PLAYED, value); }
void DataManager::advanceLevelCounters() {
    // The batch needs a named local to span both writes; an unnamed temporary would be destroyed
    // before the first.
    auto together = store().batch();
    setCurrentLevel(plusOne(currentLevel()));
    setLevelPlayed(plusOne(levelPlayed()));
}

int DataManager::CountMatchShowAds() {
    // Until a count is stored, the answer follows the configuration in force and changes with it;
    // once stored, the saved count wins.
    return getInt(CONSTANT::COUNT_MATCH_SHOW_ADS, remoteConfigInForce().Rate_indexShow);
}
void DataManager::setCountMatchShowAds(int value) { setInt(CONSTANT::COUNT_MATCH_SHOW_ADS, value); }
int DataManager::CountMatchShowPush() {
    return getInt(CONSTANT::COUNT_MATCH_SHOW_PUSH, remoteConfigInForce().Push_indexShow);
}
void DataManager::setCountMatchShowPush(int value) { setInt(CONSTANT::COUNT_MATCH_SHOW_PUSH, value); }
bool DataManager::soundStatus() { return getBool(CONSTANT::SOUND, true); }
void DataManager::setSoundStatus(bool on) { setBool(CONSTANT::SOUND, on); }
bool DataManager::BackgroundMusicStatus() { return getBool(CONSTANT::BACKGROUND_MUSIC, true); }
void DataManager::setBackgroundMusicStatus(bool on) { setBool(CONSTANT::BACKGROUND_MUSIC, on); }
bool DataManager::vibrationStatus() { return getBool(CONSTANT::VIBRATE, true); }
void DataManager::setVibrationStatus(bool on) { setBool(CONSTANT::VIBRATE, on); }
bool DataManager::ratedStatus() { return getBool(CONSTANT::RATING, false); }
void DataManager::setRatedStatus(bool on) { setBool(CONSTANT::RATING, on); }
bool DataManager::cheatEnableStatus() { return getBool(CONSTANT::CHEATING, false); }
void DataManager::setCheatEnableStatus(bool on) { setBool(CONSTANT::CHEATING, on); }

std::string DataManager::languageStatus() {
    // The device's language is only a fallback and is not saved here, so until a language is set
    // the answer follows the device.
    return store().getString(CONSTANT::LANGUAGE, runtime().device().systemLanguage);
}
void DataManager::setLanguageStatus(const std::string& value) { store().setString(CONSTANT::LANGUAGE, value); }
std::string DataManager::dataGiftInfo() { return store().getString(CONSTANT::DATA_GIFT_INFO, ""); }

void DataManager::keepUnreadableGiftInfoAside() {
    using Kind = engine::PreferenceStore::TextRead::Kind;
    // Only the kind of the result matters here; the text itself is read again through
    // dataGiftInfo.
    const Kind kind = store().readText(CONSTANT::DATA_GIFT_INFO, engine::prefs::kMaxValueBytes).kind;
    // A string that can be read but holds bad pieces also returns here; readGiftStates deals with
    // those one by one.
    if (kind != Kind::OtherType && kind != Kind::TooLong) return;
    const std::string aside = std::string(CONSTANT::DATA_GIFT_INFO) + ".unreadable";
    // The original stays under its own key until the next save replaces it. The warning depends on
    // the result of copyValue, so it never names a copy that was not reported as made.
    if (store().copyValue(CONSTANT::DATA_GIFT_INFO, aside))
        engine::logWarning(std::string("the saved gift states under \"") + CONSTANT::DATA_GIFT_INFO +
                           "\" cannot be read; the old value is kept under \"" + aside + "\"");
}
void DataManager::setDataGiftInfo(const std::string& value) { store().setString(CONSTANT::DATA_GIFT_INFO, value); }
