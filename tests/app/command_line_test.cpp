/*
 * Checks the command-line parser and the build-settings reader in process, then runs the real
 * binary to check what a caller sees: the exit status, the printed text and the files left behind.
 * Faulty inputs stand in tables that pair each one with a fragment of the expected message, so the
 * wording around the fragment may change freely. The game runs keep their data folder inside a
 * temporary folder, so they neither read nor disturb the player's own.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/command_line.h"
#include "engine/platform/build_settings.h"
#include "support/process_run.h"
#include "support/temp_dir.h"

namespace {

CommandLineResult parse(std::vector<const char*> args) {
    // The parser gets its arguments as main would, with the program name in front. args is a copy,
    // so the insertion leaves the caller's table as it was.
    args.insert(args.begin(), "rubout");
    return parseCommandLine(static_cast<int>(args.size()), args.data(), "/shipped/settings.json");
}

TEST(CommandLine, DefaultsAndValues) {
    auto r = parse({});
    ASSERT_TRUE(r.commandLine);
    EXPECT_EQ(r.commandLine->settingsFile, "/shipped/settings.json");
    EXPECT_EQ(r.commandLine->hostSettingsFile, "");
    EXPECT_FALSE(r.commandLine->headless);
    // Flags without a value stand directly before options that take one, so a flag that swallowed
    // its neighbour would show up in the fields below.
    auto full = parse({"--headless", "--fixed-dt", "0.02", "--run-seconds", "3.5", "--data-dir", "/d", "--log", "/l",
                       "--settings", "/s.json", "--offline", "--host-settings", "/page/settings.json"});
    // The lines below dereference the result, so a failed parse has to end the test here.
    ASSERT_TRUE(full.commandLine) << full.error;
    EXPECT_TRUE(full.commandLine->headless);
    EXPECT_DOUBLE_EQ(*full.commandLine->fixedDt, 0.02);
    EXPECT_DOUBLE_EQ(*full.commandLine->runSeconds, 3.5);
    EXPECT_EQ(full.commandLine->dataDir, "/d");
    EXPECT_EQ(full.commandLine->logFile, "/l");
    EXPECT_EQ(full.commandLine->settingsFile, "/s.json");
    EXPECT_EQ(full.commandLine->hostSettingsFile, "/page/settings.json");
    EXPECT_TRUE(full.commandLine->offline);
}

TEST(CommandLine, DataFolderFollowsXdg) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // The value is copied because the setenv below may invalidate the pointer that getenv
    // returned. Afterwards old is only tested for null, to tell an unset variable from an empty
    // one.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(defaultDataDir(), "/xdg/rubout");
    unsetenv("XDG_DATA_HOME");
    // Just this part is looked for, since the home folder in front of it differs between machines.
    EXPECT_NE(defaultDataDir().find("/.local/share/rubout"), std::string::npos);
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

TEST(CommandLine, MistakesAreNamed) {
    // Missing, malformed and out-of-range values are separate cases: 0, 1e-9 and 5 are proper
    // numbers but no acceptable step, and 1e999 is too large for a double. In the pair
    // "--settings" "--headless" the second word must be seen as an option, not taken as the path.
    const std::pair<std::vector<const char*>, const char*> cases[] = {
        {{"--fly"}, "unknown option \"--fly\""},
        {{"--fixed-dt"}, "--fixed-dt needs"},
        {{"--fixed-dt", "fast"}, "--fixed-dt must be"},
        {{"--fixed-dt", "0"}, "--fixed-dt must be"},
        {{"--fixed-dt", "1e-9"}, "--fixed-dt must be"},
        {{"--fixed-dt", "5"}, "--fixed-dt must be"},
        {{"--run-seconds", "-1"}, "--run-seconds must be"},
        {{"--run-seconds", "1e999"}, "--run-seconds must be"},
        {{"--data-dir"}, "--data-dir needs a path"},
        {{"--settings", "--headless"}, "--settings needs a path"},
        {{"--host-settings"}, "--host-settings needs a path"},
    };
    for (auto& [args, expected] : cases) {
        auto r = parse(args);
        EXPECT_FALSE(r.commandLine) << expected;
        EXPECT_NE(r.error.find(expected), std::string::npos) << r.error;
    }
}

TEST(BuildSettings, ReadsEveryKeyAndNamesUnknownOnes) {
    auto r = engine::parseBuildSettings(R"({"packageId": "p", "appVersion": "2.1", "remoteApiHost": "https://h",
        "accessKey": "k", "environment": "DEV", "loggingEndpoints": {"p": "https://l:8443/?apikey=x"},
        "ads": {"sdkKey": "s", "rewardedAdUnitId": "u", "banner": 1},
        "links": {"storeAppPage": "a", "storeDeveloperPage": "b", "communityDeepLink": "c", "communityWebPage": "d"},
        "colour": "blue"})");
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->settings.packageId, "p");
    EXPECT_EQ(r->settings.environment, "DEV");
    EXPECT_EQ(r->settings.loggingEndpoints.at("p"), "https://l:8443/?apikey=x");
    EXPECT_EQ(r->settings.ads.rewardedAdUnitId, "u");
    EXPECT_EQ(r->settings.links.communityWebPage, "d");
    // The whole list is compared, so number and order count too. The top-level key comes first
    // although "ads" stands earlier in the text, and the nested key is named by its dotted path.
    EXPECT_EQ(r->warnings, (std::vector<std::string>{"unknown setting \"colour\" ignored",
                                                     "unknown setting \"ads.banner\" ignored"}));
    auto empty = engine::parseBuildSettings("{}");
    ASSERT_TRUE(empty);
    // An empty object is a valid file; keys it lacks keep their defaults.
    EXPECT_EQ(empty->settings.environment, "RELEASED");
}

TEST(BuildSettings, UnusableFilesAreRefusedWithTheReason) {
    // The cases go from the outside in: text that does not parse, a wrong top-level type, a wrong
    // member type, a value outside the allowed pair, and a fault one level down that is named by
    // its full path.
    const std::pair<const char*, const char*> cases[] = {
        {"[", "not well-formed JSON"},
        {"[1]", "must be a JSON object"},
        {R"({"packageId": 3})", "\"packageId\" must be a text"},
        {R"({"environment": "PROD"})", "\"environment\" must be \"RELEASED\" or \"DEV\""},
        {R"({"loggingEndpoints": []})", "\"loggingEndpoints\" must be an object"},
        {R"({"links": {"storeAppPage": false}})", "\"links.storeAppPage\" must be a text"},
    };
    for (auto& [text, expected] : cases) {
        auto r = engine::parseBuildSettings(text);
        EXPECT_FALSE(r) << text;
        EXPECT_NE(r.error().find(expected), std::string::npos) << r.error();
    }
}

// The real binary: exit status and the one-line error.
ProcessResult runBinary(const std::string& args) { return runCommand(std::string(RUBOUT_BINARY) + " " + args); }

TEST(RuboutBinary, BadCommandLinesAndSettingsExitWithStatusTwoAndOneLine) {
    TempDir dir;
    std::string broken = dir.write("broken.json", "{ nope");
    const std::pair<std::string, std::string> cases[] = {
        {"--bogus", "unknown option \"--bogus\""},
        {"--headless --settings " + dir.str() + "/absent.json", "cannot read settings file"},
        {"--headless --settings " + broken, "not well-formed JSON"},
    };
    for (auto& [args, expected] : cases) {
        ProcessResult r = runBinary(args + " --data-dir " + dir.str() + "/data");
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.output.find(expected), std::string::npos) << r.output;
        // One newline in all means one finished line, with no log output before or after it.
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    }
}

TEST(RuboutBinary, HeadlessRunStopsAfterItsGameTimeAndKeepsTheLogInItsFile) {
    TempDir dir;
    // Nine seconds at a fixed step of 0.05 make 180 steps of game time.
    ProcessResult r = runBinary("--headless --run-seconds 9 --fixed-dt 0.05 --data-dir " + dir.str() + "/data --log " +
                                dir.str() + "/game.log");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "prefs.sqlite3"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "device-id"));
    EXPECT_GT(std::filesystem::file_size(dir.path() / "game.log"), 0u);
    ProcessResult v = runBinary("--version");
    EXPECT_EQ(v.status, 0);
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix and leaves the rest of the text open.
    EXPECT_EQ(v.output.rfind("rubout ", 0), 0u);
}

TEST(RuboutBinary, FilesNamedOnTheCommandLineAreRefusedWhenUnsafeWithOneLineAndStatusTwo) {
    TempDir dir;
    const std::string fifo = dir.str() + "/fifo";
    // Nothing opens the other end of this pipe, so an ordinary blocking open of it would wait
    // without end.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The value alone has 1 << 20 = 1048576 bytes; the 17 around it bring the file to 1048593,
    // just over the limit. The JSON is well formed, so size is the only ground for refusal.
    const std::string big = dir.write("big.json", "{\"packageId\": \"" + std::string(1 << 20, 'p') + "\"}");
    const std::string notes = dir.write("notes.txt", "my notes, not a picture");
    const std::pair<std::string, std::string> cases[] = {
        {"--headless --settings /dev/zero", "not a regular file"},
        {"--headless --settings " + fifo, "not a regular file"},
        {"--headless --settings " + dir.str(), "not a regular file"},
        {"--headless --settings " + big, "larger than 1048576 bytes"},
        {"--headless --log " + fifo, "is a pipe that nothing reads"},
        {"--screenshot " + notes, "exists and is not a PNG"},
        {"--screenshot " + dir.str(), "exists and is not a PNG"},
        {"--autoplay 1 --shots " + notes, "is not a folder"},
    };
    for (auto& [args, expected] : cases) {
        // A refusal comes before any window or game time; a hang would show as the test's time-out.
        ProcessResult r = runBinary(args + " --run-seconds 0 --data-dir " + dir.str() + "/data");
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.output.find(expected), std::string::npos) << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    }
    // The notes were named both as a screenshot and as a shots folder; reading them back shows
    // that neither refusal came after a write.
    std::ifstream kept(notes);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "my notes, not a picture");
}

TEST(RuboutBinary, TheStoresMessagesAtTheStartGoToTheLogFile) {
    TempDir dir;
    // A SQLite database begins with a fixed header, so 4096 bytes of z cannot be opened as one.
    // The game must still run and exit with 0.
    dir.write("data/prefs.sqlite3", std::string(4096, 'z'));
    ProcessResult r =
        runBinary("--headless --run-seconds 0 --data-dir " + dir.str() + "/data --log " + dir.str() + "/game.log");
    EXPECT_EQ(r.status, 0) << r.output;
    // Absent from the output and present in the log: both halves are needed to show that the
    // message was redirected, not lost or printed twice.
    EXPECT_EQ(r.output.find("preference store"), std::string::npos) << r.output;
    std::ifstream log(dir.path() / "game.log");
    const std::string text(std::istreambuf_iterator<char>(log), {});
    EXPECT_NE(text.find("preference store " + dir.str() + "/data/prefs.sqlite3 cannot be used"), std::string::npos)
        << text;
}

}  // namespace
