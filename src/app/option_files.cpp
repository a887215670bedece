/*
 * Tests the log, screenshot and shots paths in turn and returns the first refusal; an option left
 * empty is skipped. The log and screenshot checks only look at what is there, while the folder
 * check also creates a missing folder.
 */
#include "app/option_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

engine::Result<void> checkLogFile(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return {};  // made when the log opens
    // Character devices pass too, so a terminal or /dev/null can take the log.
    if (S_ISREG(st.st_mode) || S_ISCHR(st.st_mode)) return {};
    if (S_ISFIFO(st.st_mode)) {
        // Without a reader a plain open would wait for one for ever.
        int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return engine::Failure{"--log " + path + " is a pipe that nothing reads"};
        close(fd);
        return {};
    }
    return engine::Failure{"--log " + path + " is not a file the log can be written to"};
}

engine::Result<void> checkScreenshotFile(const std::string& path) {
    struct stat st {};
    // lstat looks at a link itself, so a symbolic link is refused below even when it points to a
    // PNG.
    if (lstat(path.c_str(), &st) != 0) return {};
    const engine::Failure refusal{"--screenshot " + path + " exists and is not a PNG; it is left as it is"};
    if (!S_ISREG(st.st_mode)) return refusal;
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refusal;
    unsigned char head[sizeof kPngSignature] = {};
    const ssize_t n = read(fd, head, sizeof head);
    close(fd);
    // A file shorter than eight bytes gives a short read and is refused, an empty one included.
    if (n != static_cast<ssize_t>(sizeof head) || std::memcmp(head, kPngSignature, sizeof head) != 0) return refusal;
    return {};
}

// The bot's frames need a folder: one that is missing is made, so that no frame is lost late in a run.
engine::Result<void> checkShotsFolder(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return {};
    // symlink_status does not follow links, so a dangling link counts as existing and is refused
    // here.
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
        return engine::Failure{"--shots " + path + " is not a folder"};
    // create_directories also returns false when there was nothing left to create, so only a set
    // error code means failure.
    if (!std::filesystem::create_directories(path, ec) && ec)
        return engine::Failure{"--shots " + path + " cannot be made: " + ec.message()};
    return {};
}

}  // namespace

engine::Result<void> checkOptionFiles(const CommandLine& cl) {
    if (!cl.logFile.empty())
        if (engine::Result<void> usable = checkLogFile(cl.logFile); !usable) return usable;
    if (!cl.screenshotFile.empty())
        if (engine::Result<void> usable = checkScreenshotFile(cl.screenshotFile); !usable) return usable;
    if (!cl.shotsDir.empty())
        if (engine::Result<void> usable = checkShotsFolder(cl.shotsDir); !usable) return usable;
    return {};
}
