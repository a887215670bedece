#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console_log.h"

namespace backend {

enum class BodyState { None, Complete, TooLarge, Broken };

inline constexpr std::size_t kMaxBodyBytes = 1024 * 1024;

// A request as the endpoints see it, already off the wire.
struct Incoming {
    std::string method;
    std::string path;                                // without the query
    std::multimap<std::string, std::string> params;  // decoded query
    std::optional<std::string> accessKey;            // the "access-key" header, when sent
    BodyState bodyState = BodyState::None;
    std::string body;
    bool acceptsGzip = false;  // from Accept-Encoding
};

struct Answer {
    Answer() = default;
    Answer(int status, std::string body, std::string contentType)
        : status(status), body(std::move(body)), contentType(std::move(contentType)) {}

    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers;  // besides Content-Type
    // Sent byte for byte: the body is already packed (its Content-Encoding
    // among the headers) or not worth packing on every request.
    bool sentAsIs = false;
};

// The picture served for the promoted game, by its file's kind.
struct IconKind {
    std::string route;
    std::string contentType;
};
std::optional<IconKind> iconKindOf(const std::string& path);

struct EndpointSettings {
    std::string configPath;
    std::string iconPath;   // empty: no icon
    std::string accessKey;  // empty: not checked
    std::string apiKey;     // empty: not checked
};

// The answers of the logging service and of the remote API host.
class Endpoints {
public:
    Endpoints(EndpointSettings settings, ConsoleLog& log);

    // The address that replaces {{base}} in the configuration; set before serving.
    void setBaseUrl(std::string baseUrl) { baseUrl_ = std::move(baseUrl); }
    std::string iconRoute() const { return icon_ ? icon_->route : ""; }

    Answer answer(const Incoming& request) const;
    // Whether the path is one of the game's endpoints (or the icon).
    bool serves(const std::string& path) const;

private:
    Answer telemetry(const Incoming& request) const;
    Answer userNotice(const Incoming& request) const;
    Answer remoteConfig(const Incoming& request) const;
    Answer iconFile() const;

    EndpointSettings settings_;
    ConsoleLog& log_;
    std::optional<IconKind> icon_;
    std::string baseUrl_;
};

}  // namespace backend
