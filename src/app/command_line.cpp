/*
 * Turns the process arguments into a CommandLine, or into one line saying what is wrong with them.
 * parseCommandLine fills in the defaults, walks argv once from left to right while each option
 * writes its own field, and then checks which options may stand together. The first fault ends the
 * parse, and a half-filled CommandLine is not handed back. Paths are passed on as typed: whether
 * they exist is not looked at here.
 */
#include "app/command_line.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {
// The end pointer must land on the terminator, so "1.5" passes and "1.5s" does not. The empty text
// needs its own test, since strtod stops at the terminator there too and gives 0. isfinite turns
// away "inf", "nan" and an overflow such as "1e999". out is written even when the result is false.
bool parseSeconds(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0' && std::isfinite(out);
}
}  // namespace

std::string defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A variable that is set but empty counts as unset; otherwise the folder would become
    // "/rubout" at the root of the disk.
    if (xdg && *xdg) return std::string(xdg) + "/rubout";
    const char* home = std::getenv("HOME");
    // With no usable HOME the path hangs off the working directory: "./.local/share/rubout".
    return std::string(home && *home ? home : ".") + "/.local/share/rubout";
}

// The defaults and ranges quoted here are plain text, so a change to them in parseCommandLine has
// to be made here as well.
std::string usageText() {
    return "usage: rubout [options]\n"
           "  --data-dir DIR       where the player's progress and device identifier live\n"
           "                       (default $XDG_DATA_HOME/rubout, else ~/.local/share/rubout)\n"
           "  --settings FILE      build settings (default the shipped config/settings.json)\n"
           "  --host-settings FILE the settings a host hands over (a web page's settings.json): used\n"
           "                       when usable, else named in the log and --settings used instead\n"
           "  --headless           no window and no audio; frames run back to back on a fixed step\n"
           "  --fixed-dt SECONDS   the fixed step (default 1/60 headless; a window uses real time)\n"
           "  --run-seconds S      stop after S seconds of game time and exit 0\n"
           "  --offline            the network counts as unreachable (the no-connection notice then\n"
           "                       covers the game, so --autoplay ends with status 1 naming it)\n"
           "  --screenshot FILE    on exit, save the last frame drawn in the window as a PNG\n"
           "  --autoplay N         a bot plays N levels through the real input and buttons, then exits\n"
           "                       (0 when all were solved, 1 naming a level it could not solve)\n"
           "  --shots DIR          with --autoplay in a window: save frames of a video, the gift popups,\n"
           "                       the gallery, a gift full screen, a wrong lift, the dimmed hint, the\n"
           "                       first wins and the no-connection notice in DIR\n"
           "  --log FILE           write the engine log to FILE instead of stderr\n"
           "  --check-levels [DIR] check every level file of DIR (default the shipped levels), its\n"
           "                       pictures and title translations; one line per fault, exit 1 on any\n"
           "  --level FILE         play only this level file, reloaded whenever it or a picture changes\n"
           "  --contact-sheet OUT.png  draw the start and win picture of every level into one image\n"
           "  --help, --version\n";
}

