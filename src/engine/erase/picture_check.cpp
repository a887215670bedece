#include "engine/erase/picture_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

namespace engine {

namespace {

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

Failure refused(std::string what) { return Failure{std::move(what)}; }

std::string sizeText(long long w, long long h) { return std::to_string(w) + "x" + std::to_string(h); }

PictureCheck withinLimits(PictureHeader header, bool sizeDeclared) {
    if (sizeDeclared) {
        if (header.width <= 0 || header.height <= 0) return refused("not a readable picture (it declares a zero size)");
        // The sides are tested first and the product is taken in long long, so the pixel count
        // cannot overflow.
        if (header.width > kMaxPictureSide || header.height > kMaxPictureSide ||
            static_cast<long long>(header.width) * header.height > kMaxPicturePixels)
            return refused("declares " + sizeText(header.width, header.height) + " pixels, more than the limit of " +
                           std::to_string(kMaxPictureSide) + " a side and " + std::to_string(kMaxPicturePixels) +
                           " in all");
    }
    return header;
}

// The caller makes sure that four bytes exist at the offset. Going through unsigned char keeps a
// byte such as 0x89 from being sign-extended over the higher ones; 00 00 01 02 gives 258.
std::uint32_t bigEndian32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

// The PNG decoder reads past the end of data that stops inside a chunk (it then loops on
// the last bytes for ever), so every chunk must lie whole within the file, up to IEND.
bool chunksAreWhole(std::string_view bytes) {
    std::size_t at = kPngSignature.size();
    while (at + 12 <= bytes.size()) {
        const std::uint32_t length = bigEndian32(bytes, at);
        // A chunk takes 12 bytes besides its data: length, type and checksum. Comparing with what
        // is left cannot wrap, since the loop condition has checked those 12; with 100 bytes and
        // at = 33, a length above 55 is refused.
        if (length > bytes.size() - at - 12) return false;
        const bool end = bytes.substr(at + 4, 4) == "IEND";
        at += 12 + static_cast<std::size_t>(length);
        if (end) return true;
    }
    // The bytes ran out before an IEND chunk, even if each chunk so far was whole.
    return false;
}

// The declared size, from the first 24 bytes.
PictureCheck checkPngHeader(std::string_view bytes) {
    // Signature, then the IHDR chunk: length, type, width, height.
    if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR")
        return refused("not a readable picture (its PNG header is cut short)");
    const std::uint32_t w = bigEndian32(bytes, 16), h = bigEndian32(bytes, 20);
    // Compared while still unsigned: cast to int first, a width of 4294967295 would become -1 and
    // be reported as a zero size.
    if (w > static_cast<std::uint32_t>(kMaxPictureSide) || h > static_cast<std::uint32_t>(kMaxPictureSide))
        return refused("declares " + sizeText(w, h) + " pixels, more than the limit of " +
                       std::to_string(kMaxPictureSide) + " a side");
    PictureHeader header;
    header.format = PictureHeader::Format::Png;
    header.width = static_cast<int>(w);
    header.height = static_cast<int>(h);
    return withinLimits(header, true);
}

// Expects the signature to be matched already. The header goes first, so an excessive size is
// reported ahead of damaged chunks.
PictureCheck checkPng(std::string_view bytes) {
    PictureCheck check = checkPngHeader(bytes);
    if (check && !chunksAreWhole(bytes))
        return refused("not a readable picture (its PNG chunks are cut short or run past its end)");
    return check;
}

// The cast is needed because isalnum is undefined for negative values, which a non-ASCII char can
// have.
bool nameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' || c == '.';
}

// The value of attribute name inside one tag's text, if present.
std::optional<std::string_view> attribute(std::string_view tag, std::string_view name) {
    std::size_t at = 0;
    while ((at = tag.find(name, at)) != std::string_view::npos) {
        // Skips a match that is the tail of a longer name, such as the width in stroke-width.
        const bool startsName = at > 0 && !nameChar(tag[at - 1]);
        std::size_t i = at + name.size();
        // Moved past the match before any continue, so that a rejected match is not found again
        // for ever.
        at = i;
        if (!startsName) continue;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        const char quote = tag[i];
        const std::size_t end = tag.find(quote, i + 1);
        if (end == std::string_view::npos) return std::nullopt;
        return tag.substr(i + 1, end - i - 1);
    }
    return std::nullopt;
}

// A length as the SVG decoder reads it, in pixels at 96 dpi; nothing for relative units.
std::optional<double> lengthInPixels(std::string_view text) {
    // strtod needs a terminated string, which a view into the tag is not.
    std::string s(text);
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str()) return std::nullopt;
    std::string unit(end);
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.pop_back();
    double scale = 1;
    // For example, 72pt gives 72 * 96 / 72 = 96 pixels, as do 25.4mm and 1in.
    if (unit.empty() || unit == "px") scale = 1;
    else if (unit == "pt") scale = 96.0 / 72;
    else if (unit == "pc") scale = 16;
    else if (unit == "mm") scale = 96.0 / 25.4;
    else if (unit == "cm") scale = 96.0 / 2.54;
    else if (unit == "in") scale = 96;
    else return std::nullopt;  // %, em, ex: the viewBox decides
    return v * scale;
}

