/*
 * Turns telemetry enum values into the text of their member names, with one memberName overload
 * per enum. The switches have no default label, which lets a compiler warn about a member without
 * a case, and a value that matches none goes on to undeclared().
 */
#include "net/telemetry_enums.h"

namespace {

// Gives the number as decimal text, so a value without a case, say one cast from 99, reads "99"
// instead of being lost.
template <typename Enum>
std::string undeclared(Enum value) {
    return std::to_string(static_cast<int32_t>(value));
}

}  // namespace

std::string memberName(LevelDifficulty value) {
    switch (value) {
        case LevelDifficulty::Easy: return "Easy";
        case LevelDifficulty::Normal: return "Normal";
        case LevelDifficulty::Hard: return "Hard";
        case LevelDifficulty::Hell: return "Hell";
        case LevelDifficulty::God: return "God";
    }
    return undeclared(value);
}

std::string memberName(PassLevelStatus value) {
    switch (value) {
        case PassLevelStatus::Fail: return "Fail";
        case PassLevelStatus::Pass: return "Pass";
        case PassLevelStatus::FailAfterPassed: return "FailAfterPassed";
        case PassLevelStatus::Repass: return "Repass";
    }
    return undeclared(value);
}

std::string memberName(AdsType value) {
    switch (value) {
        case AdsType::RewardedVideo: return "RewardedVideo";
        case AdsType::Interstitial: return "Interstitial";
    }
    return undeclared(value);
}

std::string memberName(FlowType value) {
    switch (value) {
        case FlowType::source: return "source";
        case FlowType::sink: return "sink";
    }
    return undeclared(value);
}
