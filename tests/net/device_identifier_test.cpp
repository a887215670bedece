/*
 * Checks how a device identifier is made, stored and read back through the file "device-id" in a
 * given folder. A first call writes a random UUID and later calls return the stored one; content
 * that cannot be used is moved to "device-id.bad" and replaced. Calling loadOrCreateDeviceId again
 * on the same folder stands for a later start of the program.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "engine/platform/device_id.h"
#include "records_test_support.h"
#include "support/temp_dir.h"

namespace {

std::string readFile(const std::filesystem::path& path) {
    // Binary mode keeps line endings as they are on disk, so comparisons with "\n" are exact.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Random (version 4) UUID in lower-case hex with hyphens.
bool isRandomUuid(const std::string& id) {
    // The fixed 4 is the UUID version digit, and the first digit of the fourth group may only be
    // 8, 9, a or b, the variant bits of a random UUID.
    static const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    return std::regex_match(id, form);
}

}  // namespace

// The identifier is the player_id every server knows the device by, so it
// must come back unchanged at every start.
TEST(DeviceIdentifier, MadeOnceAndTheSameAtEveryLaterStart) {
    TempDir dir;
    const std::string first = engine::loadOrCreateDeviceId(dir.str());
    EXPECT_TRUE(isRandomUuid(first)) << first;
    EXPECT_EQ(readFile(dir.path() / "device-id"), first + "\n");
    EXPECT_EQ(engine::loadOrCreateDeviceId(dir.str()), first);
    EXPECT_EQ(engine::loadOrCreateDeviceId(dir.str()), first);

    // A second folder must give a different identifier, which rules out a constant.
    TempDir other;
    EXPECT_NE(engine::loadOrCreateDeviceId(other.str()), first);
}

TEST(DeviceIdentifier, FileWrittenByAnEarlierVersionIsTakenAsItIs) {
    // The upper-case form would fail isRandomUuid, yet it must come back unchanged: changing its
    // case would make the device look new to the servers.
    for (const std::string& kept :
         {std::string("6f1e0c2a-5b3d-4c8e-9a7f-2d4b6c8e0f1a"), std::string("6F1E0C2A-5B3D-4C8E-9A7F-2D4B6C8E0F1A")}) {
        SCOPED_TRACE(kept);
        TempDir dir;
        dir.write("device-id", kept + "\n");
        EXPECT_EQ(engine::loadOrCreateDeviceId(dir.str()), kept);
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "device-id.bad"));
    }
}

TEST(DeviceIdentifier, UnusableFileIsKeptAsideAndANewIdentifierStays) {
    for (const std::string& bad :
         {std::string(""), std::string("not an identifier\n"), std::string("6f1e0c2a-5b3d-4c8e-9a7f\n")}) {
        SCOPED_TRACE(bad);
        TempDir dir;
        dir.write("device-id", bad);
        // The capture has to exist before the call, or the line about the moved file would be
        // missed.
        LogCapture log;
        const std::string made = engine::loadOrCreateDeviceId(dir.str());
        EXPECT_TRUE(isRandomUuid(made)) << made;
        EXPECT_EQ(readFile(dir.path() / "device-id.bad"), bad);
        EXPECT_TRUE(log.anyLineContains("device-id.bad"));
        // The replacement must have been saved too, not just returned, so a second call finds it.
        EXPECT_EQ(engine::loadOrCreateDeviceId(dir.str()), made);
    }
}

TEST(DeviceIdentifier, FolderThatCannotHoldItStillGivesAnIdentifierAndSaysSo) {
    TempDir dir;
    // The parent folders do not exist either, so the identifier cannot be saved there.
    const std::string missing = (dir.path() / "no" / "such" / "folder").string();
    LogCapture log;
    EXPECT_TRUE(isRandomUuid(engine::loadOrCreateDeviceId(missing)));
    EXPECT_TRUE(log.anyLineContains("will change at the next start"));
}
