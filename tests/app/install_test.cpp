/*
 * Checks that the game finds its settings and levels relative to where its binary lies. One test
 * installs the build into a temporary prefix with CMake and runs the installed binary; the other
 * copies the binary alone to a bare folder and expects it to fail. Both run the game as a child
 * process without --settings, so the lookup itself is what is tested.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/process_run.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, which then fails the caller's search for a
// log line.
std::string textOf(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The build folder is where the tested binary was built.
fs::path buildDir() { return fs::path(RUBOUT_BINARY).parent_path(); }

TEST(Install, TheInstalledGameFindsItsDataInItsShareFolder) {
    TempDir dir;
    const fs::path prefix = dir.path() / "prefix";
    ProcessResult installed = runCommand("cmake --install " + buildDir().string() + " --prefix " + prefix.string());
    ASSERT_EQ(installed.status, 0) << installed.output;
    ASSERT_TRUE(fs::is_regular_file(prefix / "bin" / "rubout"));
    ASSERT_TRUE(fs::is_regular_file(prefix / "share" / "rubout" / "config" / "settings.json"));
    ASSERT_TRUE(fs::is_directory(prefix / "share" / "rubout" / "data" / "levels"));

    const fs::path log = dir.path() / "game.log";
    ProcessResult run = runCommand((prefix / "bin" / "rubout").string() + " --headless --run-seconds 0 --data-dir " +
                                   (dir.path() / "data").string() + " --log " + log.string());
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string text = textOf(log);
    EXPECT_NE(text.find("level catalogue: "), std::string::npos) << text;
    // Finding the line is not enough, since an empty catalogue logs it too. The prefix is part of
    // the search, so a count such as 10 levels does not match by accident.
    EXPECT_EQ(text.find("level catalogue: 0 levels"), std::string::npos) << text;
}

TEST(Install, ABinaryAwayFromItsDataDoesNotFallBackOnTheSourceTree) {
    TempDir dir;
    // Keeps the bin/rubout shape of an installation, so the expected settings path is share/rubout
    // beside that bin folder, where nothing has been put.
    const fs::path lone = dir.path() / "bin" / "rubout";
    fs::create_directories(lone.parent_path());
    fs::copy_file(RUBOUT_BINARY, lone);
    ProcessResult run =
        runCommand(lone.string() + " --headless --run-seconds 0 --data-dir " + (dir.path() / "data").string());
    EXPECT_EQ(run.status, 2) << run.output;
    const std::string expected = (dir.path() / "share" / "rubout" / "config" / "settings.json").string();
    EXPECT_NE(run.output.find("cannot read settings file " + expected), std::string::npos) << run.output;
    // On the machine that built it the source tree does exist, so a fallback to it would go
    // unnoticed without this check.
    EXPECT_EQ(run.output.find(RUBOUT_SOURCE_DIR), std::string::npos) << run.output;
}

}  // namespace
