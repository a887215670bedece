#pragma once

#include <optional>
#include <string>
#include <vector>

#include "request_store.h"

namespace backend {

// What a kept request was, as the maker's page sorts them.
enum class RecordKind { UserNotice, Level, Ad, RewardedVideo, Analytics, ConfigQuery, Other };
std::string nameOf(RecordKind kind);

// One kept request read for the page. Level records carry no player, so a
// record is given the player of the last user notice before it: each run of
// the game starts with one.
struct ReadRecord {
    const RequestRow* row = nullptr;
    RecordKind kind = RecordKind::Other;
    std::string player;           // empty until a user notice came
    std::optional<int> level;     // the record's own "level" member
    std::string status;           // level records: fail, pass, ...
    std::optional<int> duration;  // level records
    std::string placement;        // ad records: adWhere
};

std::vector<ReadRecord> readRecords(const std::vector<RequestRow>& rows);

struct LevelFigures {
    int level = 0;
    int plays = 0;
    int fails = 0;
    int passes = 0;
    std::optional<double> medianPassSeconds;
    int playersStoppedHere = 0;
};

struct PlacementFigures {
    std::string kind;  // "rewarded video" or "ad"
    std::string placement;
    int records = 0;
    std::vector<int> levels;  // as sent, in arrival order
};

struct Summary {
    std::vector<LevelFigures> levels;  // by level
    std::vector<PlacementFigures> placements;
    int players = 0;
};

// A pass record names the level the player goes on to, so it counts as a
// pass of the level before it; a fail names the level itself. A player stops
// at the level their last level record leads to.
Summary summarize(const std::vector<ReadRecord>& records);

}  // namespace backend
