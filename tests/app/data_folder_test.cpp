#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/prefs/preference_store.h"
#include "support/temp_dir.h"

namespace {

struct FolderRun {
    int status = -1;
    long peakKb = 0;  // the largest resident set the run reached
};

// The real game binary in a process of its own, its output dropped.
FolderRun runFolderGame(const std::vector<std::string>& args) {
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv{const_cast<char*>(RUBOUT_BINARY)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
        execv(RUBOUT_BINARY, argv.data());
        _exit(127);
    }
    FolderRun run;
    int status = 0;
    rusage usage{};
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.peakKb = usage.ru_maxrss;
    }
    return run;
}

void storeRawValue(const std::string& dataDir, const std::string& key, const std::string& sqlValue) {
    engine::PreferenceStore::open(dataDir);  // the file with its table
    sqlite3* db = nullptr;
    sqlite3_open((dataDir + "/" + engine::PreferenceStore::kFileName).c_str(), &db);
    const std::string sql = "INSERT OR REPLACE INTO prefs VALUES('" + key + "', " + sqlValue + ")";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close_v2(db);
}

std::vector<std::string> shortFolderRun(const TempDir& dir) {
    return {"--headless", "--offline", "--run-seconds", "0.5", "--data-dir", dir.str(), "--log", dir.str() + "/log"};
}

TEST(DataFolder, AFiftyMegabyteStoredConfigurationCostsItsSizeOnceAndNothingAtLaterStarts) {
    TempDir fresh;
    const FolderRun floor = runFolderGame(shortFolderRun(fresh));
    ASSERT_EQ(floor.status, 0);

    TempDir big;
    // A JSON text that would take gigabytes as a parsed tree: 16 million empty arrays.
    storeRawValue(big.str(), "sc_remote_config",
                  R"('{"code":"0","msg":"","data":{"x":[' || replace(hex(zeroblob(8000000)), '00', '[],') || '[]]}}')");
    const FolderRun first = runFolderGame(shortFolderRun(big));
    const FolderRun second = runFolderGame(shortFolderRun(big));
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(second.status, 0);
    // Set aside once, by SQLite alone; then never read again.
    EXPECT_LT(first.peakKb, floor.peakKb + 400 * 1024) << "floor " << floor.peakKb << " KB";
    EXPECT_LT(second.peakKb, floor.peakKb + 20 * 1024) << "floor " << floor.peakKb << " KB";
}

}  // namespace
