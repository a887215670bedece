/*
 * Checks reading and writing of the remote configuration: an envelope with code, msg and a data
 * object of typed settings. The reader is strict about the document and lenient about its members.
 * Text that is not a valid JSON object gives an error and no record, whereas a single bad member
 * keeps its default, is logged, and leaves its neighbours readable. Written text must read back to
 * an equal record, apart from absent texts, which are written as empty ones.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "net/remote_config_data.h"
#include "records_test_support.h"

namespace {

const std::string allDefaultsJson =
    R"({"code":"","msg":"","data":{"Ads_IndexShowAds":0,"Ads_LevelStartAds":0,"Ads_TimeAutoShow":0,)"
    R"("Push_Adr_isOpenShow":false,"Push_Adr_linkGame":"","Push_Adr_linkIcon":"","Push_Adr_nameGame":"",)"
    R"("Push_Ios_isOpenShow":false,"Push_Ios_linkGame":"","Push_Ios_linkIcon":"","Push_Ios_nameGame":"",)"
    R"("Push_indexShow":0,"Push_levelStartShow":0,"Rate_indexShow":0,"Rate_levelStartShow":0,)"
    R"("Version_Adr":0,"Version_Ios":0}})";

// The expectations here do not stop the test, so a failed read returns a default record; taking
// the value of a failed result is avoided.
RemoteConfigData readOk(const std::string& json) {
    auto result = readRemoteConfigData(json);
    EXPECT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result.error(), "");
    return result ? result.value() : RemoteConfigData{};
}

RemoteConfigData everyFieldSet() {
    RemoteConfigData config;
    config.code = "200";
    config.msg = "ok \"quoted\"";
    DataRemote& d = config.data;
    d.Ads_IndexShowAds = 1;
    d.Ads_LevelStartAds = -2;
    d.Ads_TimeAutoShow = 2147483647;
    d.Push_Adr_isOpenShow = true;
    d.Push_Adr_linkGame = "market://details?id=com.maker.brain";
    d.Push_Adr_linkIcon = "https://cdn.example/icon.png";
    d.Push_Adr_nameGame = "Brain G\xC3\xB2";
    d.Push_Ios_isOpenShow = true;
    // Set to empty text on purpose. If it were left unset it would read back as empty text, which
    // is not equal to no text, and the round trip would fail.
    d.Push_Ios_linkGame = "";
    d.Push_Ios_linkIcon = "line\nbreak";
    d.Push_Ios_nameGame = "ios";
    d.Push_indexShow = 3;
    d.Push_levelStartShow = 10;
    d.Rate_indexShow = 4;
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest value cannot
    // be written as one int literal.
    d.Rate_levelStartShow = -2147483647 - 1;
    d.Version_Adr = 1.25f;
    d.Version_Ios = FLT_MAX;
    return config;
}

TEST(RemoteConfigData, FreshRecordHoldsNoTextAndWritesTheDefaultsEnvelope) {
    const RemoteConfigData fresh;
    EXPECT_FALSE(fresh.code.has_value());
    EXPECT_FALSE(fresh.msg.has_value());
    EXPECT_FALSE(fresh.data.Push_Adr_linkGame.has_value());
    EXPECT_FALSE(fresh.data.Push_Ios_nameGame.has_value());
    EXPECT_EQ(fresh.toJson(), allDefaultsJson);
}

TEST(RemoteConfigData, StoredFormReadsBackMissingTextAsEmptyText) {
    const RemoteConfigData back = readOk(RemoteConfigData{}.toJson());
    for (const auto* text : {&back.code, &back.msg, &back.data.Push_Adr_linkGame, &back.data.Push_Adr_linkIcon,
                             &back.data.Push_Adr_nameGame, &back.data.Push_Ios_linkGame, &back.data.Push_Ios_linkIcon,
                             &back.data.Push_Ios_nameGame}) {
        // Presence is asserted before the double dereference, first of the pointer and then of the
        // optional, since reading an empty optional is undefined.
        ASSERT_TRUE(text->has_value());
        EXPECT_EQ(**text, "");
    }
    EXPECT_EQ(back.data.Rate_indexShow, 0);
    EXPECT_FALSE(back.data.Push_Adr_isOpenShow);
    EXPECT_EQ(back.data.Version_Adr, 0.0f);
}

TEST(RemoteConfigData, EveryValueSurvivesWriteAndRead) {
    const RemoteConfigData original = everyFieldSet();
    const std::string json = original.toJson();
    EXPECT_EQ(readOk(json), original);
    // Comparing the text as well shows that a second write changes nothing, neither member order
    // nor number format.
    EXPECT_EQ(readOk(json).toJson(), json);
}

TEST(RemoteConfigData, MissingMembersKeepDefaultsAndOthersAreIgnored) {
    // Names match by exact case and only at their own level: the 9 inside "extra" and the 8 under
    // "rate_indexshow" are ignored, and 4 is taken. With no "msg" in the input, that text stays
    // absent.
    const RemoteConfigData config =
        readOk(R"({"code":"0","extra":{"Rate_indexShow":9},"data":{"rate_indexshow":8,"Rate_indexShow":4,)"
               R"("Unknown":"x","Push_Adr_nameGame":"Brain"}})");
    RemoteConfigData expected;
    expected.code = "0";
    expected.data.Rate_indexShow = 4;
    expected.data.Push_Adr_nameGame = "Brain";
    EXPECT_EQ(config, expected);
}

TEST(RemoteConfigData, AnswerWithoutDataMemberReadsAsAllDefaults) {
    const RemoteConfigData config = readOk(R"({"code":"1","msg":"no data today"})");
    EXPECT_EQ(config.data, DataRemote{});
    EXPECT_EQ(config.msg, "no data today");
}

TEST(RemoteConfigData, NullTextMeansNoText) {
    // Null is a valid value only for text members, where it means absent. For a number it counts
    // as a wrong type, as the table of bad members below shows.
    const RemoteConfigData config = readOk(R"({"msg":null,"data":{"Push_Adr_linkGame":null}})");
    EXPECT_FALSE(config.msg.has_value());
    EXPECT_FALSE(config.data.Push_Adr_linkGame.has_value());
}

TEST(RemoteConfigData, TextThatIsNotAJsonObjectIsAnErrorAndNoRecord) {
    // 1e400 is too large even for a double, so the whole document is refused. 1e39 fits a double
    // but not a float, so it costs only its own member, as tested below.
    for (const std::string text : {"", "data", "{", R"({"data":})", R"({"data":{}} trailing)", "[1,2]", R"("data")",
                                   "{\"msg\":\"\xFF\"}", R"({"data":{"Version_Adr":1e400}})"}) {
        SCOPED_TRACE(text);
        const auto result = readRemoteConfigData(text);
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.error().find("remote config"), std::string::npos) << result.error();
    }
}

TEST(RemoteConfigData, MemberOfWrongTypeOrRangeKeepsItsDefaultAndIsLogged) {
    struct Case {
        std::string member;
        std::string value;
    };
    // Integer members take only whole numbers written without a fraction, so "4.0" is refused like
    // "4.5". 2147483648 and -2147483649 lie one step outside the int range, and
    // 18446744073709551615 would turn into -1 if it were simply narrowed.
    const std::vector<Case> cases = {
        {"Rate_indexShow", R"("4")"},      {"Rate_indexShow", "4.5"},
        {"Rate_indexShow", "4.0"},         {"Rate_indexShow", "2147483648"},
        {"Rate_indexShow", "-2147483649"}, {"Rate_indexShow", "18446744073709551615"},
        {"Rate_indexShow", "true"},        {"Rate_indexShow", "null"},
        {"Push_Adr_isOpenShow", "1"},      {"Push_Adr_isOpenShow", R"("true")"},
        {"Push_Adr_linkGame", "5"},        {"Push_Adr_linkGame", "[]"},
        {"Version_Adr", R"("1.5")"},       {"Version_Adr", "1e39"},
        {"Version_Adr", "-1e39"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member + " = " + c.value);
        LogCapture log;
        // A good member beside the bad one must still be read.
        const RemoteConfigData config =
            readOk(R"({"data":{")" + c.member + R"(":)" + c.value + R"(,"Push_indexShow":6}})");
        // Comparing the whole data record shows that the bad member kept its default and that
        // nothing else was disturbed.
        DataRemote expected;
        expected.Push_indexShow = 6;
        EXPECT_EQ(config.data, expected);
        EXPECT_TRUE(log.anyLineContains("\"" + c.member + "\"")) << "no log line names the member";
    }
}

TEST(RemoteConfigData, EnvelopeMembersOfWrongTypeKeepDefaults) {
    LogCapture log;
    // A "data" of the wrong type must not fail the read: all settings stay at their defaults while
    // "msg" beside it is still taken.
    const RemoteConfigData config = readOk(R"({"code":200,"msg":"ok","data":"Rate_indexShow"})");
    EXPECT_FALSE(config.code.has_value());
    EXPECT_EQ(config.msg, "ok");
    EXPECT_EQ(config.data, DataRemote{});
    EXPECT_TRUE(log.anyLineContains("\"code\""));
    EXPECT_TRUE(log.anyLineContains("\"data\""));
}

TEST(RemoteConfigData, LimitsOfEachTypeAreAccepted) {
    // As a double, 3.4028235e38 is slightly above FLT_MAX and only rounds to it as a float. A
    // range check against FLT_MAX before rounding would refuse the very text written for that
    // value. The plain 7 shows that a float member also accepts an integer.
    const RemoteConfigData config =
        readOk(R"({"data":{"Ads_IndexShowAds":2147483647,"Ads_LevelStartAds":-2147483648,"Version_Adr":3.4028235e38,)"
               R"("Version_Ios":7,"Push_Ios_isOpenShow":true,"Push_Ios_nameGame":"\u00e9\"\\"}})");
    EXPECT_EQ(config.data.Ads_IndexShowAds, 2147483647);
    EXPECT_EQ(config.data.Ads_LevelStartAds, -2147483647 - 1);
    EXPECT_EQ(config.data.Version_Adr, FLT_MAX);
    EXPECT_EQ(config.data.Version_Ios, 7.0f);
    EXPECT_TRUE(config.data.Push_Ios_isOpenShow);
    EXPECT_EQ(config.data.Push_Ios_nameGame, "\xC3\xA9\"\\");
}

}  // namespace
