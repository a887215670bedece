// The maker's page in a real browser: a headless game plays against the
// backend, the page shows what it sent, and the form paces the next run.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/process_run.h"
#include "support/temp_dir.h"
#include "tools/backend_page/chromium_pipe.h"
#include "tools/backend_process.h"

namespace {

using Json = nlohmann::json;
using namespace std::chrono_literals;

// A file that cannot be opened gives an empty string, not an error.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::trunc) << text; }

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again: "a" to "aa" turns "aba" into "aabaa". The searched text must not be empty,
// or the loop would not end.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// How many levels the bot had solved when the rating prompt came, or -1.
int levelsBeforeRatingPrompt(const std::string& log) {
    // Counting stops at the first popup line. A popup ahead of every solved level gives 0, which
    // is why a log without one gives -1.
    int solved = 0;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("autoplay: rating popup") != std::string::npos) return solved;
        if (std::regex_search(line, std::regex(R"(autoplay: level \d+ \(\w+\) solved)"))) ++solved;
    }
    return -1;
}

// SetUp goes in a fixed order, as each step needs the one before: the configuration file, the
// backend reading it, the port it chose, the page address it printed, and last the game settings
// that point at it.
class MakerPageInBrowser : public ::testing::Test {
protected:
    void SetUp() override {
        browserPath = ChromiumPage::findBrowser();
        // Skipping here also keeps the test body from running, which uses browserPath without a
        // check.
        if (!browserPath) {
            GTEST_SKIP() << "chromium is not installed (scripts/install-deps installs it): the maker's page is not "
                            "tried in a browser";
        }
        // The form writes to this file, so the backend gets a copy in the temporary folder. The
        // pacing is set here because the prompt counts in the test rest on it.
        Json config = Json::parse(readText(std::string(RUBOUT_SOURCE_DIR) + "/tools/backend/remote_config.json"));
        config["data"]["Rate_levelStartShow"] = 1;
        config["data"]["Rate_indexShow"] = 9;
        configPath = dir.str() + "/remote_config.json";
        writeText(configPath, config.dump(2));
        const std::string portFile = dir.str() + "/port";
        // Port 0 lets the system pick a free port, so the address is known only once the port file
        // is there.
        backend = std::make_unique<BackendProcess>(
            std::vector<std::string>{"serve", "--port", "0", "--port-file", portFile, "--db",
                                     dir.str() + "/requests.sqlite3", "--config", configPath, "--icon",
                                     std::string(RUBOUT_SOURCE_DIR) + "/tools/backend/promo_icon.png"},
            dir.str() + "/backend");
        const auto port = backend->waitForPort(portFile);
        ASSERT_TRUE(port) << backend->err();
        base = "http://127.0.0.1:" + std::to_string(*port);
        std::smatch found;
        // The match points into this string, so it needs a named copy that lives as long as found.
        const std::string out = backend->out();
        ASSERT_TRUE(std::regex_search(out, found, std::regex(R"(page: (\S+)\n)"))) << out;
        pageUrl = found[1];
        // The game on a copy of the shipped settings pointed at this backend, as make run does.
        settingsPath = dir.str() + "/settings.json";
        // The replacement works by exact text: settings that held another address would stay as
        // they are, and the game would not reach this backend.
        writeText(settingsPath, replaced(readText(std::string(RUBOUT_SOURCE_DIR) + "/config/settings.json"),
                                         "http://127.0.0.1:18480", base));
    }

    // A fresh player plays three levels; the game's log.
    std::string playThreeLevels(const std::string& name) {
        // The name picks the data folder as well as the log, so a new name means a player without
        // progress. A stuck game is ended after 60 seconds with a failing status, and the log is
        // still returned.
        const std::string log = dir.str() + "/" + name + ".log";
        const ProcessResult run =
            runCommand("timeout 60 " + std::string(RUBOUT_BINARY) + " --headless --autoplay 3 --data-dir " + dir.str() +
                       "/" + name + " --settings " + settingsPath + " --log " + log);
        EXPECT_EQ(run.status, 0) << run.output << readText(log);
        return readText(log);
    }

    // Declared first and so destroyed last: the backend has stopped before its folder is removed.
    TempDir dir;
    std::optional<std::string> browserPath;
    std::string configPath, settingsPath, base, pageUrl;
    std::unique_ptr<BackendProcess> backend;
};

