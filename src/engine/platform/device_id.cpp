/*
 * Gives the device a random identifier that lasts across runs by keeping it in a file. A stored
 * line that passes isUuid is returned unchanged; otherwise a new identifier is written to a
 * temporary file, which is then renamed into place. Failures to write are logged and the new
 * identifier is returned all the same.
 */
#include "engine/platform/device_id.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

// Checks the shape alone: 36 characters, dashes at four places and hex digits of either case
// elsewhere. The version digit is not tested.
bool isUuid(const std::string& t) {
    if (t.size() != 36) return false;
    for (size_t i = 0; i < t.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? t[i] != '-' : !std::isxdigit(static_cast<unsigned char>(t[i]))) return false;
    }
    return true;
}

namespace {
std::string newUuid() {
    std::random_device rd;
    std::uniform_int_distribution<int> nibble(0, 15);
    const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 36; ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            id += '-';
        } else if (i == 14) {
            id += '4';  // version 4: random
        } else if (i == 19) {
            // 8 plus 0 to 3 picks one of 8, 9, a and b.
            id += hex[8 + nibble(rd) % 4];  // RFC 4122 variant
        } else {
            id += hex[nibble(rd)];
        }
    }
    return id;
}
}  // namespace

std::string loadOrCreateDeviceId(const std::string& dataDir) {
    fs::path file = fs::path(dataDir) / "device-id";
    std::error_code ec;
    if (fs::exists(file, ec)) {
        std::ifstream in(file);
        std::string id;
        std::getline(in, id);
        if (isUuid(id)) return id;
        logWarning("device identifier file " + file.string() + " does not hold an identifier; kept as device-id.bad");
        // If this move fails, the rename at the end still tries to replace the malformed file.
        fs::rename(file, fs::path(dataDir) / "device-id.bad", ec);
    }
    std::string id = newUuid();
    fs::path tmp = file;
    tmp += ".tmp";
    {
        // The block closes the stream before the rename gives the file its final name.
        std::ofstream out(tmp, std::ios::trunc);
        out << id << '\n';
        if (!out) {
            logError("cannot write the device identifier to " + file.string() + "; it will change at the next start");
            return id;
        }
    }
    fs::rename(tmp, file, ec);
    if (ec) logError("cannot keep the device identifier in " + file.string() + ": " + ec.message());
    return id;
}

}  // namespace engine
