#include "endpoints.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "file_text.h"
#include "key_check.h"

namespace backend {

namespace {

constexpr std::string_view kBasePlaceholder = "{{base}}";

Answer text(int status, std::string body) { return {status, std::move(body) + "\n", "text/plain"}; }

// A parameter sent with an empty value comes back as an empty string, not as nothing, so a caller
// that needs content tests for both.
std::optional<std::string> param(const Incoming& request, const std::string& name) {
    const auto found = request.params.find(name);
    if (found == request.params.end()) return std::nullopt;
    return found->second;
}

bool isJsonObject(const std::string& body) {
    // The third argument turns exceptions off: malformed text, an empty body included, gives a
    // discarded value.
    const auto parsed = nlohmann::json::parse(body, nullptr, false);
    return !parsed.is_discarded() && parsed.is_object();
}

// Refuses a request whose body did not arrive whole; nothing otherwise.
std::optional<Answer> refuseBody(const Incoming& request) {
    switch (request.bodyState) {
        case BodyState::TooLarge: return text(413, "body larger than " + std::to_string(kMaxBodyBytes) + " bytes");
        case BodyState::Broken: return text(400, "body could not be read");
        case BodyState::None:
        case BodyState::Complete: break;
    }
    return std::nullopt;
}

// With an empty expected key checkKey accepts at once, so even a request without the header
// passes.
std::optional<Answer> refuseAccessKey(const Incoming& request, const std::string& expected) {
    switch (checkKey(request.accessKey, expected)) {
        case KeyCheck::Missing: return text(401, "missing access-key header");
        case KeyCheck::Wrong: return text(403, "wrong access key");
        case KeyCheck::Accepted: break;
    }
    return std::nullopt;
}

std::string replaceAll(std::string text, std::string_view from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that itself contains the
    // placeholder is not expanded again and the loop ends.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace

// Goes by the file name alone, whatever the case of its extension: art/Logo.JPEG is served at
// /promo/icon.jpg as image/jpeg, while a name without a known extension gives nothing.
std::optional<IconKind> iconKindOf(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".svg") return IconKind{"/promo/icon.svg", "image/svg+xml"};
    if (extension == ".png") return IconKind{"/promo/icon.png", "image/png"};
    if (extension == ".jpg" || extension == ".jpeg") return IconKind{"/promo/icon.jpg", "image/jpeg"};
    return std::nullopt;
}

Endpoints::Endpoints(EndpointSettings settings, ConsoleLog& log) : settings_(std::move(settings)), log_(log) {
    // An unknown extension leaves icon_ unset, just as an empty path does: iconRoute() is then
    // empty and no icon route exists.
    if (!settings_.iconPath.empty()) icon_ = iconKindOf(settings_.iconPath);
}

bool Endpoints::serves(const std::string& path) const {
    // GET / is not the telemetry's: without it a browser build's index is reachable there.
    if (path == "/api/user.jsp" || path == "/api/remote_config.jsp") return true;
    return icon_ && path == icon_->route;
}

Answer Endpoints::answer(const Incoming& request) const {
    struct Route {
        std::string_view path;
        std::string_view method;
        Answer (Endpoints::*handle)(const Incoming&) const;
    };
    static constexpr Route kRoutes[] = {
        {"/", "POST", &Endpoints::telemetry},
        {"/api/user.jsp", "POST", &Endpoints::userNotice},
        {"/api/remote_config.jsp", "GET", &Endpoints::remoteConfig},
    };
    // HEAD is answered like GET; the server leaves the body out.
    const std::string method = request.method == "HEAD" ? "GET" : request.method;
    // The path is settled before the method, so GET / gives 405 and GET /nowhere gives 404.
    for (const Route& route : kRoutes) {
        if (request.path != route.path) continue;
        if (method != route.method) return text(405, "use " + std::string(route.method) + " here");
        return (this->*route.handle)(request);
    }
    if (icon_ && request.path == icon_->route) {
        if (method != "GET") return text(405, "use GET here");
        return iconFile();
    }
    return text(404, "not found");
}

Answer Endpoints::telemetry(const Incoming& request) const {
    // A missing key is 403 here, unlike the 401 for a missing access-key header.
    switch (checkKey(param(request, "apikey"), settings_.apiKey)) {
        case KeyCheck::Missing: return text(403, "missing apikey");
        case KeyCheck::Wrong: return text(403, "wrong apikey");
        case KeyCheck::Accepted: break;
    }
    if (auto refused = refuseBody(request)) return *refused;
    // A request without a body gets past refuseBody, but its empty text fails here and gives 400.
    if (!isJsonObject(request.body)) return text(400, "body is not a JSON object");
    return text(200, "ok");
}

Answer Endpoints::userNotice(const Incoming& request) const {
    if (auto refused = refuseAccessKey(request, settings_.accessKey)) return *refused;
    if (auto refused = refuseBody(request)) return *refused;
    if (!isJsonObject(request.body)) return text(400, "body is not a JSON object");
    return text(200, "ok");
}

Answer Endpoints::remoteConfig(const Incoming& request) const {
    if (auto refused = refuseAccessKey(request, settings_.accessKey)) return *refused;
    const auto playerId = param(request, "player_id");
    if (!playerId || playerId->empty()) return text(400, "missing player_id");
    const auto environment = param(request, "environment");
    if (!environment || (*environment != "RELEASED" && *environment != "DEV")) {
        return text(400, "environment must be RELEASED or DEV");
    }
    // Read at every query, so the file can be edited while the game runs.
    const auto content = readWholeFile(settings_.configPath);
    if (!content) {
        log_.error("cannot read the configuration file " + settings_.configPath);
        return text(500, "configuration unavailable");
    }
    // Replaced before the check below, so an address that breaks the JSON also causes the warning.
    std::string body = replaceAll(*content, kBasePlaceholder, baseUrl_);
    // Sent as it is all the same: trying the game on a broken answer is a use of this server.
    if (nlohmann::json::parse(body, nullptr, false).is_discarded()) {
        log_.warning("the configuration file " + settings_.configPath + " is not well-formed JSON; answered as it is");
    }
    return {200, std::move(body), "application/json"};
}

// Called only once icon_ is known to be set, as contentType is read from it unchecked.
Answer Endpoints::iconFile() const {
    const auto content = readWholeFile(settings_.iconPath);
    if (!content) {
        log_.error("cannot read the icon file " + settings_.iconPath);
        return text(500, "icon unavailable");
    }
    return {200, *content, icon_->contentType};
}

}  // namespace backend
