/*
 * Declares the messages that report levels, ads, resources and loading times, and the notice that
 * announces a user. Each is a final CSMessage that overrides GetEvent, typeName and the private
 * writeFields, so code holding the base class can name and write a record without knowing its
 * type. The fields are public and plain: nothing is validated, and an edit made before writing
 * shows up in the JSON. A new field needs a declaration, an initializer and a line in writeFields,
 * and the place of that line decides its position in the output.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "net/message.h"

// Telemetry records and the user notice. Field order is the order of the
// JSON members, so do not reorder. Records that carry country, version and
// platform copy them from NetManager when constructed.

class CSLevelLog final : public CSMessage {
public:
    // The default time is evaluated at each call, so a record without an explicit time gets the
    // moment of its construction, not that of its sending.
    CSLevelLog(int32_t level, std::string difficulty, int32_t duration, std::string status, std::string where,
               WallTime now = std::chrono::system_clock::now());

    std::string GetEvent() const override;
    // The view points at a string literal, so it stays valid after the record is gone.
    std::string_view typeName() const override { return "CSLevelLog"; }

    int32_t level;
    std::string difficulty;
    int32_t duration;
    std::string status;
    std::string where;
    std::string country;
    std::string version;
    std::string platform;

private:
    void writeFields(JsonWriter& out) const override;
};

// Describes one ad by session, type, source and place, together with the level.
class CSAdLog final : public CSMessage {
public:
    // Six text parameters stand in a row, so two swapped arguments still compile and end up under
    // the wrong JSON names.
    CSAdLog(std::string sessionId, std::string type, std::string adId, std::string adSource, std::string adName,
            std::string adWhere, int32_t level, WallTime now = std::chrono::system_clock::now());

    std::string GetEvent() const override;
    std::string_view typeName() const override { return "CSAdLog"; }

    std::string sessionId;
    std::string type;
    std::string adId;
    std::string adSource;
    std::string adName;
    std::string adWhere;
    int32_t level;
    std::string country;
    std::string version;
    std::string platform;

private:
    void writeFields(JsonWriter& out) const override;
};

// Describes an amount of a currency or item that moves, with flowType as text giving the
// direction.
class CSResourceLog final : public CSMessage {
public:
    CSResourceLog(std::string flowType, std::string itemType, std::string itemId, std::string currency, int32_t amount,
                  int32_t level, WallTime now = std::chrono::system_clock::now());

    std::string GetEvent() const override;
    std::string_view typeName() const override { return "CSResourceLog"; }

    std::string flowType;
    std::string itemType;
    std::string itemId;
    std::string currency;
    int32_t amount;
    int32_t level;
    std::string country;
    std::string version;
    std::string platform;

private:
    void writeFields(JsonWriter& out) const override;
};

// A short record of the loading time and the level, without country, version or platform.
class CSLoadGameLog final : public CSMessage {
public:
    CSLoadGameLog(int64_t timeLoadGame, int32_t level, WallTime now = std::chrono::system_clock::now());

    std::string GetEvent() const override;
    std::string_view typeName() const override { return "CSLoadGameLog"; }

    int64_t timeLoadGame;
    int32_t level;

private:
    void writeFields(JsonWriter& out) const override;
};

// Carries a status for a sessionId and nothing more about the ad; CSAdLog has a member of the same
// name.
class CSUpdateAdLog final : public CSMessage {
public:
    CSUpdateAdLog(std::string sessionId, std::string status, WallTime now = std::chrono::system_clock::now());

    std::string GetEvent() const override;
    std::string_view typeName() const override { return "CSUpdateAdLog"; }

    std::string sessionId;
    std::string status;

private:
    void writeFields(JsonWriter& out) const override;
};

// Announces the device to the remote API host. Its version, platform and
// country come in this order, unlike the telemetry records.
class CSNotifyUser final : public CSMessage {
public:
    // All arguments before the time are strings, so the compiler cannot catch a wrong order.
    // Version, platform and country must be passed in the order shown here.
    CSNotifyUser(std::string request_id, std::string player_id, std::string player_name, std::string version,
                 std::string platform, std::string country, std::string timezone,
                 WallTime now = std::chrono::system_clock::now());

    // Has no event name; throws NotImplementedError.
    std::string GetEvent() const override;
    std::string_view typeName() const override { return "CSNotifyUser"; }

    std::string request_id;
    std::string player_id;
    std::string player_name;
    std::string version;
    std::string platform;
    std::string country;
    std::string timezone;

private:
    void writeFields(JsonWriter& out) const override;
};
