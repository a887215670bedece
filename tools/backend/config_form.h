#pragma once

#include <array>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/result.h"
#include "platform/open_link_policy.h"

namespace backend {

// How a field of the configuration answer is typed and checked.
enum class FieldType { Text, Int32, Bool, Float32, Link, IconLink };
std::string nameOf(FieldType type);

struct ConfigField {
    std::string_view name;
    FieldType type;
    bool inData;  // a member of "data", else of the envelope
};

// Every field of the answer in its order: the envelope's code and msg, then
// the configuration values. Ints are pacing and may not be negative.
extern const std::array<ConfigField, 19> kConfigFields;

// Checks every field of a form and builds the answer from it. Each value
// must have its field's JSON type; a link passes the game's link policy
// (with "{{base}}" standing for `baseUrl`), an icon is fetched over http(s)
// only; an empty link means none. The error lists "<field>: <why>" lines.
using FormErrors = std::map<std::string, std::string>;
FormErrors checkConfigForm(const nlohmann::json& values, const OpenLinkPolicy& policy, const std::string& baseUrl);

// The answer file: read as the form shows it, written whole under another
// name and renamed over it, so a query never sees half a file.
class ConfigFile {
public:
    explicit ConfigFile(std::string path) : path_(std::move(path)) {}

    // The form's values from the file; members it lacks are null.
    engine::Result<nlohmann::json> formValues() const;
    // Writes the checked values over the file, keeping members the form does not know.
    engine::Result<void> save(const nlohmann::json& values);

    const std::string& path() const { return path_; }

private:
    std::string path_;
    mutable std::mutex mutex_;
};

}  // namespace backend
