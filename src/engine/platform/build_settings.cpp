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

struct Reader {
    SettingsResult& result;

    bool text(const json& obj, const char* key, std::string& out, const std::string& where) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_string()) {
            result.error = "setting \"" + where + key + "\" must be a text";
            return false;
        }
        out = it->get<std::string>();
        return true;
    }

    // A number inside [low, high]; a value outside is named and the default kept.
    bool number(const json& obj, const char* key, double& out, double low, double high, const std::string& where) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_number()) {
            result.error = "setting \"" + where + key + "\" must be a number";
            return false;
        }
        const double v = it->get<double>();
        if (!(v >= low && v <= high)) {
            result.warnings.push_back("setting \"" + where + key + "\" must lie between " + json(low).dump() +
                                      " and " + json(high).dump() + "; " + it->dump() + " ignored");
            return true;
        }
        out = v;
        return true;
    }

    bool flag(const json& obj, const char* key, bool& out, const std::string& where) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_boolean()) {
            result.error = "setting \"" + where + key + "\" must be true or false";
            return false;
        }
        out = it->get<bool>();
        return true;
    }

    void unknownKeys(const json& obj, const std::set<std::string>& known, const std::string& where) {
        for (auto& [k, v] : obj.items())
            if (!known.count(k)) result.warnings.push_back("unknown setting \"" + where + k + "\" ignored");
    }

    bool integer(const json& obj, const char* key, int& out, const std::string& where) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_number_integer() || *it < INT32_MIN || *it > INT32_MAX) {
            result.error = "setting \"" + where + key + "\" must be a whole number";
            return false;
        }
        out = it->get<int>();
        return true;
    }

    bool object(const json& obj, const char* key, const std::string& where, const json*& out) {
        out = nullptr;
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_object()) {
            result.error = "setting \"" + where + key + "\" must be an object";
            return false;
        }
        out = &*it;
        return true;
    }
};
}  // namespace

SettingsResult parseBuildSettings(const std::string& jsonText) {
    SettingsResult result;
    json doc = json::parse(jsonText, nullptr, false);
    if (doc.is_discarded()) {
        result.error = "not well-formed JSON";
        return result;
    }
    if (!doc.is_object()) {
        result.error = "the settings must be a JSON object";
        return result;
    }
    BuildSettings s;
    Reader r{result};
    r.unknownKeys(doc, {"packageId", "appVersion", "remoteApiHost", "accessKey", "environment", "loggingEndpoints", "ads",
                        "links", "analyticsAvailable", "storeReview"},
                  "");
    if (!r.text(doc, "packageId", s.packageId, "") || !r.text(doc, "appVersion", s.appVersion, "") ||
        !r.text(doc, "remoteApiHost", s.remoteApiHost, "") || !r.text(doc, "accessKey", s.accessKey, "") ||
        !r.text(doc, "environment", s.environment, ""))
        return result;
    if (s.environment != "RELEASED" && s.environment != "DEV") {
        result.error = "setting \"environment\" must be \"RELEASED\" or \"DEV\", not \"" + s.environment + "\"";
        return result;
    }
    const json* sub = nullptr;
    if (!r.object(doc, "loggingEndpoints", "", sub)) return result;
    if (sub) {
        for (auto& [pkg, address] : sub->items()) {
            if (!address.is_string()) {
                result.error = "setting \"loggingEndpoints." + pkg + "\" must be a text";
                return result;
            }
            s.loggingEndpoints[pkg] = address.get<std::string>();
        }
    }
    if (!r.object(doc, "ads", "", sub)) return result;
    if (sub) {
        r.unknownKeys(*sub,
                      {"sdkKey", "rewardedAdUnitId", "fillRate", "loadFailureRate", "displayFailureRate", "loadSeconds",
                       "videoSeconds", "headlessWatchesToEnd"},
                      "ads.");
        if (!r.text(*sub, "sdkKey", s.ads.sdkKey, "ads.") ||
            !r.text(*sub, "rewardedAdUnitId", s.ads.rewardedAdUnitId, "ads.") ||
            !r.number(*sub, "fillRate", s.ads.fillRate, 0, 1, "ads.") ||
            !r.number(*sub, "loadFailureRate", s.ads.loadFailureRate, 0, 1, "ads.") ||
            !r.number(*sub, "displayFailureRate", s.ads.displayFailureRate, 0, 1, "ads.") ||
            !r.number(*sub, "loadSeconds", s.ads.loadSeconds, 0, 600, "ads.") ||
            !r.number(*sub, "videoSeconds", s.ads.videoSeconds, 0.1, 600, "ads.") ||
            !r.flag(*sub, "headlessWatchesToEnd", s.ads.headlessWatchesToEnd, "ads."))
            return result;
    }
    if (!r.object(doc, "links", "", sub)) return result;
    if (sub) {
        r.unknownKeys(*sub, {"storeAppPage", "storeDeveloperPage", "communityDeepLink", "communityWebPage"}, "links.");
        if (!r.text(*sub, "storeAppPage", s.links.storeAppPage, "links.") ||
            !r.text(*sub, "storeDeveloperPage", s.links.storeDeveloperPage, "links.") ||
            !r.text(*sub, "communityDeepLink", s.links.communityDeepLink, "links.") ||
            !r.text(*sub, "communityWebPage", s.links.communityWebPage, "links."))
            return result;
    }
    if (!r.object(doc, "storeReview", "", sub)) return result;
    if (sub) {
        r.unknownKeys(*sub, {"requestError", "launchError"}, "storeReview.");
        if (!r.integer(*sub, "requestError", s.storeReview.requestError, "storeReview.") ||
            !r.integer(*sub, "launchError", s.storeReview.launchError, "storeReview."))
            return result;
    }
    if (auto it = doc.find("analyticsAvailable"); it != doc.end()) {
        if (!it->is_boolean()) {
            result.error = "setting \"analyticsAvailable\" must be true or false";
            return result;
        }
        s.analyticsAvailable = it->get<bool>();
    }
    result.settings = std::move(s);
    return result;
}

SettingsResult loadBuildSettings(const std::string& path) {
    std::string text, why;
    if (!readBoundedFile(path, kMaxSettingsBytes, text, why)) {
        SettingsResult r;
        r.error = "cannot read settings file " + path + " (" + why + ")";
        return r;
    }
    SettingsResult r = parseBuildSettings(text);
    if (!r.settings) r.error = "settings file " + path + ": " + r.error;
    return r;
}

}  // namespace engine
