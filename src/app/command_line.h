#pragma once

#include <optional>
#include <string>

// What the rubout binary was asked to do.
struct CommandLine {
    std::string dataDir;
    std::string settingsFile;
    std::string hostSettingsFile;  // a host's own settings; unusable ones give way to settingsFile
    std::string logFile;
    bool headless = false;
    std::optional<double> fixedDt;
    std::optional<double> runSeconds;
    bool offline = false;
    std::string screenshotFile;              // the last drawn frame is saved here as PNG on exit
    std::optional<int> autoplayLevels;       // a bot plays this many levels, then the game exits
    std::optional<std::string> checkLevels;  // --check-levels [DIR]: "" means the shipped levels
    std::string levelFile;                   // --level FILE: play this one file, reloaded when it changes
    std::string contactSheetFile;            // --contact-sheet OUT.png
    std::string shotsDir;  // the bot's moments worth a look (a video playing, the gallery) are saved here
    bool showHelp = false;
    bool showVersion = false;
};

struct CommandLineResult {
    std::optional<CommandLine> commandLine;
    std::string error;  // one line naming the problem
};

// Defaults: data in $XDG_DATA_HOME/rubout (else ~/.local/share/rubout),
// settings from the shipped config/settings.json.
CommandLineResult parseCommandLine(int argc, const char* const* argv, const std::string& shippedSettings);
std::string defaultDataDir();
std::string usageText();
