#pragma once

#include <string>

// Process-wide values every record is stamped with, and the logging address.
// Until the transport starts, records carry these initial values.
class NetManager {
public:
    static NetManager& Instance();

    NetManager(const NetManager&) = delete;
    NetManager& operator=(const NetManager&) = delete;

    std::string uri;
    std::string platform = "PC";
    std::string version = "1.0";
    std::string country = "EN";

private:
    NetManager() = default;
};
