#pragma once

#include <string>

namespace engine {

// The device identifier: a random UUID made once and kept in the file
// "device-id" of the data directory. An unreadable or malformed file is kept
// aside as "device-id.bad" and a new identifier is made.
std::string loadOrCreateDeviceId(const std::string& dataDir);
bool isUuid(const std::string& text);

}  // namespace engine
