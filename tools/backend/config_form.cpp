#include "config_form.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>

#include "file_text.h"

namespace backend {

namespace {

using Json = nlohmann::json;

constexpr std::size_t kLongestText = 1000;
constexpr std::string_view kBase = "{{base}}";

std::string withBase(std::string text, const std::string& baseUrl) {
    for (std::size_t at = text.find(kBase); at != std::string::npos; at = text.find(kBase, at + baseUrl.size())) {
        text.replace(at, kBase.size(), baseUrl);
    }
    return text;
}

bool hasControlCharacter(const std::string& text) {
    for (const unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) return true;
    }
    return false;
}

// Empty when the value suits the field, else why not.
std::string problemWith(const ConfigField& field, const Json& value, const OpenLinkPolicy& policy,
                        const std::string& baseUrl) {
    switch (field.type) {
        case FieldType::Int32: {
            if (!value.is_number_integer()) return "must be a whole number";
            if (value.is_number_unsigned() && value.get<std::uint64_t>() > INT32_MAX) return "is over 2147483647";
            if (value.is_number_unsigned()) return "";
            const auto number = value.get<std::int64_t>();
            if (number > INT32_MAX) return "is over 2147483647";
            if (number < 0) return "must not be negative";
            return "";
        }
        case FieldType::Bool: return value.is_boolean() ? "" : "must be true or false";
        case FieldType::Float32: {
            if (!value.is_number()) return "must be a number";
            const double number = value.get<double>();
            if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
                return "is outside the 32-bit floating-point range";
            return "";
        }
        case FieldType::Text:
        case FieldType::Link:
        case FieldType::IconLink: break;
    }
    if (!value.is_string()) return "must be a text";
    const std::string text = value.get<std::string>();
    if (text.size() > kLongestText) return "is longer than " + std::to_string(kLongestText) + " bytes";
    if (hasControlCharacter(text)) return "holds a control character";
    if (field.type == FieldType::Text || text.empty()) return "";
    const std::string link = withBase(text, baseUrl);
    if (std::string refused = policy.refusal(link); !refused.empty()) return refused;
    if (field.type == FieldType::IconLink) {
        const std::string scheme = schemeOf(link);
        if (scheme != "http" && scheme != "https") return "an icon is fetched over http or https only";
    }
    return "";
}

engine::Result<Json> readFileObject(const std::string& path) {
    const auto content = readWholeFile(path);
    if (!content) return engine::Failure{"cannot read " + path};
    Json parsed = Json::parse(*content, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return engine::Failure{path + " is not a JSON object"};
    return parsed;
}

}  // namespace

const std::array<ConfigField, 19> kConfigFields{{
    {"code", FieldType::Text, false},
    {"msg", FieldType::Text, false},
    {"Ads_IndexShowAds", FieldType::Int32, true},
    {"Ads_LevelStartAds", FieldType::Int32, true},
    {"Ads_TimeAutoShow", FieldType::Int32, true},
    {"Push_Adr_isOpenShow", FieldType::Bool, true},
    {"Push_Adr_linkGame", FieldType::Link, true},
    {"Push_Adr_linkIcon", FieldType::IconLink, true},
    {"Push_Adr_nameGame", FieldType::Text, true},
    {"Push_Ios_isOpenShow", FieldType::Bool, true},
    {"Push_Ios_linkGame", FieldType::Link, true},
    {"Push_Ios_linkIcon", FieldType::IconLink, true},
    {"Push_Ios_nameGame", FieldType::Text, true},
    {"Push_indexShow", FieldType::Int32, true},
    {"Push_levelStartShow", FieldType::Int32, true},
    {"Rate_indexShow", FieldType::Int32, true},
    {"Rate_levelStartShow", FieldType::Int32, true},
    {"Version_Adr", FieldType::Float32, true},
    {"Version_Ios", FieldType::Float32, true},
}};

std::string nameOf(FieldType type) {
    switch (type) {
        case FieldType::Text: return "text";
        case FieldType::Int32: return "int32";
        case FieldType::Bool: return "bool";
        case FieldType::Float32: return "float32";
        case FieldType::Link: return "link";
        case FieldType::IconLink: return "icon link";
    }
    return "text";
}

FormErrors checkConfigForm(const Json& values, const OpenLinkPolicy& policy, const std::string& baseUrl) {
    FormErrors errors;
    if (!values.is_object()) {
        errors["form"] = "is not a JSON object";
        return errors;
    }
    for (const ConfigField& field : kConfigFields) {
        const std::string name(field.name);
        const auto found = values.find(name);
        if (found == values.end()) {
            errors[name] = "is missing";
        } else if (std::string problem = problemWith(field, *found, policy, baseUrl); !problem.empty()) {
            errors[name] = problem;
        }
    }
    for (const auto& item : values.items()) {
        const std::string& name = item.key();
        const bool known = std::any_of(kConfigFields.begin(), kConfigFields.end(),
                                       [&](const ConfigField& field) { return field.name == name; });
        if (!known) errors[name] = "is not a field of the configuration";
    }
    return errors;
}

engine::Result<Json> ConfigFile::formValues() const {
    std::lock_guard lock(mutex_);
    auto file = readFileObject(path_);
    if (!file) return file;
    const Json& whole = file.value();
    const Json data = whole.contains("data") && whole["data"].is_object() ? whole["data"] : Json::object();
    Json values = Json::object();
    for (const ConfigField& field : kConfigFields) {
        const std::string name(field.name);
        const Json& from = field.inData ? data : whole;
        values[name] = from.contains(name) ? from[name] : Json();
    }
    return values;
}

engine::Result<void> ConfigFile::save(const Json& values) {
    std::lock_guard lock(mutex_);
    // A file that cannot be read as an object is replaced whole; nothing in it could be kept.
    auto existing = readFileObject(path_);
    Json whole = existing ? std::move(existing).value() : Json::object();
    if (!whole.contains("data") || !whole["data"].is_object()) whole["data"] = Json::object();
    for (const ConfigField& field : kConfigFields) {
        const std::string name(field.name);
        (field.inData ? whole["data"] : whole)[name] = values.at(name);
    }
    const std::string text = whole.dump(2) + "\n";

    const std::filesystem::path target(path_);
    std::string partial = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(partial.data());
    if (fd < 0) return engine::Failure{"cannot write beside " + path_};
    struct stat kept {};
    if (::stat(path_.c_str(), &kept) == 0) ::fchmod(fd, kept.st_mode & 07777);
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    const bool wholeWritten = written == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!wholeWritten || ::rename(partial.c_str(), path_.c_str()) != 0) {
        ::unlink(partial.c_str());
        return engine::Failure{"cannot write " + path_};
    }
    return {};
}

}  // namespace backend
