/*
 * Turns game events into telemetry records; each is built as a temporary and sent at once to the
 * logging address.
 */
#include "net/log_manager.h"

#include <algorithm>
#include <cctype>

#include "net/telemetry_records.h"

namespace {
std::string lower(std::string s) {
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

void LogManager::LogLevel(int level, LevelDifficulty difficulty, int duration, PassLevelStatus status,
                          const std::string& where) {
    CSLevelLog(level, lower(memberName(difficulty)), duration, lower(memberName(status)), where).Send();
}

void LogManager::LogAds(AdsType type, const std::string& adWhere, int level) {
    // Unlike the level record, this one keeps the member name's case.
    CSAdLog("", memberName(type), "", "", "", adWhere, level).Send();
}

void LogManager::LogResource(FlowType flowType, const std::string& itemType, const std::string& currency, int amount,
                             int level) {
    // Only the item type is lower-cased; flow type and currency go out unchanged.
    CSResourceLog(memberName(flowType), lower(itemType), "", currency, amount, level).Send();
}
