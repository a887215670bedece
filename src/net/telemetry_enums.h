#pragma once

#include <cstdint>
#include <string>

enum class LevelDifficulty : int32_t { Easy = 0, Normal = 1, Hard = 2, Hell = 3, God = 4 };
enum class PassLevelStatus : int32_t { Fail = 0, Pass = 1, FailAfterPassed = 2, Repass = 3 };
enum class AdsType : int32_t { RewardedVideo = 0, Interstitial = 1 };
enum class FlowType : int32_t { source = 0, sink = 1 };

// Member names as declared; these are what reach the wire. A value outside
// the enumeration comes out as its decimal number.
std::string memberName(LevelDifficulty value);
std::string memberName(PassLevelStatus value);
std::string memberName(AdsType value);
std::string memberName(FlowType value);