// Reads four numbers and keeps the last two, as the first two are the box's origin: "0,0 24 12"
// gives 24 by 12. Fewer than four numbers give nothing.
std::optional<std::pair<double, double>> viewBoxSize(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c == ',') c = ' ';
    double v[4];
    const char* p = s.c_str();
    for (double& x : v) {
        char* end = nullptr;
        x = std::strtod(p, &end);
        if (end == p) return std::nullopt;
        p = end;
    }
    return std::make_pair(v[2], v[3]);
}

int toSide(double v) {
    if (!std::isfinite(v) || v <= 0) return 0;
    if (v > kMaxPictureSide) return kMaxPictureSide + 1;
    return static_cast<int>(std::ceil(v));
}

PictureCheck checkSvg(std::string_view text) {
    if (text.size() > kMaxSvgBytes)
        return refused("SVG of " + std::to_string(text.size()) + " bytes, more than the limit of " +
                       std::to_string(kMaxSvgBytes));
    int elements = 0;
    for (std::size_t i = text.find('<'); i != std::string_view::npos && i + 1 < text.size(); i = text.find('<', i + 1))
        if (std::isalpha(static_cast<unsigned char>(text[i + 1]))) ++elements;
    if (elements > kMaxSvgElements)
        return refused("SVG of " + std::to_string(elements) + " elements, more than the limit of " +
                       std::to_string(kMaxSvgElements));
    const std::size_t open = text.find("<svg");
    const std::size_t close = open == std::string_view::npos ? open : text.find('>', open);
    if (close == std::string_view::npos) return refused("not a readable picture (no complete <svg> tag)");
    const std::string_view tag = text.substr(open, close - open);

    std::optional<double> w, h;
    if (auto a = attribute(tag, "width")) w = lengthInPixels(*a);
    if (auto a = attribute(tag, "height")) h = lengthInPixels(*a);
    if (!w || !h) {
        if (auto a = attribute(tag, "viewBox"); a) {
            if (auto box = viewBoxSize(*a)) {
                if (!w) w = box->first;
                if (!h) h = box->second;
            }
        }
    }
    PictureHeader header;
    header.format = PictureHeader::Format::Svg;
    if (!w || !h) return withinLimits(header, false);
    if (!std::isfinite(*w) || !std::isfinite(*h)) return refused("not a readable picture (its size is not a number)");
    header.width = toSide(*w);
    header.height = toSide(*h);
    return withinLimits(header, true);
}

// checkPictureFile's first read is as long as this window, so both entry points recognise the same
// files.
bool looksLikeSvg(std::string_view bytes) {
    // The decoder's own test: "<svg" within the first few kilobytes.
    return bytes.substr(0, 4096).find("<svg") != std::string_view::npos;
}

}  // namespace

