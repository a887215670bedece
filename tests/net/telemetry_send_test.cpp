/*
 * Checks the JSON that telemetry calls and the user notice put on the wire, read back from a
 * loopback server. A test starts a NetRun, adds the transport and runs a frame before it calls
 * LogManager, then pumps the run until the expected request has arrived. Telemetry records go to
 * the logging endpoint with the key in the address, while the user notice has its own path. Bodies
 * are compared as text where member order matters; the time of sending cannot be predicted and is
 * cut out or checked against a range.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/region_timezone.h"
#include "net/log_manager.h"
#include "net/net_manager.h"
#include "records_test_support.h"
#include "transport_test_fixture.h"

using namespace nettest;

namespace {

// The body with its clientTime member cut out, which no test can know.
std::string withoutClientTime(const std::string& body) {
    // For example {"clientTime":-12,"level":7} becomes {"level":7}. When the member is not first,
    // the returned text says so and includes the body, so the comparison fails with a useful
    // message.
    const std::string open = "{\"clientTime\":";
    if (body.rfind(open, 0) != 0) return "clientTime is not the first member: " + body;
    std::size_t end = open.size();
    // A sign is accepted, so a negative time does not break the cut.
    if (end < body.size() && body[end] == '-') ++end;
    while (end < body.size() && std::isdigit(static_cast<unsigned char>(body[end]))) ++end;
    // The extra one skips the comma after the number.
    return "{" + body.substr(end + 1);
}

}  // namespace

TEST(TelemetrySend, EachOperationPostsItsRecordToTheLoggingEndpoint) {
    struct Case {
        std::string name;
        // Kept as a function so that the record is made only once the run is ready.
        std::function<void()> call;
        std::string body;  // without clientTime
    };
    // The end that the records share, closing brace included; each case supplies what comes before
    // it.
    const std::string stamp = R"("country":"VN","version":"2.3.1","platform":"android"})";
    // Case handling differs by member. Difficulty, status and itemType are lower-cased, so
    // "GemPack" is sent as "gempack", while where, currency, flowType and the ad type keep their
    // letters. Values the calls do not take, such as sessionId and itemId, are sent as empty
    // texts, and a negative amount passes through.
    const std::vector<Case> cases = {
        {"failed attempt",
         [] { LogManager::LogLevel(7, LevelDifficulty::Easy, 12, PassLevelStatus::Fail, "storymode"); },
         R"({"level":7,"difficulty":"easy","duration":12,"status":"fail","where":"storymode",)" + stamp},
        {"other members lower-cased",
         [] { LogManager::LogLevel(8, LevelDifficulty::God, 0, PassLevelStatus::FailAfterPassed, "Daily"); },
         R"({"level":8,"difficulty":"god","duration":0,"status":"failafterpassed","where":"Daily",)" + stamp},
        {"rewarded video", [] { LogManager::LogAds(AdsType::RewardedVideo, "rewardads_giftbox", 8); },
         R"({"sessionId":"","type":"RewardedVideo","adId":"","adSource":"","adName":"","adWhere":"rewardads_giftbox","level":8,)" +
             stamp},
        {"end of level", [] { LogManager::LogAds(AdsType::Interstitial, "inter_endgame", 9); },
         R"({"sessionId":"","type":"Interstitial","adId":"","adSource":"","adName":"","adWhere":"inter_endgame","level":9,)" +
             stamp},
        {"resource", [] { LogManager::LogResource(FlowType::sink, "GemPack", "Coin", -5, 3); },
         R"({"flowType":"sink","itemType":"gempack","itemId":"","currency":"Coin","amount":-5,"level":3,)" + stamp},
    };
    loopback::Server server(plainAnswer);
    NetRun run(settingsFor(server));
    run.addTransport();
    run.frame();
    // Lets the notice and the query from the first frame finish before telemetry is counted.
    ASSERT_TRUE(run.settle());

    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        cases[i].call();
        // The server keeps earlier requests, so case i is done at i + 1 of them: the first waits
        // for 1, the fifth for 5. Waiting before the next call makes the last request the one of
        // this case.
        ASSERT_TRUE(run.runUntil([&] { return requestsTo(server, "/?").size() == i + 1; }));
        const auto r = requestsTo(server, "/?").back();
        EXPECT_EQ(withoutClientTime(r.body), cases[i].body);
        // The access key must not travel to the logging endpoint, which has its own key in the
        // address.
        EXPECT_FALSE(r.has("access-key"));
        EXPECT_EQ(r.target, std::string("/?apikey=") + kApiKey);
    }
}

TEST(TelemetrySend, UserNoticeNamesTheDeviceAndItsStandardTimeZone) {
    // Set before the run starts, because the notice is built during the run and takes the zone
    // then in force.
    TimeZoneGuard zone("Europe/Berlin");  // summer or winter, its standard time is CET
    loopback::Server server(plainAnswer);
    NetRun run(settingsFor(server));
    run.addTransport();
    run.frame();
    ASSERT_TRUE(run.settle());

    const auto notices = requestsTo(server, "/api/user.jsp");
    ASSERT_EQ(notices.size(), 1u);
    const std::string& body = notices[0].body;
    const auto json = nlohmann::json::parse(body);
    std::vector<std::string> members;
    for (auto it = json.begin(); it != json.end(); ++it) members.push_back(it.key());
    // nlohmann sorts keys; the order on the wire is checked on the text itself.
    const std::vector<std::string> order = {"clientTime", "request_id", "player_id", "player_name",
                                            "version",    "platform",   "country",   "timezone"};
    // Each name must be found no earlier than the one before it, which proves the order in the
    // text.
    std::size_t last = 0;
    for (const auto& name : order) {
        const std::size_t at = body.find("\"" + name + "\":");
        ASSERT_NE(at, std::string::npos) << name;
        EXPECT_GE(at, last) << name;
        last = at;
    }
    // With all eight names found above, an equal count means the record has no further members.
    EXPECT_EQ(members.size(), order.size());

    // The id is a time in digits with the device id appended; cutting the known length off the end
    // leaves the digits.
    const std::string requestId = json["request_id"];
    const std::string digits = requestId.substr(0, requestId.size() - std::string(kDeviceId).size());
    EXPECT_TRUE(requestId.ends_with(kDeviceId));
    // Fatal, since all_of is true for an empty text and stoll would throw on one.
    ASSERT_FALSE(digits.empty());
    EXPECT_TRUE(std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }));
    // Taken by the clientTime rule just before the record: within a second of its own clientTime.
    EXPECT_LE(std::llabs(std::stoll(digits) - json["clientTime"].get<long long>()), 1000);
    EXPECT_EQ(json["player_id"], kDeviceId);
    EXPECT_EQ(json["player_name"], kDeviceId);
    EXPECT_EQ(json["version"], "2.3.1");
    EXPECT_EQ(json["platform"], "android");
    EXPECT_EQ(json["country"], "VN");
    EXPECT_EQ(json["timezone"], "CET");
}

TEST(TelemetrySend, StandardTimeZoneNameFollowsTheZone) {
    struct Case {
        const char* zone;
        const char* name;
    };
    // Zones with summer time must still give the standard name, so New York is EST and not EDT
    // whatever the date of the run.
    for (const Case& c : {Case{"UTC", "UTC"}, Case{"America/New_York", "EST"}, Case{"Europe/Berlin", "CET"},
                          Case{"Asia/Tokyo", "JST"}}) {
        // Lives for one pass of the loop, so the zone is put back before the next one is set.
        TimeZoneGuard zone(c.zone);
        EXPECT_EQ(engine::standardTimeZoneName(), c.name) << c.zone;
    }
}

TEST(TelemetrySend, RecordsTakeTheRegionAsCountry) {
    for (const std::string& region : {std::string("DE"), std::string("BR")}) {
        // A new server for each region, so the count of telemetry requests starts from zero again.
        loopback::Server server(plainAnswer);
        engine::DeviceInfo device = testDevice();
        device.region = region;
        NetRun run(settingsFor(server), device);
        run.addTransport();
        run.frame();
        // Called after one frame without settling: the record may go out while the notice and the
        // query are still under way. The filter on "/?" keeps those two out of the count.
        LogManager::LogLevel(1, LevelDifficulty::Easy, 1, PassLevelStatus::Pass, "storymode");
        ASSERT_TRUE(run.runUntil([&] { return requestsTo(server, "/?").size() == 1; }));
        EXPECT_NE(requestsTo(server, "/?")[0].body.find("\"country\":\"" + region + "\""), std::string::npos);
    }
}
