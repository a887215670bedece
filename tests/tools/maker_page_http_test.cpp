/*
 * Starts a real backend and checks its maker page over HTTP: who may see it, how a configuration
 * form is saved, and where it lives beside a browser build. Each test calls start() first, which
 * launches the process and takes the page address and token from its printed output; the requests
 * that follow depend on both. Results are checked in the answers and also in what the process
 * leaves behind: the configuration file, the stored requests and the log.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/temp_dir.h"
#include "tools/backend_process.h"
#include "tools/request_rows.h"

namespace maker_page_http_test {

using Json = nlohmann::json;

// Tests compare the file with this text byte for byte to show that a refused save wrote nothing.
const std::string kConfig = R"({"code":"200","msg":"","data":{"Rate_indexShow":5,"Rate_levelStartShow":3}})";

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class MakerPageHttpTest : public ::testing::Test {
protected:
    // Called by each test instead of being a SetUp, since the arguments differ and a web directory
    // has to be filled before the launch.
    void start(std::vector<std::string> extra) {
        configPath = dir.write("remote_config.json", kConfig);
        const std::string portFile = dir.str() + "/port";
        std::vector<std::string> args{"serve", "--port", "0",        "--port-file", portFile,
                                      "--db",  dbPath,   "--config", configPath};
        args.insert(args.end(), extra.begin(), extra.end());
        backend = std::make_unique<BackendProcess>(args, dir.str() + "/backend");
        const auto chosen = backend->waitForPort(portFile);
        ASSERT_TRUE(chosen) << backend->err();
        port = *chosen;
        std::smatch found;
        // Kept in a named string because the match results point into it and are read afterwards.
        const std::string out = backend->out();
        ASSERT_TRUE(std::regex_search(out, found, std::regex(R"(page: (http://[^ ]+/)\?token=([0-9a-f]+)\n)"))) << out;
        pageUrl = found[1];
        token = found[2];
    }

    httplib::Client client() const { return httplib::Client("127.0.0.1", port); }

    TempDir dir;
    // The initializer of dbPath uses dir, so dir has to be declared above it.
    std::string configPath, dbPath = dir.str() + "/requests.sqlite3";
    std::unique_ptr<BackendProcess> backend;
    int port = 0;
    std::string pageUrl, token;
};

TEST_F(MakerPageHttpTest, WithoutTheTokenThePageAndItsDataShowNothing) {
    start({});
    EXPECT_EQ(pageUrl, "http://127.0.0.1:" + std::to_string(port) + "/");
    // The token is kept beside the database, for the owner only.
    EXPECT_EQ(readText(dir.str() + "/admin-token"), token + "\n");
    httplib::Client c = client();
    ASSERT_TRUE(c.Post("/api/user.jsp", R"({"player_id":"p-1"})", "application/json"));

    // As long as the real token but certain to differ in its first character: a token starting
    // with 'a' gives all 'b', any other gives all 'a'.
    const std::string wrong = std::string(token.size(), token[0] == 'a' ? 'b' : 'a');
    const std::vector<std::string> targets{"/", "/maker/api/requests", "/maker/api/summary", "/maker/api/config"};
    for (const std::string& target : targets) {
        // No token, an empty one, a wrong one of the right length, and the real one without its
        // first character. The player stored just before gives the refused answers something they
        // could leak.
        for (const std::string& query :
             std::vector<std::string>{"", "?token=", "?token=" + wrong, "?token=" + token.substr(1)}) {
            auto answer = c.Get(target + query);
            ASSERT_TRUE(answer) << target << query;
            EXPECT_EQ(answer->status, 401) << target << query;
            EXPECT_EQ(answer->body.find("p-1"), std::string::npos) << target << query;
            EXPECT_EQ(answer->body.find("Rate_"), std::string::npos) << target << query;
        }
        auto answer = c.Get(target + "?token=" + token);
        ASSERT_TRUE(answer) << target;
        EXPECT_EQ(answer->status, 200) << target;
    }
    auto refused = c.Post("/maker/api/config?token=" + wrong, R"({"values":{}})", "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 401);
    EXPECT_EQ(readText(configPath), kConfig);

    // By now the page has had 16 refused reads, 4 accepted ones and a refused save, yet just the
    // one game request may be listed.
    auto listed = c.Get("/maker/api/requests?token=" + token);
    ASSERT_TRUE(listed);
    const Json requests = Json::parse(listed->body)["requests"];
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["kind"], "user notice");
    EXPECT_EQ(requests[0]["player"], "p-1");

    // The page's own traffic is not the game's: it is not kept, and the token is nowhere.
    const auto rows = readStoredRequests(dbPath);
    ASSERT_EQ(rows.size(), 1u);
    // Stopped first, so that the output and the database files are no longer being written when
    // they are searched.
    ASSERT_EQ(backend->stop(SIGTERM), 0);
    const std::string out = backend->out() + backend->err();
    // Equal first and last positions mean one occurrence, as start() has already found the token
    // there.
    EXPECT_EQ(out.find(token), out.rfind(token)) << "the token is printed once, on the page line";
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        // A prefix match, so SQLite's side files such as the -wal one are searched too, while
        // admin-token, which holds the token on purpose, is left out.
        if (entry.path().filename().string().rfind("requests.sqlite3", 0) == 0) {
            EXPECT_EQ(readText(entry.path()).find(token), std::string::npos) << entry.path();
        }
    }
}

TEST_F(MakerPageHttpTest, ASavedFormIsTheNextAnswerAndABadOneChangesNothing) {
    start({});
    httplib::Client c = client();
    auto form = c.Get("/maker/api/config?token=" + token);
    ASSERT_TRUE(form);
    Json values = Json::object();
    const Json fields = Json::parse(form->body)["fields"];
    // Builds a complete form: a field with no value yet gets the zero, false or empty string of
    // its type, so that null is never sent back.
    for (const Json& field : fields) {
        const std::string type = field["type"];
        values[field["name"].get<std::string>()] = !field["value"].is_null() ? field["value"]
                                                   : type == "int32"         ? Json(0)
                                                   : type == "bool"          ? Json(false)
                                                   : type == "float32"       ? Json(0.0)
                                                                             : Json("");
    }
    // Two faults in one copy: both fields must be reported, not just the first, while values stays
    // good for the save below.
    Json bad = values;
    bad["Rate_levelStartShow"] = -4;
    bad["Push_Adr_linkGame"] = "javascript:alert(1)";
    auto refused = c.Post("/maker/api/config?token=" + token, Json({{"values", bad}}).dump(), "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
    const Json errors = Json::parse(refused->body)["errors"];
    EXPECT_TRUE(errors.contains("Rate_levelStartShow"));
    EXPECT_TRUE(errors.contains("Push_Adr_linkGame"));
    EXPECT_EQ(readText(configPath), kConfig);

    // Changes 3 to 1 and sends the other fields back as read, so the next game answer, without a
    // restart, must show 1 here and still 5 for Rate_indexShow.
    values["Rate_levelStartShow"] = 1;
    auto saved = c.Post("/maker/api/config?token=" + token, Json({{"values", values}}).dump(), "application/json");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->status, 200) << saved->body;
    auto answer = c.Get("/api/remote_config.jsp?player_id=p&environment=DEV");
    ASSERT_TRUE(answer);
    EXPECT_EQ(Json::parse(answer->body)["data"]["Rate_levelStartShow"], 1);
    EXPECT_EQ(Json::parse(answer->body)["data"]["Rate_indexShow"], 5);
    // One line each in the backend's log: the refusal naming its fields, then the save.
    const std::string out = backend->out() + backend->err();
    EXPECT_NE(out.find("not saved: Push_Adr_linkGame the scheme \"javascript\""), std::string::npos) << out;
    EXPECT_NE(out.find("saved the configuration to " + configPath), std::string::npos) << out;
}

TEST_F(MakerPageHttpTest, BesideABrowserBuildThePageMovesToMaker) {
    dir.write("web/index.html", "<!doctype html><title>game</title>");
    start({"--web", dir.str() + "/web"});
    EXPECT_EQ(pageUrl, "http://127.0.0.1:" + std::to_string(port) + "/maker/");
    httplib::Client c = client();
    auto game = c.Get("/");
    ASSERT_TRUE(game);
    EXPECT_EQ(game->body, "<!doctype html><title>game</title>");
    auto page = c.Get("/maker/?token=" + token);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("maker"), std::string::npos);
    // The page loads nothing from elsewhere and keeps its token out of Referers.
    EXPECT_EQ(page->get_header_value("Content-Security-Policy").rfind("default-src 'self'", 0), 0u);
    EXPECT_EQ(page->get_header_value("Referrer-Policy"), "no-referrer");
    // Moving the page must not open it: without the token the new address is refused as well.
    auto locked = c.Get("/maker/");
    ASSERT_TRUE(locked);
    EXPECT_EQ(locked->status, 401);
}

}  // namespace maker_page_http_test
