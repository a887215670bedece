/*
 * Runs the backend as a child process and checks it from outside: by its HTTP answers, its
 * database rows, its output and its exit status. The fixture writes configuration, icon and key
 * file into a temporary folder and starts the process on a port the system picks. Requests whose
 * rows are checked go through exchange, which waits until each is stored, so rows stand in the
 * order sent. A test may call start again with other keys; the database file stays and its rows
 * add up. The BackendStart tests need no running server and check how the process refuses to
 * start.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/temp_dir.h"
#include "tools/backend_process.h"
#include "tools/request_rows.h"

namespace {

using namespace std::chrono_literals;

// Some wrong keys in the tests are these with one character missing, added or changed, so a
// comparison of only a part would be noticed.
const std::string kApiKey = "Q7n1Au8Wp2Cd7Sp8Pj0Kb2Fq1Xq8Al0Z";
const std::string kAccessKey = "0f8fad5b-d9cb-469f-a165-70867728950e";
constexpr std::size_t kBodyLimit = 1024 * 1024;

// The server puts its own address in place of each {{base}}, so the file can be written before the
// port is known.
const std::string kConfig =
    R"({"code":"200","msg":"success","data":{"Rate_indexShow":5,)"
    R"("Push_Adr_linkIcon":"{{base}}/promo/icon.svg","Push_Adr_linkGame":"{{base}}/store?id=x"}})";
const std::string kIcon =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8"/></svg>)";

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// A newline at the very end adds no empty entry, so the size is the number of printed lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// One backend on a free port with both keys set (the API key from the
// environment, the access key from a file), the fixture's configuration and icon.
class BackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        configPath = dir.write("remote_config.json", kConfig);
        iconPath = dir.write("icon.svg", kIcon);
        // The file ends in a newline, yet the tests send the bare key: the server has to drop the
        // line end.
        accessKeyFile = dir.write("access.key", kAccessKey + "\n");
        dbPath = dir.str() + "/requests.sqlite3";
        start({"--access-key-file", accessKeyFile}, {{"RUBOUT_BACKEND_API_KEY", kApiKey}});
    }

    void start(std::vector<std::string> keyArgs, const std::map<std::string, std::string>& environment = {}) {
        const std::string portFile = dir.str() + "/port";
        // A port file left by an earlier start would be taken for the new one, and the tests would
        // talk to the port of a stopped process.
        std::filesystem::remove(portFile);
        std::vector<std::string> args{"--port", "0",        "--port-file", portFile, "--db",
                                      dbPath,   "--config", configPath,    "--icon", iconPath};
        args.insert(args.end(), keyArgs.begin(), keyArgs.end());
        // Stops the old process before the new one is made. The assignment alone would start the
        // second while the first still ran on the same database and output files.
        backend.reset();
        backend = std::make_unique<BackendProcess>(args, dir.str() + "/backend", environment);
        const auto chosen = backend->waitForPort(portFile);
        ASSERT_TRUE(chosen) << backend->err();
        port = *chosen;
    }

    httplib::Client client() const {
        httplib::Client c("127.0.0.1", port);
        // The limits turn a server that hangs into a failed result instead of a test that does not
        // end.
        c.set_connection_timeout(2s);
        c.set_read_timeout(5s);
        return c;
    }

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port); }

    // Sends one request and waits until the server has kept it, so rows come in the order sent.
    int exchange(const std::function<httplib::Result(httplib::Client&)>& send) {
        // Counted before sending, so the wait below is for exactly one more row, whatever earlier
        // requests left. Without an answer the result is -1, which matches no expected status.
        const std::size_t before = readStoredRequests(dbPath).size();
        httplib::Client c = client();
        httplib::Result result = send(c);
        EXPECT_TRUE(result) << httplib::to_string(result.error());
        waitForStoredRequests(dbPath, before + 1);
        return result ? result->status : -1;
    }

    int postTelemetry(const std::string& target, const std::string& body) {
        return exchange([&](httplib::Client& c) { return c.Post(target, body, "application/json"); });
    }

    // Comes before backend, so it is destroyed after it and the folder outlives the process
    // writing there.
    TempDir dir;
    std::string configPath, iconPath, accessKeyFile, dbPath;
    std::unique_ptr<BackendProcess> backend;
    int port = 0;
};

TEST_F(BackendTest, TelemetryNeedsTheApiKeyAndAJsonObjectAndEveryAttemptIsKept) {
    struct Case {
        std::string target;
        std::string body;
        int status;
    };
    // With a JSON object as the body, a missing, empty, shortened or lengthened key gives 403, and
    // so does the parameter name in capitals. With the right key, a body that is not JSON, is cut
    // off or is an array gives 400.
    const std::vector<Case> cases{
        {"/?apikey=" + kApiKey, R"({"clientTime":1,"level":7,"status":"fail"})", 200},
        {"/", R"({"level":7})", 403},
        {"/?apikey=", R"({"level":7})", 403},
        {"/?apikey=" + kApiKey.substr(1), R"({"level":7})", 403},
        {"/?apikey=" + kApiKey + "x", R"({"level":7})", 403},
        {"/?APIKEY=" + kApiKey, R"({"level":7})", 403},
        {"/?apikey=" + kApiKey, "not json", 400},
        {"/?apikey=" + kApiKey, R"({"level":7)", 400},
        {"/?apikey=" + kApiKey, "[1,2]", 400},
    };
    for (const Case& c : cases) EXPECT_EQ(postTelemetry(c.target, c.body), c.status) << c.target << " " << c.body;

    const auto rows = readStoredRequests(dbPath);
    ASSERT_EQ(rows.size(), cases.size());
    // Refused requests are kept like accepted ones, with the status they were answered with and
    // the body as it was sent.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(rows[i].method, "POST");
        EXPECT_EQ(rows[i].status, cases[i].status) << i;
        EXPECT_EQ(rows[i].body, cases[i].body) << i;
        EXPECT_EQ(rows[i].hasAccessKey, 0);
        EXPECT_FALSE(rows[i].receivedAt.empty());
    }
    EXPECT_EQ(rows[0].path, "/?apikey=<redacted>");
    EXPECT_EQ(rows[1].path, "/");
    // Row 5 is the name in capitals. It does not count as the API key, but its value is the real
    // key, so it must be hidden all the same.
    EXPECT_EQ(rows[5].path, "/?APIKEY=<redacted>");
}

TEST_F(BackendTest, ChunkedBodyIsDecodedAndKeptIntact) {
    // The multi-byte letter is split across two chunks.
    const std::vector<std::string> pieces{R"({"where":"story\"mode","country":"V)", "\xC3", "\xA9\"}"};
    const std::string whole = pieces[0] + pieces[1] + pieces[2];
    // A body provider without a length makes the client use chunked transfer, with each write sent
    // as a chunk of its own.
    const int status = exchange([&](httplib::Client& c) {
        return c.Post(
            "/?apikey=" + kApiKey,
            [&](std::size_t, httplib::DataSink& sink) {
                for (const std::string& piece : pieces) sink.write(piece.data(), piece.size());
                sink.done();
                return true;
            },
            "application/json");
    });
    EXPECT_EQ(status, 200);
    const auto rows = readStoredRequests(dbPath);
    ASSERT_EQ(rows.size(), 1u);
    // The text holds an escaped quote, so equality also shows that the body was stored as sent and
    // not written anew from parsed JSON.
    EXPECT_EQ(rows[0].body, whole);
}

TEST_F(BackendTest, BodiesOverTheLimitAreRefusedWhateverTheirFraming) {
    const std::string prefix = R"({"p":")";
    // The prefix has 6 characters and the ending 2, so 1048576 - 6 - 2 = 1048568 letters fill the
    // body to exactly the limit.
    const std::string atLimit = prefix + std::string(kBodyLimit - prefix.size() - 2, 'x') + "\"}";
    ASSERT_EQ(atLimit.size(), kBodyLimit);
    // A space after the object leaves the JSON valid, so only the size can be the reason for a
    // refusal.
    const std::string overLimit = atLimit + " ";

    EXPECT_EQ(postTelemetry("/?apikey=" + kApiKey, atLimit), 200);
    EXPECT_EQ(postTelemetry("/?apikey=" + kApiKey, overLimit), 413);
    const int chunkedStatus = exchange([&](httplib::Client& c) {
        return c.Post(
            "/?apikey=" + kApiKey,
            [&](std::size_t, httplib::DataSink& sink) {
                // Pieces of 65536 bytes: 16 full ones reach the limit exactly and the 17th holds
                // the single byte over it. No length is announced, so the server has to count as
                // it reads.
                for (std::size_t at = 0; at < overLimit.size(); at += 64 * 1024) {
                    sink.write(overLimit.data() + at, std::min<std::size_t>(64 * 1024, overLimit.size() - at));
                }
                sink.done();
                return true;
            },
            "application/json");
    });
    EXPECT_EQ(chunkedStatus, 413);
    // Still serving afterwards.
    EXPECT_EQ(postTelemetry("/?apikey=" + kApiKey, "{}"), 200);

    const auto rows = readStoredRequests(dbPath);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].body.size(), kBodyLimit);
    EXPECT_EQ(rows[1].status, 413);
    EXPECT_EQ(rows[2].status, 413);
    // The refused chunked request leaves a row, but without the body.
    EXPECT_TRUE(rows[2].body.empty());
}

TEST_F(BackendTest, UserNoticeNeedsTheAccessKey) {
    const std::string notice = R"({"clientTime":5,"request_id":"17dev","player_id":"dev"})";
    struct Case {
        const char* name;
        httplib::Headers headers;
        int status;
        // Tells whether a key was sent, not whether it was right: the wrong key below has 1 as
        // well.
        int hasAccessKey;
    };
    // No key gives 401 and a wrong one 403. The wrong key differs from the right one in its last
    // character only.
    const std::vector<Case> cases{
        {"no header", {}, 401, 0},
        // An empty header carries no key, so it counts as none.
        {"empty header", {{"access-key", ""}}, 401, 0},
        {"wrong key", {{"access-key", "0f8fad5b-d9cb-469f-a165-70867728950f"}}, 403, 1},
        {"right key", {{"access-key", kAccessKey}}, 200, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(exchange([&](httplib::Client& cl) {
                      return cl.Post("/api/user.jsp", c.headers, notice, "application/json");
                  }),
                  c.status)
            << c.name;
    }
    // The right key with broken JSON, so the 400 is about the body alone.
    EXPECT_EQ(exchange([&](httplib::Client& cl) {
                  return cl.Post("/api/user.jsp", {{"access-key", kAccessKey}}, "{broken", "application/json");
              }),
              400);

    const auto rows = readStoredRequests(dbPath);
    // The extra row is the broken body, which the loop leaves out.
    ASSERT_EQ(rows.size(), cases.size() + 1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(rows[i].path, "/api/user.jsp");
        EXPECT_EQ(rows[i].status, cases[i].status) << cases[i].name;
        EXPECT_EQ(rows[i].hasAccessKey, cases[i].hasAccessKey) << cases[i].name;
        EXPECT_EQ(rows[i].body, notice) << cases[i].name;
    }
}

// The requests here go straight through a client, as the test looks at the answers and not at the
// stored rows.
TEST_F(BackendTest, RemoteConfigAnswersTheFileWithThisServersAddressAndTheIconIsServedThere) {
    const httplib::Headers key{{"access-key", kAccessKey}};
    httplib::Client c = client();
    auto answer = c.Get("/api/remote_config.jsp?player_id=dev-1&environment=RELEASED", key);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json");
    std::string expected = kConfig;
    // The placeholder is 8 characters long. Each turn replaces the first one left, and the loop
    // ends because the address put in contains none.
    for (std::size_t at; (at = expected.find("{{base}}")) != std::string::npos;) expected.replace(at, 8, base());
    EXPECT_EQ(answer->body, expected);

    const auto iconUrl = nlohmann::json::parse(answer->body)["data"]["Push_Adr_linkIcon"].get<std::string>();
    // Checked before the cut below, which takes off the server's address and leaves the path,
    // /promo/icon.svg, for a client already tied to that server.
    ASSERT_EQ(iconUrl.rfind(base(), 0), 0u) << iconUrl;
    auto icon = c.Get(iconUrl.substr(base().size()));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->status, 200);
    // The file was given to the server as icon.svg, and the answer has to carry the matching type.
    EXPECT_EQ(icon->get_header_value("Content-Type"), "image/svg+xml");
    EXPECT_EQ(icon->body, kIcon);

    // The file is read at every query, so an edit shows without a restart.
    const std::string edited = R"({"code":"200","msg":"","data":{"Rate_indexShow":4}})";
    // The unnamed stream is closed at the end of this statement, so the whole text is in the file
    // before the next query. It has no placeholder and must come back unchanged.
    std::ofstream(configPath, std::ios::trunc) << edited;
    answer = c.Get("/api/remote_config.jsp?player_id=dev-1&environment=DEV", key);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, edited);
}

TEST_F(BackendTest, RemoteConfigRefusesIncompleteQueries) {
    const httplib::Headers key{{"access-key", kAccessKey}};
    struct Case {
        std::string target;
        httplib::Headers headers;
        int status;
    };
    // The first four have the right key but lack a parameter, leave it empty or name an unknown
    // environment. The last two are complete queries, so 401 and 403 are about the key alone.
    const std::vector<Case> cases{
        {"/api/remote_config.jsp?environment=DEV", key, 400},
        {"/api/remote_config.jsp?player_id=&environment=DEV", key, 400},
        {"/api/remote_config.jsp?player_id=p", key, 400},
        {"/api/remote_config.jsp?player_id=p&environment=STAGING", key, 400},
        {"/api/remote_config.jsp?player_id=p&environment=DEV", {}, 401},
        {"/api/remote_config.jsp?player_id=p&environment=DEV", {{"access-key", "nope"}}, 403},
    };
    for (const Case& c : cases) {
        httplib::Client cl = client();
        auto answer = cl.Get(c.target, c.headers);
        ASSERT_TRUE(answer) << c.target;
        EXPECT_EQ(answer->status, c.status) << c.target;
        // A refusal must not carry any of the configuration along.
        EXPECT_EQ(answer->body.find("Rate_indexShow"), std::string::npos) << c.target;
    }
}

TEST_F(BackendTest, UnknownPathsAndWrongMethodsAreRefusedAndKept) {
    // A path the server does not know gives 404; a known path with the wrong method gives 405.
    EXPECT_EQ(exchange([](httplib::Client& c) { return c.Get("/nowhere"); }), 404);
    EXPECT_EQ(exchange([](httplib::Client& c) { return c.Post("/api/nowhere.jsp", "{}", "application/json"); }), 404);
    // GET / is the maker's page, so another method stands for a wrong one there.
    EXPECT_EQ(exchange([](httplib::Client& c) { return c.Put("/?apikey=" + kApiKey, "{}", "application/json"); }), 405);
    EXPECT_EQ(exchange([](httplib::Client& c) { return c.Post("/api/remote_config.jsp", "{}", "application/json"); }),
              405);
    const auto rows = readStoredRequests(dbPath);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].path, "/nowhere");
    EXPECT_EQ(rows[0].status, 404);
    EXPECT_EQ(rows[1].body, "{}");
    EXPECT_EQ(rows[2].method, "PUT");
    // Hiding the key does not depend on the request being accepted.
    EXPECT_EQ(rows[2].path, "/?apikey=<redacted>");
}

TEST_F(BackendTest, NoKeyReachesTheDatabaseOrTheLog) {
    EXPECT_EQ(postTelemetry("/?apikey=" + kApiKey, "{}"), 200);
    // An encoded parameter name must not get the key past the redaction.
    EXPECT_EQ(postTelemetry("/?api%6Bey=" + kApiKey + "&x=1", "{}"), 200);
    // Here both keys stand in the body's text, where no parameter name gives them away, so they
    // have to be found by their value. The last request does the same with the access key under
    // another parameter name.
    EXPECT_EQ(postTelemetry("/?apikey=" + kApiKey, R"({"echo":")" + kApiKey + " " + kAccessKey + R"("})"), 200);
    EXPECT_EQ(exchange([](httplib::Client& c) {
                  return c.Post("/api/user.jsp", {{"access-key", kAccessKey}}, "{}", "application/json");
              }),
              200);
    EXPECT_EQ(exchange([](httplib::Client& c) {
                  return c.Get("/api/remote_config.jsp?player_id=p&environment=DEV&key=" + kAccessKey,
                               {{"access-key", kAccessKey}});
              }),
              200);

    const auto rows = readStoredRequests(dbPath);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1].path, "/?api%6Bey=<redacted>&x=1");
    EXPECT_EQ(rows[2].body, R"({"echo":"<redacted> <redacted>"})");
    // The process is stopped before its files are read, so what it still had to write is in them.
    // Status 0 means it ended by itself and not by the signal.
    ASSERT_EQ(backend->stop(SIGTERM), 0);

    std::string everything = backend->out() + backend->err();
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        // The match is on the start of the name, to take in files that SQLite may keep beside the
        // database, such as a journal.
        if (entry.path().filename().string().rfind("requests.sqlite3", 0) == 0) everything += readBytes(entry.path());
    }
    // Proves that the collected text has the stored requests in it; on an empty text the two
    // checks below would pass without meaning anything.
    EXPECT_NE(everything.find("<redacted>"), std::string::npos);
    EXPECT_EQ(everything.find(kApiKey), std::string::npos);
    EXPECT_EQ(everything.find(kAccessKey), std::string::npos);
}

TEST_F(BackendTest, KeysCanComeFromTheCommandLineAFileOrTheEnvironment) {
    const std::string apiKeyFile = dir.write("api.key", kApiKey + "\n");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::map<std::string, std::string> environment;
    };
    // Each case gives the same two keys by another way, so the same requests must get the same
    // answers. In the last one the environment holds a different API key, which must then be
    // refused.
    const std::vector<Case> cases{
        {"command line", {"--api-key", kApiKey, "--access-key", kAccessKey}, {}},
        {"files", {"--api-key-file", apiKeyFile, "--access-key-file", accessKeyFile}, {}},
        {"environment", {}, {{"RUBOUT_BACKEND_API_KEY", kApiKey}, {"RUBOUT_BACKEND_ACCESS_KEY", kAccessKey}}},
        // The command line wins over the environment.
        {"both",
         {"--api-key", kApiKey},
         {{"RUBOUT_BACKEND_API_KEY", "another-key-entirely"}, {"RUBOUT_BACKEND_ACCESS_KEY", kAccessKey}}},
    };
    for (const Case& c : cases) {
        // Replaces the running process but keeps the database, so rows of earlier cases remain;
        // exchange counts from what is there.
        start(c.args, c.environment);
        EXPECT_EQ(postTelemetry("/?apikey=" + kApiKey, "{}"), 200) << c.name;
        // Without a key set, everyone would be let in and the request above would pass too. This
        // one shows that the key is in force.
        EXPECT_EQ(postTelemetry("/?apikey=another-key-entirely", "{}"), 403) << c.name;
        EXPECT_EQ(exchange([](httplib::Client& cl) {
                      return cl.Post("/api/user.jsp", {{"access-key", kAccessKey}}, "{}", "application/json");
                  }),
                  200)
            << c.name;
        // The same for the access key: a request without one gets 401 only when the server has a
        // key to ask for.
        EXPECT_EQ(exchange([](httplib::Client& cl) { return cl.Post("/api/user.jsp", "{}", "application/json"); }), 401)
            << c.name;
    }
}

TEST_F(BackendTest, WithoutKeysEveryCallerIsLetIn) {
    // As with the shipped game settings, which hold no keys.
    start({});
    // An empty key and none at all are both let in here, while the server with an API key answers
    // both with 403.
    EXPECT_EQ(postTelemetry("/?apikey=", "{}"), 200);
    EXPECT_EQ(postTelemetry("/", "{}"), 200);
    EXPECT_EQ(exchange([](httplib::Client& c) { return c.Post("/api/user.jsp", "{}", "application/json"); }), 200);
    EXPECT_NE(backend->out().find("no api key given"), std::string::npos);
}

TEST_F(BackendTest, DumpPrintsOneLinePerRequest) {
    // The body has a backslash followed by n inside a string, and a real newline and tab between
    // its members; the dump has to keep the two apart.
    EXPECT_EQ(postTelemetry("/?apikey=" + kApiKey, "{\"a\":\"line\\nbreak\",\n\t\"b\":1}"), 200);
    EXPECT_EQ(exchange([](httplib::Client& c) { return c.Get("/nowhere"); }), 404);
    EXPECT_EQ(exchange([](httplib::Client& c) {
                  return c.Post("/api/user.jsp", {{"access-key", kAccessKey}}, "{}", "application/json");
              }),
              200);
    const auto rows = readStoredRequests(dbPath);
    ASSERT_EQ(rows.size(), 3u);

    // The server is still running, so the dump reads a database that another process has open.
    const FinishedRun dump = runBackendToEnd({"dump", "--db", dbPath}, dir.str() + "/dump");
    EXPECT_EQ(dump.status, 0) << dump.err;
    const auto lines = linesOf(dump.out);
    ASSERT_EQ(lines.size(), 3u) << dump.out;
    // The backslash of the string comes out doubled, and the real newline and tab as \n and \t. So
    // the request stays on one line and can still be read back exactly.
    EXPECT_EQ(lines[0], rows[0].receivedAt + " POST /?apikey=<redacted> 200 access-key:no " +
                            "{\"a\":\"line\\\\nbreak\",\\n\\t\"b\":1}");
    // A request without a body still has the space in front of it, so the line ends in one.
    EXPECT_EQ(lines[1], rows[1].receivedAt + " GET /nowhere 404 access-key:no ");
    EXPECT_EQ(lines[2], rows[2].receivedAt + " POST /api/user.jsp 200 access-key:yes {}");
}

TEST_F(BackendTest, DumpOfAMissingFileFailsWithoutMakingIt) {
    const std::string missing = dir.str() + "/never-made.sqlite3";
    const FinishedRun dump = runBackendToEnd({"dump", "--db", missing}, dir.str() + "/dump");
    EXPECT_EQ(dump.status, 2);
    EXPECT_NE(dump.err.find(missing), std::string::npos) << dump.err;
    // Opening a database with SQLite can create the file, so its absence is checked apart from the
    // exit status.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(BackendTest, StopsCleanlyOnSigtermAndSigint) {
    for (const int signal : {SIGTERM, SIGINT}) {
        // No API key is given this time, so the post below passes with any value.
        start({"--access-key-file", accessKeyFile});
        // The database is shared by both turns: this is 0 for the first signal and 1 for the
        // second.
        const std::size_t before = readStoredRequests(dbPath).size();
        EXPECT_EQ(postTelemetry("/?apikey=anything", "{}"), 200);
        // A process killed by the signal would give no status here, so 0 shows that it caught the
        // signal and exited in order.
        EXPECT_EQ(backend->stop(signal, 3s), 0) << signal;
        EXPECT_NE(backend->out().find("stopped"), std::string::npos) << backend->out();
        // What was answered before the stop is in the file.
        EXPECT_EQ(readStoredRequests(dbPath).size(), before + 1);
    }
}

TEST(BackendStart, RefusesAFileThatIsNotItsDatabaseAndLeavesItAlone) {
    TempDir dir;
    const std::string config = dir.write("config.json", kConfig);
    const std::string notes = "my notes, not a database\n";
    const std::string notADatabase = dir.write("notes.txt", notes);
    // The configuration is a good one, so the database file is the only reason to refuse.
    const FinishedRun run =
        runBackendToEnd({"--port", "0", "--db", notADatabase, "--config", config}, dir.str() + "/run");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(notADatabase), std::string::npos) << run.err;
    // The file must be the same byte for byte: a refusal after writing to it would be too late.
    EXPECT_EQ(readBytes(notADatabase), notes);
}

TEST(BackendStart, RefusesAnUnusableCommandLineOrMissingFiles) {
    TempDir dir;
    const std::string config = dir.write("config.json", kConfig);
    const std::string db = dir.str() + "/r.sqlite3";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string complaint;
    };
    // One thing is wrong in each case, and the complaint is a piece of text the error output must
    // contain. Port 70000 is above 65535, the highest there is, and the last case gives the
    // configuration file as icon, which exists but is no picture.
    const std::vector<Case> cases{
        {"no db", {"--config", config}, "--db"},
        {"no config", {"--db", db}, "--config"},
        {"missing config", {"--db", db, "--config", dir.str() + "/none.json"}, "none.json"},
        {"bad port", {"--db", db, "--config", config, "--port", "70000"}, "--port"},
        {"unknown option", {"--db", db, "--config", config, "--verbose", "1"}, "--verbose"},
        {"missing key file", {"--db", db, "--config", config, "--api-key-file", dir.str() + "/k"}, "key file"},
        {"icon of unknown kind", {"--db", db, "--config", config, "--icon", config}, "icon"},
    };
    for (const Case& c : cases) {
        // Each run has ended before the next begins, so they can share one output name.
        const FinishedRun run = runBackendToEnd(c.args, dir.str() + "/run");
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_NE(run.err.find(c.complaint), std::string::npos) << c.name << ": " << run.err;
    }
    // A stray word may be a mistyped key: it is not echoed back.
    const FinishedRun stray = runBackendToEnd({"--db", db, "--config", config, kApiKey}, dir.str() + "/run");
    EXPECT_EQ(stray.status, 2);
    // The key was given without an option in front of it, and both outputs are searched for it.
    EXPECT_EQ((stray.out + stray.err).find(kApiKey), std::string::npos);
}

}  // namespace
