/*
 * Declares the static calls that report levels, ads and resource flows, so that game code passes
 * plain values and enums and need not build records itself.
 */
#pragma once

#include <string>

#include "net/telemetry_enums.h"

// The front door through which game code sends telemetry.
class LogManager {
public:
    static void LogLevel(int level, LevelDifficulty difficulty, int duration, PassLevelStatus status,
                         const std::string& where);
    static void LogAds(AdsType type, const std::string& adWhere, int level);
    static void LogResource(FlowType flowType, const std::string& itemType, const std::string& currency, int amount,
                            int level);
};
