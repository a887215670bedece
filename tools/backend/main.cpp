/*
 * Parses the arguments, then prints the help, dumps the stored requests or serves. A command line
 * error ends with status 2 before any mode runs; otherwise dumping and serving supply the exit
 * status themselves.
 */
#include <iostream>
#include <string>
#include <vector>

#include "dump_command.h"
#include "options.h"
#include "serve_command.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const backend::CommandLine line = backend::parseCommandLine(args);
    if (!line.error.empty()) {
        std::cerr << "rubout-backend: " << line.error << "\nTry rubout-backend --help.\n";
        return 2;
    }
    switch (line.mode) {
        case backend::CommandLine::Mode::Help: std::cout << backend::usageText(); return 0;
        case backend::CommandLine::Mode::Dump: return backend::runDump(line.dumpDbPath, std::cout, std::cerr);
        case backend::CommandLine::Mode::Serve: break;
    }
    return backend::runServe(line.serve);
}
