#include "engine/platform/desktop_data_folder_locks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {

namespace {

class FlockHeld : public DataFolderLock {
public:
    FlockHeld(int fd, std::string unheldBecause) : fd_(fd), unheldBecause_(std::move(unheldBecause)) {}
    ~FlockHeld() override {
        if (fd_ >= 0) close(fd_);  // closing lets the lock go
    }
    FlockHeld(const FlockHeld&) = delete;
    FlockHeld& operator=(const FlockHeld&) = delete;

    std::string unheldBecause() const override { return unheldBecause_; }

private:
    int fd_;
    std::string unheldBecause_;
};

// A folder's name may hold any byte but NUL: the refusal stays one line whatever it is.
std::string oneLine(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c != 0x7f) {
            out += static_cast<char>(c);
            continue;
        }
        static const char* hex = "0123456789abcdef";
        out += "\\x";
        out += hex[c >> 4];
        out += hex[c & 0xf];
    }
    return out;
}

}  // namespace

Result<std::unique_ptr<DataFolderLock>> DesktopDataFolderLocks::lock(const std::string& dataDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path dir = fs::absolute(dataDir.empty() ? fs::path(".") : fs::path(dataDir), ec).lexically_normal();
    if (ec) dir = dataDir;
    fs::create_directories(dir, ec);
    // The folder's own name in the refusal, however the command line spelled it.
    if (fs::path real = fs::canonical(dir, ec); !ec) dir = real;
    const std::string file = (dir / kLockFileName).string();
    // Never follows a link someone put in the lock file's place.
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return std::unique_ptr<DataFolderLock>(
            std::make_unique<FlockHeld>(-1, "cannot open " + oneLine(file) + " (" + std::strerror(errno) +
                                                "); a second game on it would go unnoticed"));
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return std::unique_ptr<DataFolderLock>(std::make_unique<FlockHeld>(fd, ""));
    const int error = errno;
    close(fd);
    if (error == EWOULDBLOCK)
        return Failure{"another game is running on the data folder " + oneLine(dir.string()) +
                       "; only one game at a time can use it"};
    return std::unique_ptr<DataFolderLock>(std::make_unique<FlockHeld>(
        -1,
        "cannot lock " + oneLine(file) + " (" + std::strerror(error) + "); a second game on it would go unnoticed"));
}

}  // namespace engine
