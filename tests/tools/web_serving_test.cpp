/*
 * Runs the real backend as a child process and checks over HTTP how it serves a browser build:
 * which files it gives out, with which types and packing, and how they share an origin with the
 * game's endpoints. The fixture lays out a folder, starts the backend on a port the system picks
 * and learns that port from a file. Requests whose exact bytes matter go through rawExchange and
 * are taken apart by the small helpers here; the rest use the httplib client. The last two tests
 * start the backend themselves, as they need other arguments.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tools/backend_process.h"
#include "tools/raw_socket.h"

namespace web_serving_test {

namespace fs = std::filesystem;

const std::string kConfig = R"({"code":"200","msg":"success","data":{"Rate_indexShow":5}})";
const std::string kIndex = "<!doctype html><title>Rubout</title>";
const std::string kSecret = "not for the browser";

// Returns the value of the first header with this name, matching case exactly. A missing header
// gives an empty string, which is how the tests below express that no Content-Encoding is
// expected.
std::string header(const std::string& answer, const std::string& name) {
    const std::string key = "\r\n" + name + ": ";
    const std::size_t at = answer.find(key);
    if (at == std::string::npos) return "";
    const std::size_t start = at + key.size();
    return answer.substr(start, answer.find("\r\n", start) - start);
}

std::size_t headerCount(const std::string& answer, const std::string& name) {
    // Cut at the blank line so that text in the body is not counted as a header.
    const std::string head = answer.substr(0, answer.find("\r\n\r\n"));
    std::size_t count = 0;
    for (std::size_t at = head.find("\r\n" + name + ": "); at != std::string::npos;
         at = head.find("\r\n" + name + ": ", at + 1))
        ++count;
    return count;
}

// Unpacks the whole body at once. On failure it returns a marker text instead of an empty string,
// so a comparison shows at once that the body was not gzip.
std::string gunzipped(const std::string& packed) {
    httplib::detail::gzip_decompressor decompressor;
    std::string out;
    const bool ok = decompressor.decompress(packed.data(), packed.size(), [&](const char* data, std::size_t size) {
        out.append(data, size);
        return true;
    });
    return ok ? out : "(not gzip)";
}

// Returns the bytes as they were sent, still packed if the server packed them.
std::string bodyOf(const std::string& answer) {
    const std::size_t at = answer.find("\r\n\r\n");
    return at == std::string::npos ? "" : answer.substr(at + 4);
}

// A backend serving a small browser build, with a file beside the folder
// that must stay out of reach.
class WebServingTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("web/index.html", kIndex);
        dir.write("web/rubout.js", "var Module;");
        // The length is given because the data starts with a zero byte; without it the string
        // would end there and be empty.
        dir.write("web/rubout.wasm", std::string("\0asm\1\0\0\0", 8));
        dir.write("web/sub/page.css", "body{}");
        dir.write("web/.settings.json", "{}");
        dir.write("secret.txt", kSecret);
        // The links cover three cases: leak.txt points at a file outside the folder, up at the
        // parent folder, and alias.js at a file inside. Only the last may be served.
        fs::create_symlink("../secret.txt", dir.path() / "web/leak.txt");
        fs::create_symlink(dir.path(), dir.path() / "web/up");
        fs::create_symlink("rubout.js", dir.path() / "web/alias.js");
        const std::string config = dir.write("remote_config.json", kConfig);
        const std::string portFile = dir.str() + "/port";
        backend = std::make_unique<BackendProcess>(
            std::vector<std::string>{"serve", "--port", "0", "--port-file", portFile, "--db",
                                     dir.str() + "/requests.sqlite3", "--config", config, "--web", dir.str() + "/web"},
            dir.str() + "/backend");
        const auto chosen = backend->waitForPort(portFile);
        ASSERT_TRUE(chosen) << backend->err();
        // Set only once the backend has written its port. If the wait fails, the assertion ends
        // SetUp and the test body does not run.
        port = *chosen;
    }

    std::string get(const std::string& target, const std::string& acceptEncoding = "") const {
        const std::string accept = acceptEncoding.empty() ? "" : "Accept-Encoding: " + acceptEncoding + "\r\n";
        // The target goes out exactly as written, so dot segments, escapes and backslashes reach
        // the server unchanged. Connection: close makes the server end the exchange, which lets
        // receiveAll return before its limit.
        return rawExchange(port, "GET " + target + " HTTP/1.1\r\nHost: x\r\n" + accept + "Connection: close\r\n\r\n");
    }

    TempDir dir;
    // Declared after dir and therefore destroyed before it, while the folder the backend works in
    // still exists.
    std::unique_ptr<BackendProcess> backend;
    int port = 0;
};

TEST_F(WebServingTest, ServesTheBuildsFilesWithTheirTypesAndNothingOutsideIt) {
    struct Case {
        std::string target;
        int status;
        std::string contentType;  // checked when 200
    };
    // The 404 cases try to leave the folder in different ways: plain and percent-encoded dot
    // segments, links, a doubled slash and backslashes. Others ask for a hidden file, a name with
    // an encoded zero byte, and a folder without an index page.
    const std::vector<Case> cases{
        {"/", 200, "text/html; charset=utf-8"},
        {"/index.html", 200, "text/html; charset=utf-8"},
        {"/rubout.js", 200, "text/javascript; charset=utf-8"},
        {"/rubout.wasm", 200, "application/wasm"},
        {"/sub/page.css", 200, "text/css; charset=utf-8"},
        {"/alias.js", 200, "text/javascript; charset=utf-8"},
        {"/rubout.js?v=2", 200, "text/javascript; charset=utf-8"},
        {"/sub/", 404, ""},
        {"/missing.js", 404, ""},
        {"/../secret.txt", 404, ""},
        {"/sub/../../secret.txt", 404, ""},
        {"/%2e%2e/secret.txt", 404, ""},
        {"/sub/..%2f..%2fsecret.txt", 404, ""},
        {"/leak.txt", 404, ""},
        {"/up/secret.txt", 404, ""},
        {"/.settings.json", 404, ""},
        {"/rubout.js%00.png", 404, ""},
        {"//etc/passwd", 404, ""},
        {"/sub\\..\\..\\secret.txt", 404, ""},
    };
    for (const Case& c : cases) {
        const std::string answer = get(c.target);
        EXPECT_EQ(statusOf(answer), c.status) << c.target << "\n" << answer;
        // Checked for the refused targets too, so an error answer must not carry the secret
        // either.
        EXPECT_EQ(answer.find(kSecret), std::string::npos) << c.target;
        if (c.status == 200) {
            EXPECT_EQ(header(answer, "Content-Type"), c.contentType) << c.target;
        }
    }
    EXPECT_EQ(bodyOf(get("/")), kIndex);
    EXPECT_EQ(bodyOf(get("/rubout.wasm")), std::string("\0asm\1\0\0\0", 8));
}

TEST_F(WebServingTest, TextGoesGzippedOnlyToBrowsersThatTakeItAndFollowsChangesToTheFile) {
    // The 4000 spaces pack well: the plain script is 16 + 4000 + 6 = 4022 bytes, which lets the
    // size check further down show that packing pays.
    const std::string script = "var Module = {};" + std::string(4000, ' ') + "run();";
    dir.write("web/rubout.js", script);
    struct Case {
        std::string target;
        std::string acceptEncoding;
        std::string encoding;  // expected Content-Encoding, "" for none
    };
    // Encoding names match in either case, and q=0 means the client refuses gzip even though it
    // names it. The wasm file goes out plain although gzip is accepted.
    const std::vector<Case> cases{
        {"/rubout.js", "gzip, deflate, br", "gzip"},
        {"/rubout.js", "br;q=1.0, GZIP;q=0.5", "gzip"},
        {"/rubout.js", "br", ""},
        {"/rubout.js", "gzip;q=0, br", ""},
        {"/rubout.js", "", ""},
        {"/rubout.wasm", "gzip, br", ""},
    };
    for (int round = 0; round < 2; ++round) {  // the second round is served from the kept copies
        for (const Case& c : cases) {
            const std::string answer = get(c.target, c.acceptEncoding);
            ASSERT_EQ(statusOf(answer), 200) << c.target << " " << c.acceptEncoding;
            EXPECT_EQ(header(answer, "Content-Encoding"), c.encoding) << c.acceptEncoding;
            // A repeated header would tell the browser that the body was packed twice.
            EXPECT_LE(headerCount(answer, "Content-Encoding"), 1U) << answer.substr(0, answer.find("\r\n\r\n"));
            const std::string body = bodyOf(answer);
            // The length has to be that of the bytes sent, packed or not, and not the size of the
            // file.
            EXPECT_EQ(header(answer, "Content-Length"), std::to_string(body.size())) << c.acceptEncoding;
            const std::string plain = c.encoding == "gzip" ? gunzipped(body) : body;
            if (c.target == "/rubout.js") {
                EXPECT_EQ(plain, script) << c.acceptEncoding;
            } else {
                EXPECT_EQ(plain, std::string("\0asm\1\0\0\0", 8));
            }
        }
    }
    const std::string firstPacked = bodyOf(get("/rubout.js", "gzip"));
    EXPECT_LT(firstPacked.size(), script.size());

    // A rebuilt script is served as it is now, not as it was packed.
    const std::string rebuilt = "var Module = {rebuilt: true};";
    dir.write("web/rubout.js", rebuilt);
    // Moves the file time two seconds on, so the rewrite can be told from the earlier file even
    // where file times are coarse.
    const auto later = fs::last_write_time(dir.path() / "web/rubout.js") + std::chrono::seconds(2);
    fs::last_write_time(dir.path() / "web/rubout.js", later);
    EXPECT_EQ(gunzipped(bodyOf(get("/rubout.js", "gzip"))), rebuilt);
    EXPECT_EQ(bodyOf(get("/rubout.js", "br")), rebuilt);

    // The game's answers still reach a client that takes packed bodies.
    httplib::Client client("127.0.0.1", port);
    auto config = client.Get("/api/remote_config.jsp?player_id=p&environment=DEV", {{"Accept-Encoding", "gzip, br"}});
    ASSERT_TRUE(config);
    EXPECT_EQ(config->status, 200);
    EXPECT_EQ(config->body, kConfig);
}

TEST_F(WebServingTest, TheGamesEndpointsShareTheOrigin) {
    httplib::Client client("127.0.0.1", port);
    // The same path "/" that gives the index page to a GET takes the game's records by POST, so
    // the method decides between them.
    auto telemetry = client.Post("/?apikey=any", "{}", "application/json");
    ASSERT_TRUE(telemetry);
    EXPECT_EQ(telemetry->status, 200);
    auto config = client.Get("/api/remote_config.jsp?player_id=p&environment=DEV");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->status, 200);
    EXPECT_EQ(config->body, kConfig);
    // Only reads reach the files.
    auto posted = client.Post("/index.html", "{}", "application/json");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 404);
}

TEST(WebServingStart, ListensOnTheHostItIsGivenAndOnlyThere) {
    TempDir dir;
    dir.write("web/index.html", kIndex);
    const std::string config = dir.write("config.json", kConfig);
    const std::string portFile = dir.str() + "/port";
    // Another loopback address stands for a network one: nothing leaves the machine.
    BackendProcess backend({"serve", "--host", "127.0.0.2", "--port", "0", "--port-file", portFile, "--db",
                            dir.str() + "/r.sqlite3", "--config", config, "--web", dir.str() + "/web"},
                           dir.str() + "/backend");
    const auto port = backend.waitForPort(portFile);
    ASSERT_TRUE(port) << backend.err();
    httplib::Client there("127.0.0.2", *port);
    auto answer = there.Get("/");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, kIndex);
    httplib::Client elsewhere("127.0.0.1", *port);
    EXPECT_FALSE(elsewhere.Get("/"));
    // The printed address must hold the given host and the port actually chosen, not the 0 that
    // was asked for.
    EXPECT_NE(backend.out().find("page: http://127.0.0.2:" + std::to_string(*port) + "/maker/?token="),
              std::string::npos)
        << backend.out();
}

// Runs the backend to its end instead of waiting for a port. It must exit with status 2 and name
// the folder in its error text.
TEST(WebServingStart, RefusesAWebFolderThatIsNotThere) {
    TempDir dir;
    const std::string config = dir.write("config.json", kConfig);
    const FinishedRun run = runBackendToEnd({"serve", "--port", "0", "--db", dir.str() + "/r.sqlite3", "--config",
                                             config, "--web", dir.str() + "/no-such-build"},
                                            dir.str() + "/run");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("no-such-build"), std::string::npos) << run.err;
}

}  // namespace web_serving_test
