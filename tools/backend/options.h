#pragma once

#include <string>
#include <vector>

#include "key_source.h"

namespace backend {

inline constexpr int kDefaultPort = 18480;  // the port the shipped game settings point at

struct ServeOptions {
    std::string host = "127.0.0.1";
    int port = kDefaultPort;  // 0: any free port
    std::string dbPath;
    std::string configPath;
    std::string iconPath;   // empty: no icon is served
    std::string portFile;   // empty: the port is only logged
    std::string baseUrl;    // empty: http://host:port, put in place of {{base}}
    std::string webDir;     // empty: no browser build is served
    std::string tokenFile;  // empty: admin-token beside the database
    KeySource accessKey{{}, {}, "RUBOUT_BACKEND_ACCESS_KEY"};
    KeySource apiKey{{}, {}, "RUBOUT_BACKEND_API_KEY"};
};

struct CommandLine {
    enum class Mode { Serve, Dump, Help };
    Mode mode = Mode::Serve;
    ServeOptions serve;
    std::string dumpDbPath;
    std::string error;  // non-empty: the command line cannot be used
};

CommandLine parseCommandLine(const std::vector<std::string>& args);
std::string usageText();

}  // namespace backend
