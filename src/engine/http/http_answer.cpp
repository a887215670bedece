#include "engine/http/http_answer.h"

#include <algorithm>
#include <string_view>

namespace engine {

namespace {
// Header text goes to the wire as is, so a line break in it would let the
// caller's data smuggle in headers of its own.
bool isHeaderName(std::string_view name) {
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return c > 32 && c < 127 && c != ':' && c != ';'; });
}

bool isHeaderValue(std::string_view value) {
    return std::none_of(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// A browser would take anything else for an address relative to the page.
bool isWebAddress(std::string_view url) {
    std::string_view rest;
    if (startsWithNoCase(url, "http://")) rest = url.substr(7);
    else if (startsWithNoCase(url, "https://")) rest = url.substr(8);
    else return false;
    if (rest.empty() || rest.front() == '/') return false;
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 32 || c == 127; });
}
}  // namespace

std::optional<std::string> requestRefusal(const HttpRequestSpec& spec) {
    if (!isWebAddress(spec.url)) return "request refused: only http and https addresses are fetched";
    for (const auto& [name, value] : spec.headers) {
        if (!isHeaderName(name) || !isHeaderValue(value))
            return "request refused: a header name or value holds characters not allowed in HTTP";
    }
    return std::nullopt;
}

std::string tooLargeText(std::size_t maxResponseBytes) {
    return "response larger than " + std::to_string(maxResponseBytes) + " bytes; transfer aborted";
}

void HttpAnswerDelivery::deliver(HttpRequest& request, HttpAnswer answer) {
    if (answer.networkError) request.fail(std::move(answer.error));
    else request.finish(answer.status, std::move(answer.body));
}

}  // namespace engine
