#include "engine/core/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) close(fd);
    }
};
}  // namespace

Result<std::string> readBoundedFile(const std::string& path, std::size_t maxBytes) {
    // Non-blocking, so that a pipe with no writer cannot hold the open.
    Fd file{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) return Failure{std::strerror(errno)};
    struct stat st {};
    if (fstat(file.fd, &st) != 0) return Failure{std::strerror(errno)};
    if (!S_ISREG(st.st_mode)) return Failure{"not a regular file"};
    const auto tooLarge = [maxBytes] { return Failure{"larger than " + std::to_string(maxBytes) + " bytes"}; };
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge();
    std::string data;
    char buffer[65536];
    // The size is read again as it grows: the file may change under us.
    for (;;) {
        ssize_t n = read(file.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Failure{std::strerror(errno)};
        if (n == 0) break;
        if (data.size() + static_cast<std::size_t>(n) > maxBytes) return tooLarge();
        data.append(buffer, static_cast<std::size_t>(n));
    }
    return data;
}

}  // namespace engine
