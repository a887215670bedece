// A host points the game at its own servers with the settings file it hands
// over at start (a web page writes its settings.json there): the game reads it
// before anything goes out; what it does not know is named and skipped, a
// value it cannot use stops the start with a line naming it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/loopback_http_server.h"
#include "support/process_run.h"
#include "support/temp_dir.h"

namespace {

// One key for every case: the settings carry it, the server must receive it and the log must not
// show it.
const char* const kHostKey = "3f2b6c1e-9a4d-4e8b-b7c5-0d1e2f3a4b5c";

// The extra text goes in just before the closing brace, so it is either empty or starts with a
// comma, as in , "appVersion": 7.
std::string hostSettings(int port, const std::string& extra) {
    const std::string host = "http://127.0.0.1:" + std::to_string(port);
    // The API and the logging endpoint share one port, so a single loopback server hears both.
    return R"({"packageId": "com.rubout.game", "remoteApiHost": ")" + host + R"(", "accessKey": ")" + kHostKey +
           R"(", "environment": "RELEASED", "loggingEndpoints": {"com.rubout.game": ")" + host +
           R"(/log?apikey=11111111111111111111111111111111"})" + extra + "}";
}

// A file that cannot be read gives an empty text, in which a search for a message then fails.
std::string fileText(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(HostSettings, TheSettingsHandedOverAtStartChooseTheServersAndTheirKey) {
    struct Case {
        const char* name;
        std::string extra;
        bool starts;
        std::string named;  // what the log (or the refusal) must name
    };
    const Case cases[] = {
        {"plain", "", true, ""},
        {"with a key the game does not know", R"(, "cdnHost": "https://cdn.example.org")", true,
         "unknown setting \"cdnHost\" ignored"},
        {"with a value of the wrong kind", R"(, "appVersion": 7)", false, "setting \"appVersion\" must be a text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so received() holds the requests of this run alone. It gives
        // every request the same successful answer.
        loopback::Server server([](const loopback::ReceivedRequest&) {
            loopback::Reply reply;
            reply.body = R"({"code": 0, "msg": "ok", "data": {}})";
            return reply;
        });
        TempDir dir;
        const std::string settings = dir.write("page/settings.json", hostSettings(server.port(), c.extra));
        const std::string log = dir.str() + "/game.log";
        ProcessResult run = runCommand(std::string(RUBOUT_BINARY) + " --headless --run-seconds 3 --settings '" +
                                       settings + "' --data-dir '" + dir.str() + "/data' --log '" + log + "'");
        // A refused start ends with status 2 and names the setting in the program's output, so
        // that is searched here and not the log. The server must have heard nothing, which shows
        // that the settings are checked before the first request.
        if (!c.starts) {
            EXPECT_EQ(run.status, 2);
            EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
            EXPECT_TRUE(server.received().empty()) << "a refused start sent something";
            continue;
        }
        ASSERT_EQ(run.status, 0) << run.output;

        bool noticeArrived = false;
        for (const auto& received : server.received()) {
            // Other requests may arrive in any number and order; only the user notice is looked
            // at, and noticeArrived makes sure that the loop met one.
            if (received.target != "/api/user.jsp") continue;
            noticeArrived = true;
            EXPECT_EQ(received.method, "POST");
            // Compared with a list of one, so the header must come exactly once and with the
            // host's key.
            EXPECT_EQ(received.values("access-key"), std::vector<std::string>{kHostKey});
        }
        EXPECT_TRUE(noticeArrived) << "the user notice did not reach the host's server";
        const std::string logText = fileText(log);
        EXPECT_NE(logText.find(c.named), std::string::npos) << c.named;
        EXPECT_EQ(logText.find(kHostKey), std::string::npos) << "the access key is in the log";
    }
}

TEST(HostSettings, AHostsSettingsThatCannotBeUsedGiveWayToTheGamesOwn) {
    struct Case {
        const char* name;
        std::string text;  // "" writes no file at all
        bool used;
        std::string named;
    };
    // The game's own settings for the fallback point at a closed port: only the host's server may hear from it.
    loopback::Server server([](const loopback::ReceivedRequest&) {
        loopback::Reply reply;
        reply.body = R"({"code": 0, "msg": "ok", "data": {}})";
        return reply;
    });
    // The server stands before the cases, because their settings carry its port.
    const Case cases[] = {
        {"usable", hostSettings(server.port(), ""), true, ""},
        {"not JSON", "{\"remoteApiHost\": ", false, "not well-formed JSON"},
        {"a value of the wrong kind", hostSettings(server.port(), R"(, "appVersion": 7)"), false,
         "setting \"appVersion\" must be a text"},
        {"missing", "", false, "cannot read settings file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string own = dir.write(
            "own.json", R"({"remoteApiHost": "http://127.0.0.1:)" + std::to_string(loopback::closedPort()) + R"("})");
        // The missing file's path is still passed on the command line, so it is the game that
        // finds nothing there.
        const std::string host =
            c.text.empty() ? dir.str() + "/page/settings.json" : dir.write("page/settings.json", c.text);
        const std::string log = dir.str() + "/game.log";
        // One server serves all the cases and keeps its requests: after the usable case the list
        // is no longer empty, so each case counts from its own start.
        const std::size_t before = server.received().size();
        ProcessResult run =
            runCommand(std::string(RUBOUT_BINARY) + " --headless --run-seconds 3 --settings '" + own +
                       "' --host-settings '" + host + "' --data-dir '" + dir.str() + "/data' --log '" + log + "'");
        // Every case must start. The same wrong appVersion ends the start with status 2 when it
        // comes through --settings, but through --host-settings it only sends the game back to its
        // own file.
        ASSERT_EQ(run.status, 0) << run.output;
        const bool heard = server.received().size() > before;
        // Checked both ways: usable settings must bring a request to the host's server, and
        // refused ones must bring none.
        EXPECT_EQ(heard, c.used);
        const std::string logText = fileText(log);
        if (!c.used) {
            EXPECT_NE(logText.find("host settings not used"), std::string::npos) << logText;
            EXPECT_NE(logText.find(c.named), std::string::npos) << logText;
        }
        // Holds for refused settings too: the message that says why must not quote the key from
        // the file.
        EXPECT_EQ(logText.find(kHostKey), std::string::npos) << "the access key is in the log";
    }
}
