#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/log_manager.h"
#include "net/net_manager.h"
#include "net/redact.h"
#include "transport_test_fixture.h"

using namespace nettest;

TEST(TransportRedaction, ApiKeyValuesAreCutFromText) {
    struct Case {
        std::string text;
        std::string shown;
    };
    // The name matches in either case but must follow ? or &. The value ends at a space, colon,
    // ampersand, quote or the end of the text, so "?x=1&apikey=K1&y=2" keeps "&y=2".
    const std::vector<Case> cases = {
        {"https://log.example:8443/?apikey=Zq8Xw2Lm4Np6Rt0Vy3Bc5Df7Gh9Jk1Ms", "https://log.example:8443/?apikey="},
        {"https://log.example:8443/?apikey=", "https://log.example:8443/?apikey="},
        {"https://h/?apikey=KEY1: Failed to connect to h port 8443",
         "https://h/?apikey=: Failed to connect to h port 8443"},
        {"a https://h/?apikey=K1 and https://g/?apikey=K2 end", "a https://h/?apikey= and https://g/?apikey= end"},
        {"https://h/?x=1&apikey=K1&y=2", "https://h/?x=1&apikey=&y=2"},
        {"https://h/?APIKEY=K1", "https://h/?APIKEY="},
        {"\"https://h/?apikey=K1\"", "\"https://h/?apikey=\""},
        {"no key here, only apikey= without a query mark", "no key here, only apikey= without a query mark"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(redactApiKeys(c.text), c.shown);
    }
}

TEST(TransportRedaction, KnownSecretsAreBlankedWhereverTheyAppear) {
    // The empty string and "ab" are there to be ignored: blanking an empty secret would match
    // everywhere, and a very short one would damage ordinary words.
    const SecretRedactor redact({kAccessKey, kApiKey, "", "ab"});
    EXPECT_EQ(redact(std::string("echo ") + kAccessKey + " and " + kApiKey + "!"), "echo <redacted> and <redacted>!");
    EXPECT_EQ(redact("short secrets are not blanked: ab"), "short secrets are not blanked: ab");
    // After an apikey mark the value is cut out completely, so no <redacted> marker is left behind
    // it.
    EXPECT_EQ(redact(std::string("https://h/?apikey=") + kApiKey), "https://h/?apikey=");
}

TEST(TransportRedaction, ApiKeyOfAnAddress) {
    EXPECT_EQ(apiKeyOf(std::string("https://h:8443/?apikey=") + kApiKey), kApiKey);
    EXPECT_EQ(apiKeyOf("https://h:8443/"), "");
}

TEST(TransportRedaction, StartUpLineShowsTheAddressUpToTheKeyMark) {
    loopback::Server server(plainAnswer);
    NetRun run(settingsFor(server));
    run.addTransport();
    run.frame();
    run.settle();
    EXPECT_EQ(run.linesWith("Start Connect With: "),
              std::vector<std::string>{"Start Connect With: " + server.url("/?apikey=")});
}

TEST(TransportRedaction, FailureWarningForTheLoggingEndpointShowsNoKey) {
    const int port = loopback::closedPort();
    loopback::Server server(plainAnswer);
    engine::BuildSettings settings = settingsFor(server);
    const std::string dead = "http://127.0.0.1:" + std::to_string(port) + "/?apikey=";
    settings.loggingEndpoints[kPackage] = dead + kApiKey;
    NetRun run(settings);
    run.addTransport();
    run.frame();
    // The record has to follow the first frame, because the telemetry address is empty until
    // start-up has run.
    LogManager::LogLevel(4, LevelDifficulty::Easy, 9, PassLevelStatus::Fail, "storymode");
    ASSERT_TRUE(run.settle());
    const auto warnings = run.linesWith("warning: " + dead + ": ");
    ASSERT_EQ(warnings.size(), 1u);
    // The run's own check finds no secret in any line; this line is the one most at risk.
    EXPECT_EQ(warnings[0].find(kApiKey), std::string::npos);
}

TEST(TransportRedaction, ServerEchoOfTheKeysIsBlankedInTheResponseLines) {
    loopback::Server server([](const loopback::ReceivedRequest& r) {
        // A careless server that echoes what it got, headers included.
        std::string echo = r.target;
        for (const auto& [name, value] : r.headers) echo += " " + name + "=" + value;
        // The 500 goes to the configuration query alone. As a GET it then counts as failed, which
        // leads to the "failed remote callback: " line.
        return reply(r.target.rfind("/api/remote_config.jsp", 0) == 0 ? 500 : 200, echo);
    });
    NetRun run(settingsFor(server));
    run.addTransport();
    run.frame();
    LogManager::LogLevel(4, LevelDifficulty::Easy, 9, PassLevelStatus::Fail, "storymode");
    ASSERT_TRUE(run.settle());
    // Two POSTs are answered, the start-up notice and the level record; the failed GET adds no
    // such line.
    EXPECT_EQ(run.linesWith("Response-Send: ").size(), 2u);
    EXPECT_TRUE(run.logHas("access-key=<redacted>"));
    EXPECT_TRUE(run.logHas("failed remote callback: "));
}

TEST(TransportRedaction, CredentialsInAnAddressAreBlankedAsTheKeysAre) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"http://user:pw@host/", "http://<redacted>@host/"},
        {"_url: https://user:pw@api.example/api/remote_config.jsp?player_id=x",
         "_url: https://<redacted>@api.example/api/remote_config.jsp?player_id=x"},
        {"https://only-user@h:8443/?apikey=K1", "https://<redacted>@h:8443/?apikey="},
        {"http://a:b@c@host/path@x", "http://<redacted>@host/path@x"},
        {"two http://u:p@h1/ and https://v:q@h2?x", "two http://<redacted>@h1/ and https://<redacted>@h2?x"},
        {"http://host/path?mail=a@b", "http://host/path?mail=a@b"},
        {"mail me at a@b.example", "mail me at a@b.example"},
        {"http://@host/", "http://@host/"},
        {"\"http://u:p@h\"", "\"http://<redacted>@h\""},
        {R"({"link":"https:\/\/u:p@h\/x"})", R"({"link":"https:\/\/<redacted>@h\/x"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(redactAddressSecrets(c.text), c.shown);
        EXPECT_EQ(SecretRedactor(std::vector<std::string>{})(c.text), c.shown);
    }
}

TEST(TransportRedaction, TheUrlAndResponseLinesShowNoCredentialsOfTheApiHost) {
    loopback::Server server([](const loopback::ReceivedRequest&) {
        return reply(200, "{\"code\":\"0\",\"msg\":\"from http://admin:hunter22@10.0.0.1/\",\"data\":{}}");
    });
    engine::BuildSettings settings = settingsFor(server);
    settings.remoteApiHost = "http://rubout:hunter2pw@127.0.0.1:" + std::to_string(server.port());
    NetRun run(settings);
    run.addTransport();
    run.frame();
    ASSERT_TRUE(run.settle());
    const auto urls = run.linesWith("_url: ");
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0].rfind("_url: http://<redacted>@127.0.0.1:", 0), 0u) << urls[0];
    const auto answers = run.linesWith("Response-Get: ");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_NE(answers[0].find("http://<redacted>@10.0.0.1/"), std::string::npos) << answers[0];
    for (const std::string& line : run.linesWith("")) EXPECT_TRUE(line.find("hunter2") == std::string::npos) << line;
}
