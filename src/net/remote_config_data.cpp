/*
 * Converts the remote configuration between JSON text and RemoteConfigData. Both directions walk
 * dataRemoteFields, whose member pointers select the typed reader or writer through std::visit.
 * Reading is lenient with single members and strict with the whole: a member that does not fit is
 * logged and skipped, while text that is not a JSON object fails the call. The reader fills a
 * freshly constructed record, which is where the defaults of skipped members come from.
 */
#include "net/remote_config_data.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "net/json_writer.h"

namespace {

using Json = nlohmann::json;

using DataRemoteMember = std::variant<int32_t DataRemote::*, bool DataRemote::*, float DataRemote::*,
                                      std::optional<std::string> DataRemote::*>;

// The type of the member pointer decides which reader and writer handle the field, so a new field
// of a type the variant already lists needs only a row. The array size must match the rows: a
// spare element would hold an empty name and a null member pointer.
struct DataRemoteField {
    std::string_view name;
    DataRemoteMember member;
};

// One table for both directions keeps written order and read names in step.
const std::array<DataRemoteField, 17> dataRemoteFields{{
    {"Ads_IndexShowAds", &DataRemote::Ads_IndexShowAds},
    {"Ads_LevelStartAds", &DataRemote::Ads_LevelStartAds},
    {"Ads_TimeAutoShow", &DataRemote::Ads_TimeAutoShow},
    {"Push_Adr_isOpenShow", &DataRemote::Push_Adr_isOpenShow},
    {"Push_Adr_linkGame", &DataRemote::Push_Adr_linkGame},
    {"Push_Adr_linkIcon", &DataRemote::Push_Adr_linkIcon},
    {"Push_Adr_nameGame", &DataRemote::Push_Adr_nameGame},
    {"Push_Ios_isOpenShow", &DataRemote::Push_Ios_isOpenShow},
    {"Push_Ios_linkGame", &DataRemote::Push_Ios_linkGame},
    {"Push_Ios_linkIcon", &DataRemote::Push_Ios_linkIcon},
    {"Push_Ios_nameGame", &DataRemote::Push_Ios_nameGame},
    {"Push_indexShow", &DataRemote::Push_indexShow},
    {"Push_levelStartShow", &DataRemote::Push_levelStartShow},
    {"Rate_indexShow", &DataRemote::Rate_indexShow},
    {"Rate_levelStartShow", &DataRemote::Rate_levelStartShow},
    {"Version_Adr", &DataRemote::Version_Adr},
    {"Version_Ios", &DataRemote::Version_Ios},
}};

// Merges several lambdas into one callable for std::visit. A type added to the variant without a
// lambda for it does not compile, so neither direction can be forgotten.
template <typename... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <typename... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;  // spelled out for compilers without aggregate deduction

// The view points into the optional's string and is valid only while that string lives unchanged;
// the writers use it within one call.
std::string_view textOrEmpty(const std::optional<std::string>& text) {
    return text ? std::string_view(*text) : std::string_view();
}

// Floats are tested first because is_number() is true for them as well. Objects and arrays are
// handled apart for their "an"; the rest reads as "a string", "a boolean" or "a null".
std::string describe(const Json& value) {
    if (value.is_number_float()) return "a floating-point number";
    if (value.is_number()) return "an integer";
    if (value.is_object()) return "an object";
    if (value.is_array()) return "an array";
    return std::string("a ") + value.type_name();
}

void keepDefault(std::string_view name, const Json& value, std::string_view expected) {
    engine::logWarning("remote config: member \"" + std::string(name) + "\" is " + describe(value) + ", expected " +
                       std::string(expected) + "; keeping the default");
}

void keepDefaultOutOfRange(std::string_view name, const Json& value, std::string_view range) {
    engine::logWarning("remote config: member \"" + std::string(name) + "\" = " + value.dump() + " is outside the " +
                       std::string(range) + " range; keeping the default");
}

// The unsigned case comes first because the library counts unsigned numbers as integers too, and a
// value above the int64_t range would be changed by the signed read. 2147483648 is out of range,
// and 3.0 is refused as a floating-point number.
void readInt(std::string_view name, const Json& value, int32_t& field) {
    if (value.is_number_unsigned()) {
        const auto v = value.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
            keepDefaultOutOfRange(name, value, "32-bit integer");
            return;
        }
        field = static_cast<int32_t>(v);
    } else if (value.is_number_integer()) {
        // The parser stores non-negative integers as unsigned, so parsed values arriving here are
        // negative: -2147483648 still fits, -2147483649 does not.
        const auto v = value.get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
            keepDefaultOutOfRange(name, value, "32-bit integer");
            return;
        }
        field = static_cast<int32_t>(v);
    } else {
        keepDefault(name, value, "a 32-bit integer");
    }
}

