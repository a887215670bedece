#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/result.h"

class JsonWriter;

// Configuration values from the remote API host. Text fields tell "no text"
// (std::nullopt, as constructed) from an empty text (what a stored copy reads
// back as, since no text is written as ""). Field order is the JSON member order.
struct DataRemote {
    int32_t Ads_IndexShowAds = 0;
    int32_t Ads_LevelStartAds = 0;
    int32_t Ads_TimeAutoShow = 0;
    bool Push_Adr_isOpenShow = false;
    std::optional<std::string> Push_Adr_linkGame;
    std::optional<std::string> Push_Adr_linkIcon;
    std::optional<std::string> Push_Adr_nameGame;
    bool Push_Ios_isOpenShow = false;
    std::optional<std::string> Push_Ios_linkGame;
    std::optional<std::string> Push_Ios_linkIcon;
    std::optional<std::string> Push_Ios_nameGame;
    int32_t Push_indexShow = 0;
    int32_t Push_levelStartShow = 0;
    int32_t Rate_indexShow = 0;
    int32_t Rate_levelStartShow = 0;
    float Version_Adr = 0.0f;
    float Version_Ios = 0.0f;

    void writeMembers(JsonWriter& out) const;
    bool operator==(const DataRemote&) const = default;
};

// The server's envelope, also the form kept in the preference store.
struct RemoteConfigData {
    std::optional<std::string> code;
    std::optional<std::string> msg;
    DataRemote data;

    std::string toJson() const;
    void writeMembers(JsonWriter& out) const;
    bool operator==(const RemoteConfigData&) const = default;
};

// The error says what was wrong when the text could not be read.
using RemoteConfigReadResult = engine::Result<RemoteConfigData>;

// Members set the field of the same name (case counts); other members are
// ignored and missing ones keep their defaults. A member of the wrong type or
// out of range keeps its default and is logged. Text that is not a JSON object
// gives an error and no record.
RemoteConfigReadResult readRemoteConfigData(std::string_view json);
