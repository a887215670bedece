/*
 * Runs the checks in a fixed order, each relying on the ones before: the shape of the line, which
 * framing headers are there, then whether the length is one number within the limit. The first
 * check that fails makes the answer, 400 for bad framing and 413 for size; an empty optional lets
 * the request go on.
 */
#include "request_framing.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace backend {

namespace {

Answer refusal(int status, const std::string& why) { return {status, why + "\n", "text/plain"}; }

bool isDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

bool isWellFormedRequestLine(const std::string& line) {
    const auto isTokenChar = [](unsigned char c) { return std::isupper(c) != 0; };
    const auto isTargetChar = [](unsigned char c) { return c > 0x20 && c != 0x7f; };
    std::size_t at = 0;
    while (at < line.size() && isTokenChar(line[at])) ++at;
    if (at == 0 || at >= line.size() || line[at] != ' ') return false;
    // Steps over exactly one space; a second one ends the target loop at once, and the empty
    // target is refused.
    const std::size_t targetStart = ++at;
    while (at < line.size() && isTargetChar(line[at])) ++at;
    if (at == targetStart || line[targetStart] != '/') return false;
    const std::string rest = line.substr(at);
    return rest == " HTTP/1.1\r\n" || rest == " HTTP/1.0\r\n";
}

std::optional<Answer> refuseFraming(const httplib::Request& request, const std::string& requestLine) {
    if (!isWellFormedRequestLine(requestLine)) return refusal(400, "malformed request line");
    const std::size_t lengths = request.get_header_value_count("Content-Length");
    const std::size_t encodings = request.get_header_value_count("Transfer-Encoding");
    if (lengths > 0 && encodings > 0) return refusal(400, "both Content-Length and Transfer-Encoding");
    // The whole value is compared, so "gzip, chunked" is refused while "Chunked" passes.
    if (encodings > 1 || (encodings == 1 && lowered(request.get_header_value("Transfer-Encoding")) != "chunked")) {
        return refusal(400, "only Transfer-Encoding: chunked is understood");
    }
    if (lengths == 0) return std::nullopt;
    const std::string length = request.get_header_value("Content-Length");
    // Repeated lengths pass when their text is identical; "5" and "05" count as different.
    for (std::size_t i = 1; i < lengths; ++i) {
        if (request.get_header_value("Content-Length", i) != length)
            return refusal(400, "two different Content-Lengths");
    }
    if (!isDigits(length)) return refusal(400, "Content-Length is not a number");
    // Longer than the limit's digits is over it, whatever the number.
    const std::string limit = std::to_string(kMaxBodyBytes);
    // Leading zeros go first, so "0012" is compared as "12" and "000" as an empty string, which is
    // under the limit.
    const std::string digits = length.substr(std::min(length.find_first_not_of('0'), length.size()));
    // Strings of equal length order as their numbers do, so nothing is converted and no length can
    // overflow.
    if (digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit)) {
        return refusal(413, "body larger than " + limit + " bytes");
    }
    return std::nullopt;
}

}  // namespace backend