PictureCheck checkPictureBytes(std::string_view bytes) {
    // Input shorter than the signature yields a shorter view, which simply does not match.
    if (bytes.substr(0, kPngSignature.size()) == kPngSignature) return checkPng(bytes);
    if (looksLikeSvg(bytes)) return checkSvg(bytes);
    if (bytes.empty()) return refused("not a readable picture (the file is empty)");
    return refused("not a readable picture (neither PNG nor SVG)");
}

namespace {

// A picture file held open by its descriptor: one open and one fstat tell
// whether it is a regular file and its size, and the reads need no other
// look-up of the path (a level's start checks hundreds of them).
class PictureFile {
public:
    explicit PictureFile(const std::string& path, int extraFlags = 0)
        : fd_(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | extraFlags)) {}
    bool opened() const { return fd_ >= 0; }
    ~PictureFile() {
        if (fd_ >= 0) close(fd_);
    }
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    // The size of a regular file that could be opened, or why it cannot be read.
    Result<std::uintmax_t> regularSize() {
        if (fd_ < 0) return errno_ == ENOENT ? refused("file not found") : refused("cannot be read");
        struct stat st {};
        if (fstat(fd_, &st) != 0) return refused("cannot be read (" + std::string(std::strerror(errno)) + ")");
        if (!S_ISREG(st.st_mode)) return refused("not a regular file");
        left_ = static_cast<std::uintmax_t>(st.st_size);
        return left_;
    }
    // Up to n more bytes (fewer at the end of the file, which is not asked for
    // again once the size found at the open has been read).
    std::string read(std::size_t n) {
        if (left_ < n) n = static_cast<std::size_t>(left_);
        std::string bytes(n, '\0');
        std::size_t got = 0;
        while (got < n) {
            const ssize_t r = ::read(fd_, bytes.data() + got, n - got);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;
            got += static_cast<std::size_t>(r);
        }
        bytes.resize(got);
        left_ -= got;
        return bytes;
    }

private:
    int fd_;
    int errno_ = errno;
    std::uintmax_t left_ = 0;
};

Failure tooLarge(std::uintmax_t size) {
    return refused("file of " + std::to_string(size) + " bytes, more than the limit of " +
                   std::to_string(kMaxPictureFileBytes));
}
}  // namespace

Result<std::string> readPictureFile(const std::string& path) {
    PictureFile file(path);
    Result<std::uintmax_t> opened = file.regularSize();
    if (!opened) return opened.failure();
    const std::uintmax_t size = opened.value();
    if (size > kMaxPictureFileBytes) return tooLarge(size);
    return file.read(static_cast<std::size_t>(size));
}

namespace {

PictureCheck checkOpenedPicture(PictureFile& file, std::uintmax_t size) {
    // The first bytes tell the format and a PNG's declared size; the rest is read only within the limits.
    std::string bytes = file.read(4096);
    if (bytes.substr(0, kPngSignature.size()) == kPngSignature) {
        if (size > kMaxPictureFileBytes) return tooLarge(size);
        // The declared size first, from the header alone; then every chunk, from the whole file.
        if (PictureCheck header = checkPngHeader(bytes); !header) return header;
        if (size > bytes.size()) bytes += file.read(static_cast<std::size_t>(size) - bytes.size());
        return checkPng(bytes);
    }
    if (!looksLikeSvg(bytes)) return checkPictureBytes(bytes);
    if (size > kMaxSvgBytes)
        return refused("SVG of " + std::to_string(size) + " bytes, more than the limit of " +
                       std::to_string(kMaxSvgBytes));
    if (size > bytes.size()) bytes += file.read(static_cast<std::size_t>(size) - bytes.size());
    return checkPictureBytes(bytes);
}

}  // namespace

PictureCheck checkPictureFile(const std::string& path) {
    PictureFile file(path);
    Result<std::uintmax_t> opened = file.regularSize();
    if (!opened) return opened.failure();
    return checkOpenedPicture(file, opened.value());
}

std::optional<PictureCheck> checkPlainPictureFile(const std::string& path) {
    PictureFile file(path, O_NOFOLLOW);
    if (!file.opened()) return std::nullopt;
    Result<std::uintmax_t> opened = file.regularSize();
    if (!opened) return std::nullopt;
    return checkOpenedPicture(file, opened.value());
}

}  // namespace engine
