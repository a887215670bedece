/*
 * Decides whether an answer may go out gzipped and keeps the packed bytes of served files for
 * reuse. acceptsGzip() judges the request's header and isWorthPacking() the content type, while
 * PackedFiles maps a path to one packed copy that counts as long as modification time and size
 * match. Workers share that map under a mutex. Copies are handed out as shared pointers, so
 * replacing an entry leaves an answer still using the old bytes intact.
 */
#include "packed_files.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

namespace backend {

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// "q=0" (or "q=0.0") turns a coding off.
bool isRefused(std::string_view parameters) {
    std::size_t start = 0;
    while (start < parameters.size()) {
        const std::size_t end = std::min(parameters.find(';', start), parameters.size());
        const std::string_view parameter = trimmed(parameters.substr(start, end - start));
        if (parameter.size() > 2 && std::tolower(static_cast<unsigned char>(parameter[0])) == 'q' &&
            parameter[1] == '=') {
            // strtod needs a terminated string, which a view does not promise. "q=0.5" reads as
            // 0.5 and leaves the coding allowed.
            const std::string value(parameter.substr(2));
            return std::strtod(value.c_str(), nullptr) <= 0.0;
        }
        start = end + 1;
    }
    return false;
}

std::optional<std::string> gzipped(const std::string& content) {
    httplib::detail::gzip_compressor compressor;
    std::string out;
    // The true marks the last block, so this one call writes the complete gzip stream.
    const bool ok = compressor.compress(content.data(), content.size(), true, [&](const char* data, std::size_t size) {
        out.append(data, size);
        return true;
    });
    if (!ok) return std::nullopt;
    return out;
}

}  // namespace

bool acceptsGzip(std::string_view acceptEncoding) {
    std::size_t start = 0;
    while (start < acceptEncoding.size()) {
        const std::size_t end = std::min(acceptEncoding.find(',', start), acceptEncoding.size());
        const std::string_view coding = acceptEncoding.substr(start, end - start);
        const std::size_t semicolon = std::min(coding.find(';'), coding.size());
        const std::string_view name = trimmed(coding.substr(0, semicolon));
        // The first entry naming gzip or * decides. For "br, gzip;q=0.8" br is passed over and 0.8
        // lets gzip through.
        if (equalsIgnoringCase(name, "gzip") || name == "*") {
            // Without a semicolon the position equals the size, and the clamp keeps substr from
            // throwing on a start past the end.
            return !isRefused(coding.substr(std::min(semicolon + 1, coding.size())));
        }
        start = end + 1;
    }
    return false;
}

bool isWorthPacking(std::string_view contentType) {
    return contentType.rfind("text/", 0) == 0 || contentType == "image/svg+xml" ||
           contentType.rfind("application/json", 0) == 0 || contentType.rfind("application/manifest+json", 0) == 0;
}

// An entry for another version of the file is reported as absent but stays in place until packed()
// overwrites it.
std::shared_ptr<const std::string> PackedFiles::kept(const std::filesystem::path& file,
                                                     std::filesystem::file_time_type changed,
                                                     std::uintmax_t size) const {
    const std::scoped_lock lock(mutex_);
    const auto found = entries_.find(file.string());
    if (found == entries_.end() || found->second.changed != changed || found->second.size != size) return nullptr;
    return found->second.packed;
}

std::shared_ptr<const std::string> PackedFiles::packed(const std::filesystem::path& file,
                                                       std::filesystem::file_time_type changed,
                                                       const std::string& content) {
    // The size compared is that of the unpacked content. kept() lets go of the mutex on return,
    // which it must, since the mutex is not recursive and is locked again below.
    if (auto copy = kept(file, changed, content.size())) return copy;
    // Packed outside the lock: a second worker asking at once packs it too, which is only wasted time.
    auto packedContent = gzipped(content);
    // Nothing is stored on failure, so the next call tries again.
    if (!packedContent) return nullptr;
    auto copy = std::make_shared<const std::string>(std::move(*packedContent));
    const std::scoped_lock lock(mutex_);
    entries_[file.string()] = Entry{changed, content.size(), copy};
    return copy;
}

}  // namespace backend
