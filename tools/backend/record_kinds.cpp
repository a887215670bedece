/*
 * Sorts stored requests into kinds and adds them up into figures per level and per ad placement.
 * readRecords() goes through the rows in order, tells the kind from method, path and body members,
 * and carries the player of the latest accepted notice along to the records that follow.
 * summarize() then counts the accepted records that hold a level. The records point at the
 * caller's rows, so those must outlive both steps and must not be moved or resized meanwhile.
 */
#include "record_kinds.h"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

namespace backend {

namespace {

using Json = nlohmann::json;

// Only a JSON integer counts: 3.5, "3" and a missing member give nothing. So does 3000000000,
// which fits long long but not int.
std::optional<int> intMember(const Json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_number_integer()) return std::nullopt;
    const auto value = found->get<long long>();
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int>(value);
}

std::string textMember(const Json& object, const char* name) {
    const auto found = object.find(name);
    return found != object.end() && found->is_string() ? found->get<std::string>() : "";
}

std::string pathOnly(const std::string& target) { return target.substr(0, target.find('?')); }

// Takes a copy because it sorts. For 10, 40, 20, 30 the middle pair is 20 and 30, giving 25; an
// odd count gives the middle value itself.
std::optional<double> median(std::vector<int> values) {
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    if (values.size() % 2 == 1) return values[middle];
    return (values[middle - 1] + values[middle]) / 2.0;
}

}  // namespace

// The text is also part of the placement key in summarize(), so two ad kinds sharing a name would
// be merged there.
std::string nameOf(RecordKind kind) {
    switch (kind) {
        case RecordKind::UserNotice: return "user notice";
        case RecordKind::Level: return "level";
        case RecordKind::Ad: return "ad";
        case RecordKind::RewardedVideo: return "rewarded video";
        case RecordKind::Analytics: return "analytics";
        case RecordKind::ConfigQuery: return "configuration query";
        case RecordKind::Other: break;
    }
    return "other";
}

std::vector<ReadRecord> readRecords(const std::vector<RequestRow>& rows) {
    std::vector<ReadRecord> records;
    records.reserve(rows.size());
    std::string player;
    for (const RequestRow& row : rows) {
        ReadRecord record;
        record.row = &row;
        const std::string path = pathOnly(row.path);
        // A body that is not JSON gives a discarded value instead of a throw, and its row still
        // gets a record.
        const Json body = Json::parse(row.body, nullptr, false);
        const bool object = !body.is_discarded() && body.is_object();
        if (row.method == "POST" && path == "/api/user.jsp" && object) {
            record.kind = RecordKind::UserNotice;
            // Only a notice the server took names a player.
            if (row.status == 200) player = textMember(body, "player_id");
        } else if (row.method == "GET" && path == "/api/remote_config.jsp") {
            record.kind = RecordKind::ConfigQuery;
        } else if (row.method == "POST" && path == "/" && object) {
            const std::string type = textMember(body, "type");
            // The order of the tests matters: difficulty and status make a level record even
            // beside adWhere, and rewarded videos must be picked out before the plain ad test
            // takes them.
            if (body.contains("difficulty") && body.contains("status")) {
                record.kind = RecordKind::Level;
                record.status = textMember(body, "status");
                record.duration = intMember(body, "duration");
            } else if (body.contains("adWhere") && type == "RewardedVideo") {
                record.kind = RecordKind::RewardedVideo;
            } else if (body.contains("adWhere")) {
                record.kind = RecordKind::Ad;
            } else {
                record.kind = RecordKind::Analytics;
            }
            record.level = intMember(body, "level");
            record.placement = textMember(body, "adWhere");
        }
        // Set after the notice is read, so an accepted notice carries its own player. Records
        // before the first one have an empty player.
        record.player = player;
        records.push_back(std::move(record));
    }
    return records;
}

Summary summarize(const std::vector<ReadRecord>& records) {
    std::map<int, LevelFigures> levels;
    std::map<int, std::vector<int>> passSeconds;
    std::map<std::string, int> lastLevelOf;
    std::map<std::pair<std::string, std::string>, PlacementFigures> placements;
    const auto figuresOf = [&](int level) -> LevelFigures& {
        LevelFigures& figures = levels[level];
        figures.level = level;
        return figures;
    };
    for (const ReadRecord& record : records) {
        // Refused records never reached the maker's servers.
        if (record.row->status != 200 || !record.level) continue;
        if (record.kind == RecordKind::Level) {
            const bool passed = record.status == "pass" || record.status == "repass";
            // A pass is sent with the level after the one played: a pass with level 6 counts as a
            // play of 5, while a fail with level 5 counts for 5 itself.
            const int played = passed ? *record.level - 1 : *record.level;
            LevelFigures& figures = figuresOf(played);
            ++figures.plays;
            if (passed) {
                ++figures.passes;
                if (record.duration) passSeconds[played].push_back(*record.duration);
            } else {
                ++figures.fails;
            }
            // Keeps the level as sent, so after passing 5 the player stands at 6. Later records
            // overwrite earlier ones.
            if (!record.player.empty()) lastLevelOf[record.player] = *record.level;
        } else if (record.kind == RecordKind::Ad || record.kind == RecordKind::RewardedVideo) {
            PlacementFigures& placement = placements[{nameOf(record.kind), record.placement}];
            placement.kind = nameOf(record.kind);
            placement.placement = record.placement;
            ++placement.records;
            placement.levels.push_back(*record.level);
        }
    }
    // Has to run before the levels are copied into the summary. It can add a level with no plays,
    // such as 6 when a player's last record is the pass of 5.
    for (const auto& [player, level] : lastLevelOf) ++figuresOf(level).playersStoppedHere;
    Summary summary;
    for (auto& [level, figures] : levels) {
        figures.medianPassSeconds = median(passSeconds[level]);
        summary.levels.push_back(figures);
    }
    for (auto& [key, placement] : placements) summary.placements.push_back(std::move(placement));
    // Counts named players with an accepted level record, not everyone who sent a notice.
    summary.players = static_cast<int>(lastLevelOf.size());
    return summary;
}

}  // namespace backend
