#include "net/log_manager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "net/telemetry_records.h"

namespace {
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Until the transport runs, a record only reaches the log.
void send(const CSMessage& record) {
    engine::logInfo(std::string(record.typeName()) + " not sent (no transport): " + record.toJson());
}
}  // namespace

void LogManager::LogLevel(int level, LevelDifficulty difficulty, int duration, PassLevelStatus status,
                          const std::string& where) {
    send(CSLevelLog(level, lower(memberName(difficulty)), duration, lower(memberName(status)), where));
}

void LogManager::LogAds(AdsType type, const std::string& adWhere, int level) {
    send(CSAdLog("", memberName(type), "", "", "", adWhere, level));
}

void LogManager::LogResource(FlowType flowType, const std::string& itemType, const std::string& currency, int amount,
                             int level) {
    send(CSResourceLog(memberName(flowType), lower(itemType), "", currency, amount, level));
}
