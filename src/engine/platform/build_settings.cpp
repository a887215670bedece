/*
 * Turns a JSON text into build settings, starting from the defaults and overwriting only what the
 * text gives. loadBuildSettings reads the file and hands it to parseBuildSettings, which walks the
 * top level and then each nested object with one Reader. Two kinds of trouble are kept apart: a
 * failure ends the parse at once and gives out no settings, while a warning is collected beside
 * the settings and reading goes on. Each message carries the dotted path of its key, built from
 * the prefix passed as where.
 */
#include "engine/platform/build_settings.h"

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/bounded_file.h"

namespace engine {

namespace {
using nlohmann::json;

// Each read answers the first fault of its field; values outside a range are only warned of.
struct Reader {
    // Refers to the list inside the SettingsRead being filled, so a Reader must not outlive it.
    std::vector<std::string>& warnings;

    // An absent key is a success that leaves out untouched, which is how the defaults survive; the
    // other field readers keep the same rule.
    Result<void> text(const json& obj, const char* key, std::string& out, const std::string& where) {
        auto it = obj.find(key);
        if (it == obj.end()) return {};
        if (!it->is_string()) return Failure{"setting \"" + where + key + "\" must be a text"};
        out = it->get<std::string>();
        return {};
    }

    // A number inside [low, high]; a value outside is named and the default kept.
    Result<void> number(const json& obj, const char* key, double& out, double low, double high,
                        const std::string& where) {
        auto it = obj.find(key);
        if (it == obj.end()) return {};
        if (!it->is_number()) return Failure{"setting \"" + where + key + "\" must be a number"};
        const double v = it->get<double>();
        // Both ends are allowed, and the negated form would refuse NaN too. With fillRate at 1.5
        // and the range 0 to 1, the warning names "ads.fillRate", its bounds and 1.5, and the
        // field keeps its default of 1.
        if (!(v >= low && v <= high)) {
            warnings.push_back("setting \"" + where + key + "\" must lie between " + json(low).dump() + " and " +
                               json(high).dump() + "; " + it->dump() + " ignored");
            return {};
        }
        out = v;
        return {};
    }

    Result<void> flag(const json& obj, const char* key, bool& out, const std::string& where) {
        auto it = obj.find(key);
        if (it == obj.end()) return {};
        if (!it->is_boolean()) return Failure{"setting \"" + where + key + "\" must be true or false"};
        out = it->get<bool>();
        return {};
    }

    // Looks only at the names on this one level, so each nested object needs a call of its own
    // with its own prefix.
    void unknownKeys(const json& obj, const std::set<std::string>& known, const std::string& where) {
        for (auto& [k, v] : obj.items())
            if (!known.count(k)) warnings.push_back("unknown setting \"" + where + k + "\" ignored");
    }

    Result<void> integer(const json& obj, const char* key, int& out, const std::string& where) {
        auto it = obj.find(key);
        if (it == obj.end()) return {};
        // Unlike in number, a value out of range is a failure here, not a warning. The check comes
        // before the narrowing to int: 2147483648 is refused rather than wrapped. 3.0 is refused
        // as well, because the parser stores it as a floating value.
        if (!it->is_number_integer() || *it < INT32_MIN || *it > INT32_MAX)
            return Failure{"setting \"" + where + key + "\" must be a whole number"};
        out = it->get<int>();
        return {};
    }