TEST_F(MakerPageInBrowser, ShowsAPlayTestAndItsFormPacesTheNextRun) {
    const std::string firstRun = playThreeLevels("player-1");
    EXPECT_EQ(levelsBeforeRatingPrompt(firstRun), 1) << firstRun;

    ChromiumPage page(*browserPath, dir.str() + "/profile", dir.str() + "/chromium.log");
    ASSERT_EQ(page.failure(), "") << readText(dir.str() + "/chromium.log");
    // Fixes the viewport and the pixel scale, so the screenshots do not depend on the machine's
    // display.
    ASSERT_TRUE(page.call("Emulation.setDeviceMetricsOverride",
                          {{"width", 1400}, {"height", 1000}, {"deviceScaleFactor", 1}, {"mobile", false}}))
        << page.failure();
    ASSERT_TRUE(page.navigate(pageUrl)) << page.failure();
    // An unfinished expression that stops inside the attribute's value; each use adds the kind and
    // closes the quote, the bracket and the call.
    const std::string rows = "document.querySelectorAll('#requests tbody tr[data-kind=\"";
    EXPECT_TRUE(page.waitUntil(rows + "user notice\"]').length === 1 && " + rows + "level\"]').length >= 3", 10s))
        << page.failure();
    EXPECT_TRUE(page.waitUntil("document.querySelectorAll('#levels tbody tr').length >= 3", 5s)) << page.failure();
    EXPECT_TRUE(page.waitUntil("document.getElementById('field-Rate_levelStartShow')?.value === '1'", 5s))
        << page.failure();
    // Gives an array of rows, each an array of cell texts, so [0][3] is the fourth cell of the
    // first row.
    const auto levels = page.evaluate(
        "[...document.querySelectorAll('#levels tbody tr')].map(r => [...r.cells].map(c => c.textContent))");
    ASSERT_TRUE(levels) << page.failure();
    ASSERT_GE(levels->size(), 3u) << levels->dump();
    // Level n is expected in row n - 1, so this also checks the order of the rows. Cells are text,
    // hence the comparison with strings.
    for (int level = 1; level <= 3; ++level) {
        EXPECT_EQ((*levels)[level - 1][0], std::to_string(level)) << levels->dump();
        EXPECT_EQ((*levels)[level - 1][3], "1") << "one pass of level " << level << ": " << levels->dump();
    }
    const std::string shots = RUBOUT_PAGE_SHOTS;
    EXPECT_TRUE(page.screenshot(shots + "/maker-page.png")) << page.failure();

    // An unsafe link is refused in the form and nothing is written.
    const std::string before = readText(configPath);
    // Setting a field's value from a script fires no event, so the input event is sent by hand for
    // the page to notice the change.
    const std::string setField =
        "(name, value) => { const i = document.getElementById('field-' + name); i.value = value; "
        "i.dispatchEvent(new Event('input')); }";
    // A good value goes in together with the refused link, so the unchanged file below shows that
    // a refusal holds back the whole form.
    ASSERT_TRUE(page.evaluate("(" + setField + ")('Rate_levelStartShow', '2'), (" + setField +
                              ")('Push_Adr_linkGame', 'javascript:alert(1)'), document.getElementById('save').click(), "
                              "true"))
        << page.failure();
    // The refusal has to be seen before the file is compared; otherwise the comparison could pass
    // merely because the save was not handled yet.
    EXPECT_TRUE(page.waitUntil("document.getElementById('config-status').className === 'failed'", 5s))
        << page.failure();
    EXPECT_TRUE(page.waitUntil("document.getElementById('field-Push_Adr_linkGame').classList.contains('invalid')", 2s));
    EXPECT_EQ(readText(configPath), before);
    EXPECT_TRUE(page.screenshot(shots + "/maker-page-refused-link.png")) << page.failure();

    // Only the link is set again. The 2 typed before the refusal is still in its field and is
    // saved now.
    ASSERT_TRUE(
        page.evaluate("(" + setField +
                      ")('Push_Adr_linkGame', 'https://play.google.com/store/apps/details?id=com.example.pond'), "
                      "document.getElementById('save').click(), true"))
        << page.failure();
    EXPECT_TRUE(page.waitUntil("document.getElementById('config-status').className === 'saved'", 5s)) << page.failure();
    // The form holds text, but the file must get a number: the string "2" would not be equal here.
    EXPECT_EQ(Json::parse(readText(configPath))["data"]["Rate_levelStartShow"], 2);

    // The next run gets the new pacing: its prompt comes a level later.
    const std::string secondRun = playThreeLevels("player-2");
    // Checks that the new value reached the game, apart from whether the game then acted on it.
    EXPECT_NE(secondRun.find(R"("Rate_levelStartShow": 2)"), std::string::npos);
    EXPECT_EQ(levelsBeforeRatingPrompt(secondRun), 2) << secondRun;
    // One notice from each of the two runs. The page was not loaded again, so it has to pick up
    // the second by itself.
    EXPECT_TRUE(page.waitUntil(rows + "user notice\"]').length === 2", 5s)) << page.failure();

    // A wrong token shows nothing of it.
    std::string wrong = pageUrl.substr(0, pageUrl.find("token=") + 6) + std::string(48, 'a');
    // The address is kept up to and including the six characters of "token=", and 48 letters take
    // the token's place.
    ASSERT_TRUE(page.navigate(wrong)) << page.failure();
    const auto shown = page.evaluate("document.body.innerText");
    ASSERT_TRUE(shown) << page.failure();
    EXPECT_EQ(shown->get<std::string>().find("Rate_"), std::string::npos) << shown->dump();
    EXPECT_EQ(shown->get<std::string>().find("user notice"), std::string::npos) << shown->dump();
    // A failed script gives an empty optional, which is not equal to 0, so it fails the check too.
    EXPECT_EQ(page.evaluate("document.querySelectorAll('table').length"), Json(0));
    // The data address must refuse the token as well, not just the page. The fetch promise is
    // awaited, so a plain number comes back.
    const auto status =
        page.evaluate("fetch('/maker/api/requests?token=" + std::string(48, 'a') + "').then(r => r.status)");
    EXPECT_EQ(status, Json(401)) << page.failure();
}

}  // namespace
