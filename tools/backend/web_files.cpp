/*
 * Answers a path with a file from under one root folder, gzip-packed when the client accepts that
 * and the type is worth it. answer() lets resolve() turn the path into a real file, asks packed_
 * for a kept copy by change time and size, and only without one reads the file and has it packed.
 * When packing is not possible the plain content is sent; a path that does not resolve, or a file
 * that cannot be read, gives a 404.
 */
#include "web_files.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "file_text.h"

namespace backend {

namespace {

namespace fs = std::filesystem;

// Names a browser build is made of; anything else goes as bytes.
constexpr std::array<std::pair<std::string_view, std::string_view>, 20> kContentTypes{{
    {".html", "text/html; charset=utf-8"},
    {".htm", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".mjs", "text/javascript; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".json", "application/json"},
    {".webmanifest", "application/manifest+json"},
    {".wasm", "application/wasm"},
    {".data", "application/octet-stream"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".svg", "image/svg+xml"},
    {".ico", "image/x-icon"},
    {".ttf", "font/ttf"},
    {".woff2", "font/woff2"},
    {".ogg", "audio/ogg"},
    {".mp3", "audio/mpeg"},
    {".wav", "audio/wav"},
    {".txt", "text/plain; charset=utf-8"},
}};

// Compares whole path components, not text, so "/srv/web2/a" is not within "/srv/web". Both paths
// must be canonical, or a ".." would count as an ordinary name.
bool isWithin(const fs::path& inner, const fs::path& root) {
    const auto mismatch = std::mismatch(root.begin(), root.end(), inner.begin(), inner.end());
    return mismatch.first == root.end();
}

// Each segment a plain name: no "..", ".", hidden files, back slashes or control bytes.
bool isPlainSegment(std::string_view segment) {
    if (segment.empty() || segment.front() == '.') return false;
    return std::none_of(segment.begin(), segment.end(), [](unsigned char c) { return c < 0x20 || c == '\\'; });
}

Answer packedAnswer(const std::string& packed, const std::string& contentType) {
    Answer answer{200, packed, contentType};
    answer.headers.emplace_back("Content-Encoding", "gzip");
    // Tells caches that the answer depends on Accept-Encoding, so a packed copy is not given to a
    // client that did not ask for one.
    answer.headers.emplace_back("Vary", "Accept-Encoding");
    answer.sentAsIs = true;
    return answer;
}

}  // namespace

// Goes by the last extension in lower case: "LOGO.PNG" is image/png, and "app.js.map" is looked up
// as ".map" and goes as bytes.
std::string contentTypeFor(const fs::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [name, type] : kContentTypes) {
        if (extension == name) return std::string(type);
    }
    return "application/octet-stream";
}

engine::Result<WebFiles> WebFiles::open(const std::string& folder) {
    std::error_code ec;
    const fs::path root = fs::canonical(folder, ec);
    if (ec || !fs::is_directory(root, ec))
        return engine::Failure{"the web folder " + folder + " is not a readable folder"};
    // The root is kept in canonical form because resolve() compares canonical paths against it.
    return WebFiles(root);
}

std::optional<fs::path> WebFiles::resolve(const std::string& path) const {
    if (path.empty() || path.front() != '/') return std::nullopt;
    fs::path relative;
    std::size_t start = 1;
    // The "<=" gives a path ending in a slash one more round with an empty segment: "/sub/"
    // becomes "sub/index.html". An empty segment anywhere else, as in "//a", is refused.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment(path.data() + start, end - start);
        const bool last = end == path.size();
        // A folder's own address ("/", "/sub/") means its index.html.
        if (segment.empty() && last) {
            relative /= "index.html";
            break;
        }
        if (!isPlainSegment(segment)) return std::nullopt;
        relative /= std::string(segment);
        start = end + 1;
    }
    std::error_code ec;
    // canonical follows every symlink, so one leading out ends outside the root.
    const fs::path real = fs::canonical(root_ / relative, ec);
    // The regular-file test also turns away a folder named without its slash, so "/sub" finds
    // nothing where "/sub/" finds the index.
    if (ec || !isWithin(real, root_) || !fs::is_regular_file(real, ec)) return std::nullopt;
    return real;
}

Answer WebFiles::answer(const std::string& path, bool acceptsGzip) const {
    const auto file = resolve(path);
    if (!file) return {404, "not found\n", "text/plain"};
    const std::string contentType = contentTypeFor(*file);
    std::error_code ec;
    const auto changed = fs::last_write_time(*file, ec);
    // Without a change time a kept copy cannot be matched to the file, so that error only turns
    // packing off.
    const bool packs = !ec && acceptsGzip && isWorthPacking(contentType);
    if (packs) {
        const auto size = fs::file_size(*file, ec);
        // A failed size only skips the kept copy; the file is still read and may be packed below.
        if (!ec) {
            if (auto copy = packed_->kept(*file, changed, size)) return packedAnswer(*copy, contentType);
        }
    }
    auto content = readWholeFile(file->string());
    if (!content) return {404, "not found\n", "text/plain"};
    if (packs) {
        if (auto copy = packed_->packed(*file, changed, *content)) return packedAnswer(*copy, contentType);
    }
    Answer plain{200, std::move(*content), contentType};
    plain.sentAsIs = true;
    // The plain form needs the header too, or a cache could go on giving it to clients that accept
    // gzip.
    if (isWorthPacking(contentType)) plain.headers.emplace_back("Vary", "Accept-Encoding");
    return plain;
}

}  // namespace backend
