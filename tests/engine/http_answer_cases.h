#pragma once

#include <cstddef>
#include <string>
#include <vector>

// How a server behaves towards one request and what the game's request must
// read afterwards. One table for every HTTP backend: the curl backend plays
// each case against a loopback server, the browser fetch's mapping is fed
// what a browser reports for the same behaviour.
namespace answer_cases {

enum class Server { Answers, Silent, Refuses };

struct Case {
    const char* name;
    Server server = Server::Answers;
    int status = 200;
    std::string body;
    std::size_t cap = 1 << 20;
    // What the request reads once done.
    bool networkError = false;
    std::string errorHas;  // a part of the error text; "" when none is expected
};

inline std::vector<Case> table() {
    const std::string atCap(1024, 'a');
    const std::string overCap(1025, 'o');
    return {
        {"200 with a body", Server::Answers, 200, "{\"code\":0}", 1 << 20, false, ""},
        {"200 empty", Server::Answers, 200, "", 1 << 20, false, ""},
        {"lowest success edge 201", Server::Answers, 201, "made", 1 << 20, false, ""},
        {"204 no content", Server::Answers, 204, "", 1 << 20, false, ""},
        {"highest success edge 299", Server::Answers, 299, "odd", 1 << 20, false, ""},
        {"redirect is an answer, not followed", Server::Answers, 302, "moved", 1 << 20, false, ""},
        {"lowest client error 400", Server::Answers, 400, "bad", 1 << 20, false, ""},
        {"404 keeps its body", Server::Answers, 404, "no such page", 1 << 20, false, ""},
        {"500 keeps its body", Server::Answers, 500, "server broke", 1 << 20, false, ""},
        {"highest server error 599", Server::Answers, 599, "", 1 << 20, false, ""},
        {"body exactly at the cap", Server::Answers, 200, atCap, 1024, false, ""},
        {"body one byte over the cap", Server::Answers, 200, overCap, 1024, true, "larger than 1024"},
        {"an error page over the cap", Server::Answers, 500, overCap, 1024, true, "larger than 1024"},
        {"silent server times out", Server::Silent, 0, "", 1 << 20, true, "timed out"},
        {"refused connection", Server::Refuses, 0, "", 1 << 20, true, ""},
    };
}

// The time-out the silent case runs with, short to keep the tests quick.
constexpr long kCaseTimeoutMs = 300;

}  // namespace answer_cases
