/*
 * Builds the telemetry records and the user notice, and writes their members as JSON. Each
 * constructor passes the time to CSMessage and moves its text arguments into the fields; the
 * level, ad and resource records also copy country, version and platform from NetManager at that
 * moment. Each writeFields then reads the fields as they stand when it is called, so the
 * NetManager values must be in place before a record is built, while a public field changed
 * afterwards still reaches the output. The order of the calls in writeFields sets the order of the
 * JSON members.
 */
#include "net/telemetry_records.h"

#include <utility>

#include "net/core_events.h"
#include "net/json_writer.h"
#include "net/net_manager.h"

namespace {

// Shared ending of the level, ad and resource records, which keeps these three members last and in
// the same order. CSNotifyUser does not use it because it writes version, platform and country in
// that order.
void writeStamp(JsonWriter& out, const std::string& country, const std::string& version, const std::string& platform) {
    out.textMember("country", country);
    out.textMember("version", version);
    out.textMember("platform", platform);
}

}  // namespace

// Parameters and fields share their names: in an initializer such as level(level) the outer name
// is the field and the inner one the parameter. The text parameters are empty or unspecified after
// the move, so code added to the body must read the fields. Difficulty and status arrive as text
// and are not checked against the enumerations.
CSLevelLog::CSLevelLog(int32_t level, std::string difficulty, int32_t duration, std::string status, std::string where,
                       WallTime now)
    : CSMessage(now),
      level(level),
      difficulty(std::move(difficulty)),
      duration(duration),
      status(std::move(status)),
      where(std::move(where)),
      country(NetManager::Instance().country),
      version(NetManager::Instance().version),
      platform(NetManager::Instance().platform) {}

std::string CSLevelLog::GetEvent() const { return std::string(CoreEvents::CS_LEVEL_LOG); }

// A new field has to be added here as well as in the class, since nothing derives the JSON from
// the declaration.
void CSLevelLog::writeFields(JsonWriter& out) const {
    out.intMember("level", level);
    out.textMember("difficulty", difficulty);
    out.intMember("duration", duration);
    out.textMember("status", status);
    out.textMember("where", where);
    writeStamp(out, country, version, platform);
}

// The country, version and platform are copies: a later change in NetManager leaves a record that
// is already built as it was.
CSAdLog::CSAdLog(std::string sessionId, std::string type, std::string adId, std::string adSource, std::string adName,
                 std::string adWhere, int32_t level, WallTime now)
    : CSMessage(now),
      sessionId(std::move(sessionId)),
      type(std::move(type)),
      adId(std::move(adId)),
      adSource(std::move(adSource)),
      adName(std::move(adName)),
      adWhere(std::move(adWhere)),
      level(level),
      country(NetManager::Instance().country),
      version(NetManager::Instance().version),
      platform(NetManager::Instance().platform) {}

std::string CSAdLog::GetEvent() const { return std::string(CoreEvents::CS_AD_LOG); }

void CSAdLog::writeFields(JsonWriter& out) const {
    out.textMember("sessionId", sessionId);
    out.textMember("type", type);
    out.textMember("adId", adId);
    out.textMember("adSource", adSource);
    out.textMember("adName", adName);
    out.textMember("adWhere", adWhere);
    out.intMember("level", level);
    writeStamp(out, country, version, platform);
}

// The amount is stored as given, with no check of its sign against flowType.
CSResourceLog::CSResourceLog(std::string flowType, std::string itemType, std::string itemId, std::string currency,
                             int32_t amount, int32_t level, WallTime now)
    : CSMessage(now),
      flowType(std::move(flowType)),
      itemType(std::move(itemType)),
      itemId(std::move(itemId)),
      currency(std::move(currency)),
      amount(amount),
      level(level),
      country(NetManager::Instance().country),
      version(NetManager::Instance().version),
      platform(NetManager::Instance().platform) {}

std::string CSResourceLog::GetEvent() const { return std::string(CoreEvents::CS_RESOURCE_LOG); }

void CSResourceLog::writeFields(JsonWriter& out) const {
    out.textMember("flowType", flowType);
    out.textMember("itemType", itemType);
    out.textMember("itemId", itemId);
    out.textMember("currency", currency);
    out.intMember("amount", amount);
    out.intMember("level", level);
    writeStamp(out, country, version, platform);
}

// Takes nothing from NetManager, so it can be built before country, version and platform are
// known.
CSLoadGameLog::CSLoadGameLog(int64_t timeLoadGame, int32_t level, WallTime now)
    : CSMessage(now), timeLoadGame(timeLoadGame), level(level) {}

std::string CSLoadGameLog::GetEvent() const { return std::string(CoreEvents::CS_LOAD_GAME_LOG); }

// timeLoadGame is a 64-bit field while level has 32 bits; both go out through intMember as JSON
// numbers.
void CSLoadGameLog::writeFields(JsonWriter& out) const {
    out.intMember("timeLoadGame", timeLoadGame);
    out.intMember("level", level);
}

CSUpdateAdLog::CSUpdateAdLog(std::string sessionId, std::string status, WallTime now)
    : CSMessage(now), sessionId(std::move(sessionId)), status(std::move(status)) {}

std::string CSUpdateAdLog::GetEvent() const { return std::string(CoreEvents::CS_UPDATE_AD_LOG); }

void CSUpdateAdLog::writeFields(JsonWriter& out) const {
    out.textMember("sessionId", sessionId);
    out.textMember("status", status);
}

// Version, platform and country come from the caller here, not from NetManager. All seven texts
// are moved in, and empty ones are accepted.
CSNotifyUser::CSNotifyUser(std::string request_id, std::string player_id, std::string player_name, std::string version,
                           std::string platform, std::string country, std::string timezone, WallTime now)
    : CSMessage(now),
      request_id(std::move(request_id)),
      player_id(std::move(player_id)),
      player_name(std::move(player_name)),
      version(std::move(version)),
      platform(std::move(platform)),
      country(std::move(country)),
      timezone(std::move(timezone)) {}

// Code that handles messages through the base class must not ask this one for its event name
// unless it is ready for the exception.
std::string CSNotifyUser::GetEvent() const { throw NotImplementedError("CSNotifyUser has no event name"); }

// These member names use underscores where the telemetry records use camel case, as in request_id
// against sessionId. They are literals, so renaming a C++ field does not change the JSON.
void CSNotifyUser::writeFields(JsonWriter& out) const {
    out.textMember("request_id", request_id);
    out.textMember("player_id", player_id);
    out.textMember("player_name", player_name);
    out.textMember("version", version);
    out.textMember("platform", platform);
    out.textMember("country", country);
    out.textMember("timezone", timezone);
}