// An option given twice keeps its last value. --help and --version only set a flag and the walk
// goes on, so "--help --bogus" still fails with the unknown option.
CommandLineResult parseCommandLine(int argc, const char* const* argv, const std::string& shippedSettings) {
    CommandLine cl;
    cl.dataDir = defaultDataDir();
    cl.settingsFile = shippedSettings;
    auto fail = [](std::string what) { return CommandLineResult{std::nullopt, std::move(what)}; };
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read it as an option.
        // A word starting with "--" stays where it is and counts as a missing value: "--log
        // --headless" fails instead of logging to a file called "--headless". A single dash goes
        // through, so "-5" reaches the range checks and is named in their message.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= argc || std::string_view(argv[i + 1]).starts_with("--")) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            cl.showHelp = true;
        } else if (arg == "--version") {
            cl.showVersion = true;
        } else if (arg == "--headless") {
            cl.headless = true;
        } else if (arg == "--offline") {
            cl.offline = true;
        } else if (arg == "--autoplay") {
            if (!value(v)) return fail("--autoplay needs a number of levels");
            char* end = nullptr;
            // strtol sets errno on overflow but does not clear it on success, so an older ERANGE
            // would spoil a good number.
            errno = 0;
            const long n = std::strtol(v.c_str(), &end, 10);
            // "12x" fails because end stops at the x, "0" fails on the range. The upper limit also
            // lets the cast to int below keep the value.
            if (v.empty() || !end || *end != '\0' || errno == ERANGE || n < 1 || n > 1000000)
                return fail("--autoplay must be a whole number of levels from 1 to 1000000, not \"" + v + "\"");
            cl.autoplayLevels = static_cast<int>(n);
        } else if (arg == "--check-levels") {
            // Set before the folder is looked for: "" means the option came without one, while an
            // unset optional means it was not given at all.
            cl.checkLevels = "";
            if (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--")) cl.checkLevels = argv[++i];
        } else if (arg == "--level") {
            if (!value(v) || v.empty()) return fail("--level needs a level file");
            cl.levelFile = v;
        } else if (arg == "--contact-sheet") {
            if (!value(v) || v.empty()) return fail("--contact-sheet needs a file to write the PNG to");
            cl.contactSheetFile = v;
        } else if (arg == "--screenshot") {
            if (!value(v) || v.empty()) return fail("--screenshot needs a file to write the PNG to");
            cl.screenshotFile = v;
        } else if (arg == "--shots") {
            if (!value(v) || v.empty()) return fail("--shots needs a folder to save the frames in");
            cl.shotsDir = v;
        } else if (arg == "--data-dir" || arg == "--settings" || arg == "--log") {
            // Three options share this branch, and the last arm of the choice below stands for
            // --log. An option added to the condition needs an arm of its own, or its value ends
            // up in logFile.
            if (!value(v) || v.empty()) return fail(std::string(arg) + " needs a path");
            (arg == "--data-dir" ? cl.dataDir : arg == "--settings" ? cl.settingsFile : cl.logFile) = v;
        } else if (arg == "--host-settings") {
            if (!value(v) || v.empty()) return fail("--host-settings needs a path");
            cl.hostSettingsFile = v;
        } else if (arg == "--fixed-dt") {
            double s = 0;
            if (!value(v)) return fail("--fixed-dt needs a number of seconds");
            // Below a millisecond a run of a few game seconds takes millions of frames.
            if (!parseSeconds(v, s) || s < 0.001 || s > 1)
                return fail("--fixed-dt must be a number of seconds from 0.001 to 1, not \"" + v + "\"");
            cl.fixedDt = s;
        } else if (arg == "--run-seconds") {
            double s = 0;
            if (!value(v)) return fail("--run-seconds needs a number of seconds");
            // 0 is accepted and stored, which differs from leaving runSeconds unset.
            if (!parseSeconds(v, s) || s < 0)
                return fail("--run-seconds must be a number of seconds of 0 or more, not \"" + v + "\"");
            cl.runSeconds = s;
        } else {
            // A stray word that belongs to no option ends here too, such as a second folder after
            // --check-levels.
            return fail("unknown option \"" + std::string(arg) + "\" (see --help)");
        }
    }
    // These checks come after the loop so that they hold whatever order the options came in.
    // checkLevels is tested for being set, so its "" counts as well.
    if (cl.checkLevels && (!cl.levelFile.empty() || !cl.contactSheetFile.empty()))
        return fail("--check-levels runs on its own: it cannot go with --level or --contact-sheet");
    if (cl.headless && !cl.screenshotFile.empty())
        return fail("--screenshot needs the window: it cannot go with --headless");
    if (!cl.shotsDir.empty() && (cl.headless || !cl.autoplayLevels))
        return fail("--shots needs the window and --autoplay: it saves the frames the bot asks for");
    return {cl, ""};
}
