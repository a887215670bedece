#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "devtools/autoplay_test_backend.h"
#include "engine/prefs/preference_store.h"
#include "engine/runtime/runtime.h"
#include "game/level_catalogue.h"
#include "game/level_components.h"
#include "screens/gallery_screen.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

namespace {

using autoplay_test::readFile;

std::vector<std::string> shippedTitles() {
    HeadlessGame game;  // the catalogue reader logs through a running engine
    ComponentRegistry registry;
    registerGameComponents(registry);
    std::vector<std::string> titles;
    for (const LoadedLevel& l :
         withPlayableRules(loadLevelCatalogue(shippedDataDir() + "/levels", shippedDataDir(), registry)))
        titles.push_back(l.entry.titleTerm);
    return titles;
}

// Each match's first group, in order.
std::vector<std::string> allMatches(const std::string& text, const std::regex& pattern) {
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1]);
    return out;
}

#ifdef RUBOUT_BACKEND
// The whole shipped catalogue in one headless run of the game, against the local
// backend: every level solved once and in order, the counters and the pass records
// the server received matching, and every popup of the way answered.
TEST(Autoplay, PlaysTheWholeShippedCatalogueInOneHeadlessRun) {
    const std::vector<std::string> titles = shippedTitles();
    ASSERT_GE(titles.size(), 24u);
    const int n = static_cast<int>(titles.size());

    TempDir dir;
    autoplay_test::LocalBackend backend(RUBOUT_BACKEND, dir.str());
    ASSERT_GT(backend.port(), 0) << backend.log();
    const std::string settings = backend.writeSettings(dir.str() + "/settings.json");
    const std::string data = dir.str() + "/player";
    const std::string log = dir.str() + "/game.log";
    autoplay_test::Child game({RUBOUT_BINARY, "--headless", "--autoplay", std::to_string(n), "--data-dir", data,
                               "--settings", settings, "--log", log},
                              dir.str() + "/game");
    ASSERT_TRUE(game.started());
    std::optional<int> status = game.waitFor(std::chrono::seconds(90));
    ASSERT_TRUE(status) << "the game did not end";
    const std::string lines = readFile(log);
    ASSERT_EQ(*status, 0) << game.err() << lines.substr(lines.size() > 4000 ? lines.size() - 4000 : 0);

    // Solved once each, in catalogue order, through the real screen.
    std::vector<std::string> solved = allMatches(lines, std::regex(R"(autoplay: level \d+ \((\w+)\) solved)"));
    EXPECT_EQ(solved, titles);

    // The counters as the store keeps them.
    {
        HeadlessGame reader(1.0 / 60, data);
        EXPECT_EQ(reader.rt->prefs().getInt("CurrentLevel", -1), n + 1);
        EXPECT_EQ(reader.rt->prefs().getInt("CurrentLevelPlayed", -1), n);
    }

    // One pass record per solved level, naming the level that came next, all received.
    std::map<int, int> passes;
    for (const std::string& body : backend.bodies())
        if (body.find(R"("status":"pass")") != std::string::npos)
            for (const std::string& level : allMatches(body, std::regex(R"("level":(\d+))")))
                ++passes[std::stoi(level)];
    std::map<int, int> expected;
    for (int level = 2; level <= n + 1; ++level) expected[level] = 1;
    EXPECT_EQ(passes, expected);

    // With prompts from the fourth and fifth win: each popup answered once, the gifts at every fifth.
    std::vector<std::string> answers = allMatches(lines, std::regex(R"(autoplay: ([a-z -]+): )"));
    std::vector<std::string> expectedAnswers = {"rating popup", "thank-you panel", "more-games popup", "gift popup",
                                                "gallery"};
    // An offer every fifth win until each of the gallery's gifts has been reached.
    const int gifts = static_cast<int>(shippedGifts().size());
    for (int played = 10; played <= n && played / 5 <= gifts; played += 5)
        expectedAnswers.insert(expectedAnswers.end(), {"gift offer", "gift popup", "gallery"});
    EXPECT_EQ(answers, expectedAnswers);
    EXPECT_NE(lines.find("open-link: https://play.google.com/store/apps/details?id=com.example.other"),
              std::string::npos);
    // The fifth star without review info: the game's own store page, in the log only.
    EXPECT_NE(lines.find("open-link: https://play.google.com/store/apps/details?id=com.rubout.game"),
              std::string::npos);

    // Every gift reached is collected: the first for free, the others through their videos.
    {
        HeadlessGame reader(1.0 / 60, data);
        std::string collected;
        for (int gift = 0; gift < n / 5; ++gift) collected += "2 ";
        EXPECT_EQ(reader.rt->prefs().getString("dataGiftInfo", "").substr(0, collected.size()), collected);
    }
}
#endif

}  // namespace
