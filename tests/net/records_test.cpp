/*
 * Checks the telemetry records: the exact JSON body, the event name, and the country, version and
 * platform stamps. Level, ad and resource records copy these stamps from the shared NetManager
 * when they are constructed, so a NetManagerGuard must be in place before they are built. Since
 * clientTime normally comes from the clock, the body tests overwrite it to get a fixed text. The
 * last test covers the enum names used as text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/core_events.h"
#include "net/cs_remote_config.h"
#include "net/net_manager.h"
#include "net/telemetry_enums.h"
#include "net/telemetry_records.h"
#include "records_test_support.h"

namespace {

struct RecordCase {
    std::string typeName;
    // A function and not a finished record, so that construction happens inside the test, after
    // the NetManager values have been set.
    std::function<std::unique_ptr<CSMessage>()> make;
    std::string expectedJson;
};

template <typename Record>
std::unique_ptr<CSMessage> withClientTime(Record record, int64_t clientTime) {
    // Overwrites the time taken at construction. The record is held by its concrete type here and
    // becomes a CSMessage only on return, so toJson runs through the base class as it would for a
    // caller.
    record.clientTime = clientTime;
    return std::make_unique<Record>(std::move(record));
}

std::vector<RecordCase> recordCases() {
    // The values also probe the number ranges: a load time of 4500000000 does not fit 32 bits, and
    // both clientTime and amount appear as negative numbers. Texts that are empty are still
    // written as members, not left out.
    return {
        {"CSLevelLog", [] { return withClientTime(CSLevelLog(7, "easy", 12, "fail", "storymode"), 1700000000123); },
         R"({"clientTime":1700000000123,"level":7,"difficulty":"easy","duration":12,"status":"fail",)"
         R"("where":"storymode","country":"VN","version":"2.3.1","platform":"android"})"},
        {"CSAdLog", [] { return withClientTime(CSAdLog("", "RewardedVideo", "", "", "", "rewardads_giftbox", 8), 5); },
         R"({"clientTime":5,"sessionId":"","type":"RewardedVideo","adId":"","adSource":"","adName":"",)"
         R"("adWhere":"rewardads_giftbox","level":8,"country":"VN","version":"2.3.1","platform":"android"})"},
        {"CSResourceLog", [] { return withClientTime(CSResourceLog("sink", "coin", "", "Gold", -5, 3), 0); },
         R"({"clientTime":0,"flowType":"sink","itemType":"coin","itemId":"","currency":"Gold","amount":-5,)"
         R"("level":3,"country":"VN","version":"2.3.1","platform":"android"})"},
        {"CSLoadGameLog", [] { return withClientTime(CSLoadGameLog(4500000000, 2), -86400000); },
         R"({"clientTime":-86400000,"timeLoadGame":4500000000,"level":2})"},
        {"CSUpdateAdLog", [] { return withClientTime(CSUpdateAdLog("s-1", "closed"), 42); },
         R"({"clientTime":42,"sessionId":"s-1","status":"closed"})"},
        {"CSNotifyUser",
         [] {
             // This record receives its version, platform and country as arguments, in an order
             // that differs from the JSON: platform comes before country in both, but the request
             // and player identifiers lead.
             return withClientTime(CSNotifyUser("1700000000100dev-42", "dev-42", "dev-42", "2.3.1", "android", "VN",
                                                "SE Asia Standard Time"),
                                   1700000000101);
         },
         R"({"clientTime":1700000000101,"request_id":"1700000000100dev-42","player_id":"dev-42",)"
         R"("player_name":"dev-42","version":"2.3.1","platform":"android","country":"VN",)"
         R"("timezone":"SE Asia Standard Time"})"},
        {"CSRemoteConfig",
         [] {
             // Only a few settings are filled in. The rest must still appear with their defaults,
             // and the unset "msg" comes out as empty text.
             CSRemoteConfig record;
             record.remoteConfigData.code = "0";
             record.remoteConfigData.data.Rate_indexShow = 4;
             record.remoteConfigData.data.Push_Adr_isOpenShow = true;
             record.remoteConfigData.data.Push_Adr_nameGame = "Brain Go";
             record.remoteConfigData.data.Version_Adr = 1.5f;
             return withClientTime(std::move(record), 9);
         },
         R"({"clientTime":9,"remoteConfigData":{"code":"0","msg":"","data":{"Ads_IndexShowAds":0,)"
         R"("Ads_LevelStartAds":0,"Ads_TimeAutoShow":0,"Push_Adr_isOpenShow":true,"Push_Adr_linkGame":"",)"
         R"("Push_Adr_linkIcon":"","Push_Adr_nameGame":"Brain Go","Push_Ios_isOpenShow":false,)"
         R"("Push_Ios_linkGame":"","Push_Ios_linkIcon":"","Push_Ios_nameGame":"","Push_indexShow":0,)"
         R"("Push_levelStartShow":0,"Rate_indexShow":4,"Rate_levelStartShow":0,"Version_Adr":1.5,)"
         R"("Version_Ios":0}}})"},
    };
}

TEST(RecordJson, EveryRecordWritesAllMembersInDeclaredOrder) {
    // Has to come before make() is called: these three values end up in the expected bodies of the
    // level, ad and resource records.
    NetManagerGuard net("android", "2.3.1", "VN");
    for (const auto& c : recordCases()) {
        SCOPED_TRACE(c.typeName);
        const auto record = c.make();
        EXPECT_EQ(record->typeName(), c.typeName);
        const std::string body = record->toJson();
        EXPECT_EQ(body, c.expectedJson);
        // Also readable by an ordinary JSON parser, clientTime first.
        const auto parsed = nlohmann::ordered_json::parse(body);
        ASSERT_TRUE(parsed.is_object());
        // The ordered parser keeps members as they stand in the text. The plain nlohmann::json
        // sorts its keys, so the first one would say nothing about the order written.
        EXPECT_EQ(parsed.begin().key(), "clientTime");
    }
}

TEST(RecordJson, EventNamesComeFromCoreEventsAndNeverAppearInTheBody) {
    struct EventCase {
        std::unique_ptr<CSMessage> record;
        std::string_view event;
        std::string_view text;
    };
    // Filled with push_back because an initializer list copies its elements, and a case that owns
    // its record through unique_ptr cannot be copied.
    std::vector<EventCase> cases;
    cases.push_back(
        {std::make_unique<CSLevelLog>(1, "easy", 0, "pass", "storymode"), CoreEvents::CS_LEVEL_LOG, "cs_level_log"});
    cases.push_back({std::make_unique<CSAdLog>("", "Interstitial", "", "", "", "inter_endgame", 2),
                     CoreEvents::CS_AD_LOG, "cs_ad_log"});
    cases.push_back({std::make_unique<CSResourceLog>("source", "coin", "", "Gold", 1, 1), CoreEvents::CS_RESOURCE_LOG,
                     "cs_resource_log"});
    cases.push_back({std::make_unique<CSLoadGameLog>(10, 1), CoreEvents::CS_LOAD_GAME_LOG, "cs_load_game_log"});
    cases.push_back({std::make_unique<CSUpdateAdLog>("s", "ok"), CoreEvents::CS_UPDATE_AD_LOG, "cs_update_ad_log"});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        // The constant is compared with a literal as well, so renaming an event in CoreEvents
        // fails here even though the record would follow the change.
        EXPECT_EQ(c.event, c.text);
        EXPECT_EQ(c.record->GetEvent(), c.text);
        // The name must be missing from the body, so whoever sends the record has to take it from
        // GetEvent.
        EXPECT_EQ(c.record->toJson().find(c.text), std::string::npos);
    }
}

TEST(RecordJson, NoticeAndRemoteConfigHaveNoEventName) {
    // Checked at compile time: code that catches std::logic_error also catches the exception
    // thrown for a record without an event name.
    static_assert(std::is_base_of_v<std::logic_error, NotImplementedError>);
    const CSNotifyUser notice("1dev", "dev", "dev", "1.0", "PC", "EN", "UTC");
    const CSRemoteConfig remote;
    EXPECT_THROW(notice.GetEvent(), NotImplementedError);
    EXPECT_THROW(remote.GetEvent(), NotImplementedError);
}

TEST(RecordJson, StampedFieldsAreCopiedFromNetManagerAtConstruction) {
    // Declared outside the block so that the records outlive the guard and can be examined after
    // the NetManager values have changed.
    std::unique_ptr<CSLevelLog> level;
    std::unique_ptr<CSAdLog> ad;
    std::unique_ptr<CSResourceLog> resource;
    {
        NetManagerGuard net("android", "3.0", "VN");
        level = std::make_unique<CSLevelLog>(1, "easy", 0, "pass", "storymode");
        ad = std::make_unique<CSAdLog>("", "RewardedVideo", "", "", "", "rewardads_giftbox", 1);
        resource = std::make_unique<CSResourceLog>("sink", "coin", "", "Gold", 1, 1);
        NetManager::Instance().country = "JP";  // later changes must not reach a built record
    }
    // Still "VN" although the shared country became "JP" after construction: the records hold
    // their own copies, not references to the manager.
    for (const auto* stamp : {&level->country, &ad->country, &resource->country}) EXPECT_EQ(*stamp, "VN");
    for (const auto* stamp : {&level->version, &ad->version, &resource->version}) EXPECT_EQ(*stamp, "3.0");
    for (const auto* stamp : {&level->platform, &ad->platform, &resource->platform}) EXPECT_EQ(*stamp, "android");
}

TEST(RecordJson, RecordsBuiltBeforeTransportStartCarryInitialValues) {
    // Depends on the shared instance still having its initial values, so a test that changes them
    // must put them back, or this one fails depending on the order of the run.
    NetManager& net = NetManager::Instance();
    EXPECT_EQ(&net, &NetManager::Instance());
    EXPECT_EQ(net.uri, "");
    const CSLevelLog record(3, "easy", 1, "fail", "storymode");
    EXPECT_EQ(record.platform, "PC");
    EXPECT_EQ(record.version, "1.0");
    EXPECT_EQ(record.country, "EN");
}

TEST(RecordJson, TextFieldsAreEscapedInTheBody) {
    // The two texts contain a quote, a backslash and a line break, the characters that would break
    // the body if copied in raw. A fixed time is passed because clientTime plays no part here.
    const CSUpdateAdLog record("say \"hi\"\\", "line\nbreak", WallTime{});
    const std::string body = record.toJson();
    EXPECT_NE(body.find(R"("sessionId":"say \"hi\"\\")"), std::string::npos) << body;
    EXPECT_NE(body.find(R"("status":"line\nbreak")"), std::string::npos) << body;
    // Parsing restores the original text, so the escaping is neither missing nor applied twice.
    EXPECT_EQ(nlohmann::json::parse(body)["sessionId"], "say \"hi\"\\");
}

TEST(TelemetryEnums, MemberNamesAsDeclared) {
    // Spelling and case follow the declarations, so the FlowType names are lower case while the
    // others start with a capital.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {memberName(LevelDifficulty::Easy), "Easy"},
        {memberName(LevelDifficulty::Normal), "Normal"},
        {memberName(LevelDifficulty::Hard), "Hard"},
        {memberName(LevelDifficulty::Hell), "Hell"},
        {memberName(LevelDifficulty::God), "God"},
        {memberName(PassLevelStatus::Fail), "Fail"},
        {memberName(PassLevelStatus::Pass), "Pass"},
        {memberName(PassLevelStatus::FailAfterPassed), "FailAfterPassed"},
        {memberName(PassLevelStatus::Repass), "Repass"},
        {memberName(AdsType::RewardedVideo), "RewardedVideo"},
        {memberName(AdsType::Interstitial), "Interstitial"},
        {memberName(FlowType::source), "source"},
        {memberName(FlowType::sink), "sink"},
        // Values outside an enumeration come out as their number rather than a wrong name.
        {memberName(static_cast<LevelDifficulty>(9)), "9"},
        {memberName(static_cast<PassLevelStatus>(-1)), "-1"},
        {memberName(static_cast<AdsType>(2)), "2"},
        {memberName(static_cast<FlowType>(7)), "7"},
    };
    // Failures here show the two strings only; the expected name tells which row is meant.
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

}  // namespace
