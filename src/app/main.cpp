/*
 * Turns the command line into one job and an exit status: help, version, level check and contact
 * sheet are tried in that order, and the game runs when none of them was asked for. Only the game
 * gets the signal handlers, which set a flag it is handed by reference.
 */
#include <atomic>
#include <csignal>
#include <iostream>

#include "app/command_line.h"
#include "app/contact_sheet.h"
#include "app/game_app.h"
#include "app/level_check_command.h"
#include "engine/core/log_text.h"

namespace {
// Atomic because the handler can interrupt the program anywhere, and a signal handler may do
// little more than such a store.
std::atomic<bool> stopRequested{false};
extern "C" void onStopSignal(int) { stopRequested = true; }
}  // namespace

int main(int argc, char** argv) {
    CommandLineResult parsed = parseCommandLine(argc, argv, findShippedSettings());
    if (!parsed.commandLine) {
        std::cerr << "rubout: " << engine::escapeForLog(parsed.error) << "\n";
        return 2;
    }
    const CommandLine& cl = *parsed.commandLine;
    if (cl.showHelp) {
        std::cout << usageText();
        return 0;
    }
    if (cl.showVersion) {
        std::cout << "rubout " << RUBOUT_VERSION << "\n";
        return 0;
    }
    if (cl.checkLevels)
        return runLevelCheck(cl.checkLevels->empty() ? findContentDir() + "/levels" : *cl.checkLevels, std::cout,
                             std::cerr);
    if (!cl.contactSheetFile.empty()) return runContactSheet(cl.contactSheetFile, findContentDir(), std::cerr);
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
    return runGame(cl, stopRequested);
}