// Nothing is converted: 0, 1 and "true" count as wrong types and leave the field alone.
void readBool(std::string_view name, const Json& value, bool& field) {
    if (value.is_boolean()) {
        field = value.get<bool>();
    } else {
        keepDefault(name, value, "true or false");
    }
}

void readFloat(std::string_view name, const Json& value, float& field) {
    if (!value.is_number()) {
        keepDefault(name, value, "a number");
        return;
    }
    // Anything below this rounds to a finite float; FLT_MAX itself must read back.
    constexpr double floatLimit = static_cast<double>(FLT_MAX) + 0x1p103;
    // FLT_MAX is 2^128 - 2^104, so the limit is 2^128 - 2^103, halfway to 2^128. That halfway
    // value would itself round to infinity, hence the strict comparison.
    const auto v = value.get<double>();
    // The negated less-than also refuses a NaN. A value such as 1e39 stops here instead of being
    // stored as infinity by the cast.
    if (!(std::fabs(v) < floatLimit)) {
        keepDefaultOutOfRange(name, value, "32-bit float");
        return;
    }
    field = static_cast<float>(v);
}

// A null leaves the field as it was, std::nullopt in a fresh record, whereas "" is stored as a
// present but empty text.
void readText(std::string_view name, const Json& value, std::optional<std::string>& field) {
    if (value.is_string()) {
        field = value.get<std::string>();
    } else if (!value.is_null()) {  // null is simply "no text"
        keepDefault(name, value, "a text");
    }
}

// The pointer leads into object and must not outlive it. A member that is explicitly null is
// found, so callers can tell it from a missing one.
const Json* findMember(const Json& object, std::string_view name) {
    const auto it = object.find(std::string(name));
    return it == object.end() ? nullptr : &*it;
}

// Walks the table, not the JSON, so unknown members are passed over without a warning, and a
// missing one leaves its field untouched.
void readDataRemote(const Json& object, DataRemote& record) {
    for (const auto& field : dataRemoteFields) {
        const Json* value = findMember(object, field.name);
        if (!value) continue;
        std::visit(Overloaded{
                       [&](int32_t DataRemote::*m) { readInt(field.name, *value, record.*m); },
                       [&](bool DataRemote::*m) { readBool(field.name, *value, record.*m); },
                       [&](float DataRemote::*m) { readFloat(field.name, *value, record.*m); },
                       [&](std::optional<std::string> DataRemote::*m) { readText(field.name, *value, record.*m); },
                   },
                   field.member);
    }
}

}  // namespace

// Writes members only: the caller must have opened the surrounding object and closes it
// afterwards, as is done for "data" below.
void DataRemote::writeMembers(JsonWriter& out) const {
    for (const auto& field : dataRemoteFields) {
        std::visit(
            Overloaded{
                [&](int32_t DataRemote::*m) { out.intMember(field.name, this->*m); },
                [&](bool DataRemote::*m) { out.boolMember(field.name, this->*m); },
                [&](float DataRemote::*m) { out.floatMember(field.name, this->*m); },
                [&](std::optional<std::string> DataRemote::*m) { out.textMember(field.name, textOrEmpty(this->*m)); },
            },
            field.member);
    }
}

void RemoteConfigData::writeMembers(JsonWriter& out) const {
    out.textMember("code", textOrEmpty(code));
    out.textMember("msg", textOrEmpty(msg));
    out.beginObject("data");
    data.writeMembers(out);
    out.endObject();
}

// Absent texts are written as "", so a default record does not compare equal to the copy read back
// from its own JSON.
std::string RemoteConfigData::toJson() const {
    JsonWriter out;
    out.beginObject();
    writeMembers(out);
    out.endObject();
    return out.take();
}

RemoteConfigReadResult readRemoteConfigData(std::string_view json) {
    Json root;
    try {
        root = Json::parse(json.begin(), json.end());
    } catch (const Json::exception& e) {
        return engine::Failure{std::string("remote config could not be read as JSON: ") + e.what()};
    }
    // Valid JSON such as [1] or 5 parses without an exception, so it has to be turned away here,
    // before the member lookups.
    if (!root.is_object()) return engine::Failure{"remote config is not a JSON object but " + describe(root)};

    RemoteConfigData config;
    if (const Json* code = findMember(root, "code")) readText("code", *code, config.code);
    if (const Json* msg = findMember(root, "msg")) readText("msg", *msg, config.msg);
    // A "data" of the wrong type costs only the nested record; code and msg, read above, are still
    // returned.
    if (const Json* data = findMember(root, "data")) {
        if (data->is_object()) {
            readDataRemote(*data, config.data);
        } else {
            keepDefault("data", *data, "an object");
        }
    }
    return config;
}
