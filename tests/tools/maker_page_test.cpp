/*
 * Checks the tools behind the maker's page without starting a server: form checking, saving the
 * configuration file, the page token, the figures made from received requests, and the page's
 * answers. The form tests change a copy of one accepted form, so a reported problem can only come
 * from the change. The figures test passes handmade request rows through readRecords and then
 * summarize, checking both steps. Tests that touch files do so in a TempDir of their own.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include "admin_token.h"
#include "config_form.h"
#include "console_log.h"
#include "engine/platform/build_settings.h"
#include "maker_page.h"
#include "net/remote_config_data.h"
#include "record_kinds.h"
#include "request_store.h"
#include "support/temp_dir.h"

namespace maker_page_test {

using Json = nlohmann::json;
using namespace backend;

const std::string kBase = "http://127.0.0.1:18480";

// Builds a form that passes all the checks, in the flat shape checkConfigForm takes: code and msg
// stand beside the game's fields, while the file on disk keeps the latter under "data". A new
// field has to be added here too, or the tests below would report it as missing.
Json validForm() {
    return {{"code", "200"},
            {"msg", "success"},
            {"Ads_IndexShowAds", 3},
            {"Ads_LevelStartAds", 2},
            {"Ads_TimeAutoShow", 60},
            {"Push_Adr_isOpenShow", true},
            {"Push_Adr_linkGame", "https://play.google.com/store/apps/details?id=com.example.pond"},
            {"Push_Adr_linkIcon", "{{base}}/promo/icon.png"},
            {"Push_Adr_nameGame", "Doodle Pond"},
            {"Push_Ios_isOpenShow", false},
            {"Push_Ios_linkGame", ""},
            {"Push_Ios_linkIcon", ""},
            {"Push_Ios_nameGame", ""},
            {"Push_indexShow", 6},
            {"Push_levelStartShow", 4},
            {"Rate_indexShow", 5},
            {"Rate_levelStartShow", 3},
            {"Version_Adr", 1.0},
            {"Version_Ios", 1.5}};
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Checks the unchanged form first, since a fault in it would add an error to the cases that
// follow. Each case then replaces one field of a fresh copy and expects either no errors or
// exactly one, filed under that field's name.
TEST(ConfigForm, EachFieldIsCheckedForItsTypeRangeAndLinks) {
    const OpenLinkPolicy policy = OpenLinkPolicy::fromSettings(engine::BuildSettings{});
    ASSERT_TRUE(checkConfigForm(validForm(), policy, kBase).empty());
    struct Case {
        std::string field;
        Json value;
        std::string problem;  // empty: accepted
    };
    // The whole numbers sit on both sides of the limits: 0 and 2147483647 are accepted, 2147483648
    // is one too many and -1 is already negative. 1e39 is a valid double but beyond the largest
    // 32-bit float, about 3.4e38. The market scheme passes for a game link but not for an icon.
    const std::vector<Case> cases{
        {"Rate_levelStartShow", 0, ""},
        {"Rate_levelStartShow", 2147483647, ""},
        {"Rate_levelStartShow", 2147483648LL, "over 2147483647"},
        {"Rate_levelStartShow", -1, "negative"},
        {"Push_indexShow", -2147483648LL, "negative"},
        {"Ads_TimeAutoShow", 1.5, "whole number"},
        {"Rate_indexShow", "3", "whole number"},
        {"Rate_indexShow", true, "whole number"},
        {"Rate_indexShow", nullptr, "whole number"},
        {"Push_Adr_isOpenShow", 1, "true or false"},
        {"Push_Ios_isOpenShow", "false", "true or false"},
        {"Version_Adr", -2.5, ""},
        {"Version_Adr", 1e39, "32-bit floating-point range"},
        {"Version_Ios", "1.0", "must be a number"},
        {"code", 200, "must be a text"},
        {"msg", "two\nlines", "control character"},
        {"Push_Adr_nameGame", std::string(1001, 'x'), "longer than"},
        {"Push_Adr_linkGame", "", ""},
        {"Push_Adr_linkGame", "market://details?id=com.example.pond", ""},
        {"Push_Adr_linkGame", "{{base}}/store?id=x", ""},
        {"Push_Adr_linkGame", "javascript:alert(1)", "scheme \"javascript\""},
        {"Push_Ios_linkGame", "file:///etc/passwd", "scheme \"file\""},
        {"Push_Adr_linkGame", "intent://scan#Intent;end", "scheme \"intent\""},
        {"Push_Adr_linkGame", "https://example.com/a b", "spaces or control"},
        {"Push_Adr_linkGame", "example.com/game", "no scheme"},
        {"Push_Adr_linkIcon", "https://cdn.example.com/icon.png", ""},
        {"Push_Adr_linkIcon", "market://details?id=x", "http or https only"},
        {"Push_Ios_linkIcon", "data:image/png;base64,AAAA", "scheme \"data\""},
    };
    for (const Case& c : cases) {
        Json form = validForm();
        form[c.field] = c.value;
        const FormErrors errors = checkConfigForm(form, policy, kBase);
        if (c.problem.empty()) {
            EXPECT_TRUE(errors.empty()) << c.field << " = " << c.value.dump() << ": " << Json(errors).dump();
        } else {
            ASSERT_EQ(errors.size(), 1u) << c.field << " = " << c.value.dump() << ": " << Json(errors).dump();
            EXPECT_EQ(errors.begin()->first, c.field);
            EXPECT_NE(errors.begin()->second.find(c.problem), std::string::npos)
                << c.field << " = " << c.value.dump() << ": " << errors.begin()->second;
        }
    }
    Json incomplete = validForm();
    incomplete.erase("Rate_indexShow");
    // Differs from the erased name only in the case of one letter. Both sides must be reported:
    // the real field as missing and the lookalike as unknown.
    incomplete["Rate_indexshow"] = 5;
    const FormErrors errors = checkConfigForm(incomplete, policy, kBase);
    EXPECT_EQ(errors.at("Rate_indexShow"), "is missing");
    EXPECT_EQ(errors.at("Rate_indexshow"), "is not a field of the configuration");
    EXPECT_FALSE(checkConfigForm(Json::array(), policy, kBase).empty());
}

// Ties kConfigFields to RemoteConfigData in both directions, then saves a form through ConfigFile
// and reads it back both as the game does and as a form. A field added, dropped or renamed on just
// one side fails the comparison of names.
TEST(ConfigForm, HasTheGamesFieldsInItsOrderAndASavedFileReadsBackInTheGame) {
    const Json defaults = Json::parse(RemoteConfigData{}.toJson());
    std::vector<std::string> gameOrder{"code", "msg"};
    for (const auto& [name, value] : defaults["data"].items()) gameOrder.push_back(name);
    std::vector<std::string> formOrder;
    for (const ConfigField& field : kConfigFields) formOrder.emplace_back(field.name);
    // items() of nlohmann's object is sorted, so compare as sets and the order separately.
    std::vector<std::string> sortedGame = gameOrder, sortedForm = formOrder;
    std::sort(sortedGame.begin(), sortedGame.end());
    std::sort(sortedForm.begin(), sortedForm.end());
    EXPECT_EQ(sortedForm, sortedGame);
    const std::string written = RemoteConfigData{}.toJson();
    std::size_t last = 0;
    for (const ConfigField& field : kConfigFields) {
        // Looks in the serialized text, which still has the order the game writes. The quotes keep
        // a name from matching inside a longer one. The object's opening brace comes before the
        // first key, so even that one lies beyond the starting 0.
        const std::size_t at = written.find("\"" + std::string(field.name) + "\"");
        ASSERT_NE(at, std::string::npos) << field.name;
        EXPECT_GT(at, last) << field.name << " is out of the game's order";
        last = at;
    }

    TempDir dir;
    const std::string path =
        dir.write("remote_config.json", R"({"code":"1","msg":"","data":{"Rate_indexShow":9},"note":"kept"})");
    ::chmod(path.c_str(), 0640);
    ConfigFile file(path);
    Json form = validForm();
    form["Rate_levelStartShow"] = 7;
    form["Push_Adr_nameGame"] = "Pond \"2\"";
    ASSERT_TRUE(file.save(form));
    const Json saved = Json::parse(readText(path));
    EXPECT_EQ(saved["note"], "kept");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions, which were set to 0640 before
    // the save and must survive it.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // Nothing of the write is left beside it.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1);

    const auto read = readRemoteConfigData(readText(path));
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->data.Rate_levelStartShow, 7);
    EXPECT_EQ(read->data.Rate_indexShow, 5);
    EXPECT_EQ(read->data.Push_Adr_nameGame, "Pond \"2\"");
    EXPECT_FLOAT_EQ(read->data.Version_Ios, 1.5f);
    EXPECT_TRUE(read->data.Push_Adr_isOpenShow);

    const auto values = file.formValues();
    ASSERT_TRUE(values) << values.error();
    // The form comes back equal and flat, code and msg included, and the file's own note is not
    // offered as a field.
    EXPECT_EQ(values.value(), form);
}

// Follows one token file through its life: made on the first call, read unchanged on the second,
// refused once its permissions are loosened. The order matters, because the chmod near the end
// spoils the file for further loading.
TEST(AdminToken, IsMadeOnceOwnerOnlyAndComparedWhole) {
    TempDir dir;
    const std::string path = dir.str() + "/admin-token";
    const auto made = loadOrMakeAdminToken(path);
    ASSERT_TRUE(made) << made.error();
    // 24 random bytes at two hex digits each give 48 characters; the line end in the file is not
    // part of the token.
    EXPECT_EQ(made.value().size(), 48u);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const auto again = loadOrMakeAdminToken(path);
    ASSERT_TRUE(again);
    EXPECT_EQ(again.value(), made.value());
    EXPECT_NE(loadOrMakeAdminToken(dir.str() + "/other-token").value(), made.value());

    const std::string token = made.value();
    struct Case {
        std::string given;
        bool accepted;
    };
    // The wrong tokens include near misses: one character short, one too many, or a changed last
    // character. That character becomes b when it is a, and a otherwise, so the altered string can
    // never equal the token.
    const std::vector<Case> cases{
        {token, true},
        {"", false},
        {token.substr(0, 47), false},
        {token + "0", false},
        {token.substr(0, 47) + (token.back() == 'a' ? "b" : "a"), false},
        {std::string(48, '0'), false},
    };
    for (const Case& c : cases) EXPECT_EQ(isAdminToken(c.given, token), c.accepted) << c.given;
    // Two empty strings are equal, yet an empty token must not let in a request that gives none.
    EXPECT_FALSE(isAdminToken("", ""));

    // A token file others can read, or one that holds no token, is refused, not used.
    ::chmod(path.c_str(), 0644);
    // The content is still the good token made above, so only the permissions can be the reason
    // for refusal.
    const auto shared = loadOrMakeAdminToken(path);
    ASSERT_FALSE(shared);
    EXPECT_NE(shared.error().find("chmod 600"), std::string::npos) << shared.error();
    const std::string garbage = dir.write("garbage-token", "hello\n");
    ::chmod(garbage.c_str(), 0600);
    EXPECT_FALSE(loadOrMakeAdminToken(garbage));
}

RequestRow row(const std::string& method, const std::string& path, const std::string& body, int status = 200) {
    RequestRow r;
    r.method = method;
    r.path = path;
    r.body = body;
    r.status = status;
    return r;
}

// Writes the JSON by hand and escapes nothing, so status must be plain text without quotes or
// backslashes.
std::string levelRecord(int level, const std::string& status, int duration) {
    return R"({"clientTime":1,"level":)" + std::to_string(level) + R"(,"difficulty":"easy","duration":)" +
           std::to_string(duration) + R"(,"status":")" + status + R"(","where":"storymode","country":"EN"})";
}

// The rows stand in order of arrival, which matters: level and ad records name no player and are
// credited to the one an earlier accepted row named. A pass carries the level it opens, so a pass
// at level 2 completes level 1, while a fail counts for its own level.
TEST(MakerFigures, PerLevelTableAndPlacementsFromRecords) {
    const std::vector<RequestRow> rows{
        row("POST", "/api/user.jsp", R"({"player_id":"player-a"})"),
        row("GET", "/api/remote_config.jsp?player_id=player-a&environment=DEV", ""),
        row("POST", "/?apikey=<redacted>", levelRecord(1, "fail", 5)),
        row("POST", "/?apikey=<redacted>", levelRecord(1, "fail", 9)),
        row("POST", "/?apikey=<redacted>", levelRecord(2, "pass", 12)),
        row("POST", "/?apikey=<redacted>", R"({"type":"Interstitial","adWhere":"inter_endgame","level":2})"),
        row("POST", "/api/user.jsp", R"({"player_id":"player-b"})"),
        row("POST", "/?apikey=<redacted>", levelRecord(2, "pass", 20)),
        row("POST", "/?apikey=<redacted>", R"({"type":"RewardedVideo","adWhere":"rewardads_giftbox","level":2})"),
        row("POST", "/?apikey=<redacted>", levelRecord(3, "pass", 31)),
        // Refused ones never reached the figures.
        row("POST", "/?apikey=wrong", levelRecord(1, "fail", 99), 403),
        row("POST", "/api/user.jsp", R"({"player_id":"intruder"})", 401),
        row("POST", "/?apikey=<redacted>", R"({"flowType":"source","itemType":"coin","level":3})"),
        row("POST", "/?apikey=<redacted>", "not json"),
    };
    const std::vector<ReadRecord> records = readRecords(rows);
    ASSERT_EQ(records.size(), rows.size());
    // The kind does not depend on the status: the level record answered with 403 is still a level.
    // Text that is not JSON becomes other.
    const std::vector<std::string> kinds{"user notice", "configuration query", "level",     "level",          "level",
                                         "ad",          "user notice",         "level",     "rewarded video", "level",
                                         "level",       "user notice",         "analytics", "other"};
    for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(nameOf(records[i].kind), kinds[i]) << i;
    EXPECT_EQ(records[2].player, "player-a");
    EXPECT_EQ(records[9].player, "player-b");
    EXPECT_EQ(records[12].player, "player-b");  // the refused notice named nobody

    const Summary summary = summarize(records);
    struct Expected {
        int level, plays, fails, passes;
        std::optional<double> median;
        int stopped;
    };
    // Level 1 has two fails plus the passes of 12 and 20 seconds, making 4 plays and a median of
    // (12 + 20) / 2 = 16. Level 2 has the one pass of 31. player-a got no further than level 2 and
    // player-b than level 3, so each level counts one stopped player. Level 3 has no passes, so
    // its median is absent, not zero.
    const std::vector<Expected> expected{
        {1, 4, 2, 2, 16.0, 0},
        {2, 1, 0, 1, 31.0, 1},
        {3, 0, 0, 0, std::nullopt, 1},
    };
    ASSERT_EQ(summary.levels.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const LevelFigures& got = summary.levels[i];
        EXPECT_EQ(got.level, expected[i].level);
        EXPECT_EQ(got.plays, expected[i].plays) << got.level;
        EXPECT_EQ(got.fails, expected[i].fails) << got.level;
        EXPECT_EQ(got.passes, expected[i].passes) << got.level;
        EXPECT_EQ(got.medianPassSeconds, expected[i].median) << got.level;
        EXPECT_EQ(got.playersStoppedHere, expected[i].stopped) << got.level;
    }
    EXPECT_EQ(summary.players, 2);
    ASSERT_EQ(summary.placements.size(), 2u);
    EXPECT_EQ(summary.placements[0].kind, "ad");
    EXPECT_EQ(summary.placements[0].placement, "inter_endgame");
    EXPECT_EQ(summary.placements[0].levels, std::vector<int>{2});
    EXPECT_EQ(summary.placements[1].kind, "rewarded video");
    EXPECT_EQ(summary.placements[1].records, 1);
}

// The page keeps answering with what it could read, and the console says why it read nothing.
TEST(MakerPage, ReceivedRequestsThatCannotBeReadAreNamedOnTheConsole) {
    TempDir dir;
    const std::string db = dir.str() + "/requests.sqlite3";
    engine::Result<std::unique_ptr<RequestStore>> store = RequestStore::open(db, RequestStore::Access::ReadWrite);
    ASSERT_TRUE(store) << store.error();
    // Another program takes the table away under the running backend.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
    // A second connection drops the table while the store keeps its own open, so the failure
    // arises when the page queries and not in open.
    const int dropped = sqlite3_exec(other, "DROP TABLE requests", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_EQ(dropped, SQLITE_OK);

    ConsoleLog log;
    ConfigFile config(dir.str() + "/remote_config.json");
    const MakerPage page({"/", "token", OpenLinkPolicy::fromSettings(engine::BuildSettings{})}, *store.value(), config,
                         log);
    for (const char* route : {"/maker/api/requests", "/maker/api/summary"}) {
        SCOPED_TRACE(route);
        Incoming request;
        request.method = "GET";
        request.path = route;
        request.params.emplace("token", "token");
        // The capture wraps a single answer, so text printed for one route cannot satisfy the
        // check for the other.
        testing::internal::CaptureStderr();
        const Answer answer = page.answer(request);
        const std::string console = testing::internal::GetCapturedStderr();
        EXPECT_EQ(answer.status, 200) << answer.body;
        EXPECT_NE(console.find("the maker's page cannot read the received requests: no such table: requests"),
                  std::string::npos)
            << console;
    }
}

}  // namespace maker_page_test