    // The member's object, or null when absent.
    Result<const json*> object(const json& obj, const char* key, const std::string& where) {
        auto it = obj.find(key);
        if (it == obj.end()) return nullptr;
        if (!it->is_object()) return Failure{"setting \"" + where + key + "\" must be an object"};
        // Points into the caller's document instead of copying, so the pointer is good only while
        // that document lives. Callers test the Result first for a wrong type, then the pointer
        // for an absent member.
        return &*it;
    }
};
}  // namespace

SettingsResult parseBuildSettings(const std::string& jsonText) {
    json doc = json::parse(jsonText, nullptr, false);
    if (doc.is_discarded()) return Failure{"not well-formed JSON"};
    if (!doc.is_object()) return Failure{"the settings must be a JSON object"};
    SettingsRead read;
    BuildSettings& s = read.settings;
    Reader r{read.warnings};
    r.unknownKeys(doc,
                  {"packageId", "appVersion", "remoteApiHost", "accessKey", "environment", "loggingEndpoints", "ads",
                   "links", "analyticsAvailable", "storeReview"},
                  "");
    // The first entry spells out std::pair so that the bare braces after it take its type. A new
    // text setting needs its name here and in the known keys above, or it is read and still warned
    // of as unknown.
    for (auto [key, field] : {std::pair{"packageId", &s.packageId},
                              {"appVersion", &s.appVersion},
                              {"remoteApiHost", &s.remoteApiHost},
                              {"accessKey", &s.accessKey},
                              {"environment", &s.environment}})
        if (auto got = r.text(doc, key, *field, ""); !got) return got.failure();
    // Checked after the read, so an absent key passes with the default "RELEASED". The match is
    // exact: "dev" is refused.
    if (s.environment != "RELEASED" && s.environment != "DEV")
        return Failure{"setting \"environment\" must be \"RELEASED\" or \"DEV\", not \"" + s.environment + "\""};

    Result<const json*> endpoints = r.object(doc, "loggingEndpoints", "");
    if (!endpoints) return endpoints.failure();
    if (const json* sub = endpoints.value()) {
        // The keys are package identifiers chosen by the file, so there is no list of known names
        // to hold them against.
        for (auto& [pkg, address] : sub->items()) {
            if (!address.is_string()) return Failure{"setting \"loggingEndpoints." + pkg + "\" must be a text"};
            s.loggingEndpoints[pkg] = address.get<std::string>();
        }
    }

    Result<const json*> ads = r.object(doc, "ads", "");
    if (!ads) return ads.failure();
    if (const json* sub = ads.value()) {
        r.unknownKeys(*sub,
                      {"sdkKey", "rewardedAdUnitId", "fillRate", "loadFailureRate", "displayFailureRate", "loadSeconds",
                       "videoSeconds", "headlessWatchesToEnd"},
                      "ads.");
        for (auto [key, field] : {std::pair{"sdkKey", &s.ads.sdkKey}, {"rewardedAdUnitId", &s.ads.rewardedAdUnitId}})
            if (auto got = r.text(*sub, key, *field, "ads."); !got) return got.failure();
        // Gathers each number with its range, so that one loop can read them all and stop at the
        // first wrong type.
        struct Bounded {
            const char* key;
            double* field;
            double low, high;
        };
        // The rates are shares, hence 0 to 1. A load may take no time, but a video lasts at least
        // 0.1 seconds: a videoSeconds of 0 is warned of and the default of 5 stays.
        for (const Bounded& b :
             {Bounded{"fillRate", &s.ads.fillRate, 0, 1}, Bounded{"loadFailureRate", &s.ads.loadFailureRate, 0, 1},
              Bounded{"displayFailureRate", &s.ads.displayFailureRate, 0, 1},
              Bounded{"loadSeconds", &s.ads.loadSeconds, 0, 600},
              Bounded{"videoSeconds", &s.ads.videoSeconds, 0.1, 600}})
            if (auto got = r.number(*sub, b.key, *b.field, b.low, b.high, "ads."); !got) return got.failure();
        if (auto got = r.flag(*sub, "headlessWatchesToEnd", s.ads.headlessWatchesToEnd, "ads."); !got)
            return got.failure();
    }

    Result<const json*> links = r.object(doc, "links", "");
    if (!links) return links.failure();
    if (const json* sub = links.value()) {
        r.unknownKeys(*sub,
                      {"storeAppPage", "storeDeveloperPage", "communityDeepLink", "communityWebPage", "promotedLink"},
                      "links.");
        for (auto [key, field] : {std::pair{"storeAppPage", &s.links.storeAppPage},
                                  {"storeDeveloperPage", &s.links.storeDeveloperPage},
                                  {"communityDeepLink", &s.links.communityDeepLink},
                                  {"communityWebPage", &s.links.communityWebPage},
                                  {"promotedLink", &s.links.promotedLink}})
            if (auto got = r.text(*sub, key, *field, "links."); !got) return got.failure();
    }

    Result<const json*> review = r.object(doc, "storeReview", "");
    if (!review) return review.failure();
    if (const json* sub = review.value()) {
        r.unknownKeys(*sub, {"requestError", "launchError"}, "storeReview.");
        // Any code the integer reader accepts is stored, negative ones included; 0 stands for no
        // error.
        for (auto [key, field] :
             {std::pair{"requestError", &s.storeReview.requestError}, {"launchError", &s.storeReview.launchError}})
            if (auto got = r.integer(*sub, key, *field, "storeReview."); !got) return got.failure();
    }

    // The order of the sections matters only for messages: it decides which fault is named when a
    // text holds several.
    if (auto got = r.flag(doc, "analyticsAvailable", s.analyticsAvailable, ""); !got) return got.failure();
    return read;
}

SettingsResult loadBuildSettings(const std::string& path) {
    Result<std::string> text = readBoundedFile(path, kMaxSettingsBytes);
    if (!text) return Failure{"cannot read settings file " + path + " (" + text.error() + ")"};
    SettingsResult read = parseBuildSettings(text.value());
    // Only failures get the path put in front; warnings come back as the parser wrote them,
    // without naming the file.
    if (!read) return Failure{"settings file " + path + ": " + read.error()};
    return read;
}

}  // namespace engine
