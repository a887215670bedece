/*
 * Keeps the page token in a file and compares given tokens with it. loadOrMakeAdminToken makes the
 * file when it finds none; otherwise it checks the file's type, permissions and content in turn,
 * and gives a failure instead of replacing a file it does not accept.
 */
#include "admin_token.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include "file_text.h"

namespace backend {

namespace {

constexpr std::size_t kTokenBytes = 24;

bool looksLikeToken(const std::string& text) {
    // Upper-case digits are accepted here, though makeToken writes lower case; isAdminToken still
    // compares exact characters.
    return text.size() == 2 * kTokenBytes &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

engine::Result<std::string> makeToken(const std::string& path) {
    std::array<unsigned char, kTokenBytes> random{};
    if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1) {
        return engine::Failure{"no random bytes for the page token"};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (const unsigned char byte : random) {
        // The high half goes first: byte 0xa7 becomes "a7".
        token += kHex[byte >> 4];
        token += kHex[byte & 0xf];
    }
    // O_EXCL: two backends starting at once never both write it.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return engine::Failure{"cannot make the page token file " + path};
    const std::string line = token + "\n";
    // A short write counts as a failure, and the file is then removed so the next start does not
    // find half a token and refuse it.
    const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
    if (!written) {
        ::unlink(path.c_str());
        return engine::Failure{"cannot write the page token file " + path};
    }
    return token;
}

}  // namespace

engine::Result<std::string> loadOrMakeAdminToken(const std::string& path) {
    struct stat info {};
    // lstat does not follow links, so a link at this path is refused as not a regular file.
    if (::lstat(path.c_str(), &info) != 0) return makeToken(path);
    if (!S_ISREG(info.st_mode)) return engine::Failure{"the page token file " + path + " is not a regular file"};
    // Any permission for group or others is refused: 0640 & 077 leaves 040.
    if ((info.st_mode & 077) != 0) {
        return engine::Failure{"the page token file " + path +
                               " is readable by others; make it owner-only (chmod 600)"};
    }
    auto content = readWholeFile(path);
    if (!content) return engine::Failure{"cannot read the page token file " + path};
    std::string token = *content;
    while (!token.empty() && (token.back() == '\n' || token.back() == '\r')) token.pop_back();
    if (!looksLikeToken(token)) {
        return engine::Failure{"the page token file " + path +
                               " does not hold a token; remove it to have a new one made"};
    }
    return token;
}

bool isAdminToken(std::string_view given, std::string_view token) {
    // CRYPTO_memcmp reads the same length from both sides, so the sizes must match first.
    if (token.empty() || given.size() != token.size()) return false;
    return CRYPTO_memcmp(given.data(), token.data(), token.size()) == 0;
}

}  // namespace backend
