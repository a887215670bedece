// Hostile links through the open-link service: a table of links that the remote
// configuration or a settings file could carry, each marked with what must happen.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/runtime/static_entry_seam.h"
#include "platform/open_link.h"
#include "support/temp_dir.h"

namespace {

struct LinkCase {
    std::string link;
    bool opens;
};

engine::BuildSettings hostileLinkSettings() {
    engine::BuildSettings s;
    s.links.storeAppPage = "https://store.example/app?id=";
    s.links.communityDeepLink = "rubout-community://group/412345";
    return s;
}

// Shell payloads that leave a trace in the folder if anything ever runs them.
std::vector<std::string> shellPayloads(const std::string& canary) {
    const std::string touch = "touch${IFS}" + canary;
    return {"$(" + touch + ")",
            "`" + touch + "`",
            ";" + touch,
            "|" + touch,
            "&&" + touch,
            "||" + touch,
            "&" + touch,
            ">" + canary,
            "$((1+1))",
            "${HOME}",
            "'\"'",
            "\\",
            "!!",
            "*",
            "?",
            "~",
            "%24%28" + touch + "%29"};
}

std::vector<LinkCase> hostileLinks(const std::string& canary) {
    std::vector<LinkCase> cases;
    // Shell characters in links of an allowed scheme: handed over as they are, never to a shell.
    for (const std::string& payload : shellPayloads(canary)) {
        cases.push_back({"https://example.com/" + payload, true});
        cases.push_back({"http://example.com/?q=" + payload, true});
        cases.push_back({"rubout-community://group/" + payload, true});
    }
    // Percent-encoded control characters stay text; nothing decodes them on the way.
    for (const char* encoded :
         {"%00", "%0a", "%0d", "%0d%0a", "%09", "%1b", "%7f", "%20", "%ff", "%c0%80", "%e2%80%ae"}) {
        cases.push_back({std::string("https://example.com/a") + encoded + "b", true});
        cases.push_back({std::string("https://example.com/?next=") + encoded + "--help", true});
    }
    // Upper case schemes, user parts, odd but legal forms, bytes beyond ASCII.
    for (const char* link :
         {"HTTPS://EXAMPLE.COM/", "HtTp://example.com", "https://user:pass@example.com/", "https://example.com:99999/",
          "https://[::1]/", "http://127.0.0.1/", "https:example.com", "https://exa\xc3\xa9mple.com/",
          "https://example.com/\xe2\x80\xae", "https://example.com/#-rf", "https:--version", "RUBOUT-COMMUNITY://x",
          "https://store.example/app?id=com.x"})
        cases.push_back({link, true});
    // Very long links of an allowed scheme.
    for (std::size_t length : {1000u, 8000u, 100000u})
        cases.push_back({"https://example.com/" + std::string(length, 'a'), true});

    // Schemes the game does not open, with and without payloads.
    const std::vector<std::string> otherSchemes = {"javascript:alert(1)",
                                                   "JaVaScRiPt:alert(1)",
                                                   "file:///etc/passwd",
                                                   "file://localhost/etc/shadow",
                                                   "data:text/html,<script>alert(1)</script>",
                                                   "vbscript:msgbox",
                                                   "ftp://example.com/",
                                                   "sftp://example.com/",
                                                   "ssh://root@example.com",
                                                   "telnet://example.com",
                                                   "smb://server/share",
                                                   "nfs://server/x",
                                                   "mailto:a@example.com",
                                                   "tel:+100",
                                                   "sms:+100",
                                                   "intent://scan/#Intent;scheme=zxing;end",
                                                   "chrome://settings",
                                                   "about:blank",
                                                   "ms-settings:privacy",
                                                   "x-man-page://ls",
                                                   "vnc://example.com",
                                                   "ldap://example.com",
                                                   "jar:file:///x!/y",
                                                   "view-source:https://example.com",
                                                   "blob:https://example.com/1",
                                                   "ws://example.com",
                                                   "wss://example.com",
                                                   "gopher://example.com",
                                                   "irc://example.com",
                                                   "steam://run/1",
                                                   "zoommtg://x",
                                                   "itms-services://?action=download",
                                                   "fb://group/412345",
                                                   "httpx://example.com",
                                                   "http+unix://%2Fvar%2Frun",
                                                   "https.evil://x",
                                                   "h-t-t-p://x",
                                                   "shell:startup",
                                                   "cmd:calc",
                                                   "exec:/bin/sh",
                                                   "ghelp:x",
                                                   "apt:sl",
                                                   "snap:x",
                                                   "help:x",
                                                   "man:ls"};
    for (const std::string& link : otherSchemes) cases.push_back({link, false});
    for (const std::string& payload : shellPayloads(canary)) {
        cases.push_back({"file:///tmp/" + payload, false});
        cases.push_back({"javascript:" + payload, false});
    }
    // A leading dash or no scheme at all: it could be read as an option of the opener.
    for (const char* link : {"-https://example.com",
                             "--help",
                             "-e",
                             "--",
                             "-",
                             "--version=https://x",
                             "-x https://x",
                             "//example.com",
                             "example.com",
                             "/etc/passwd",
                             "./run.sh",
                             "~/x",
                             "$HOME",
                             ":https//x",
                             "1http://x",
                             "+https://x",
                             ".https://x",
                             "ht tp://x",
                             "http",
                             "https//example.com",
                             "h@ttp://x",
                             "ht_tp://x",
                             "\xc3\xa9http://x"})
        cases.push_back({link, false});
    // Spaces, new lines and other control characters anywhere in a link of an allowed scheme.
    const std::vector<std::string> controls = {" ",    "\n",   "\r",   "\r\n", "\t",   std::string(1, '\0'),
                                               "\x1b", "\x7f", "\x01", "\x0b", "\x0c", "\x1f"};
    for (const std::string& c : controls) {
        cases.push_back({"https://example.com/a" + c + "b", false});
        cases.push_back({c + "https://example.com/", false});
        cases.push_back({"https://example.com/" + c, false});
        cases.push_back({"https://example.com/" + c + "--help", false});
        cases.push_back({"https://example.com/" + c + "touch " + canary, false});
    }
    cases.push_back({"", false});
    cases.push_back({"https://example.com/" + std::string(100000, 'a') + "\n", false});
    return cases;
}

struct LinkRun {
    explicit LinkRun(bool withHook) {
        engine::Runtime::Options o;
        o.dataDir = dir.str();
        o.headless = false;  // the hand-over to the desktop, not the headless log line
        o.fixedStep = 1.0 / 60.0;
        o.settings = hostileLinkSettings();
        rt = std::make_unique<engine::Runtime>(std::move(o));
        staticEntries.emplace(*rt);
        rt->log.setEchoToStderr(false);
        rt->log.setCapture(true);
        if (withHook) rt->openLink = [this](const std::string& link) { handed.push_back(link); };
    }
    TempDir dir;
    std::optional<engine::StaticEntrySeam::Installation> staticEntries;  // as the assembly installs its runtime
    std::unique_ptr<engine::Runtime> rt;
    std::vector<std::string> handed;
};

std::string shown(const std::string& link) {
    std::string out;
    for (unsigned char c : link.substr(0, 80)) {
        if (c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + (link.size() > 80 ? "..." : "");
}

TEST(OpenLinkHostile, OnlyLinksOfTheAllowedSchemesReachTheDesktopByteForByte) {
    LinkRun run(true);
    const std::string canary = (run.dir.path() / "canary").string();
    const std::vector<LinkCase> cases = hostileLinks(canary);
    ASSERT_GE(cases.size(), 200u);
    std::vector<std::string> expected;
    for (const LinkCase& c : cases) {
        const std::size_t before = run.handed.size();
        openLink(c.link);
        EXPECT_EQ(run.handed.size() - before, c.opens ? 1u : 0u) << shown(c.link);
        if (c.opens) expected.push_back(c.link);
    }
    EXPECT_EQ(run.handed, expected);  // in order, each exactly as given
    EXPECT_FALSE(std::filesystem::exists(canary));
    // Every refusal is one log line.
    std::size_t refusals = 0;
    for (const auto& line : run.rt->log.captured()) refusals += line.find("open-link: refused") != std::string::npos;
    EXPECT_EQ(refusals, cases.size() - expected.size());
}

// The desktop's opener is started without a shell: a stand-in for it, first on the
// PATH, records the arguments it was given, and no payload leaves its trace. The opener
// runs on its own after the hand-over, so each run writes its own record.
TEST(OpenLinkHostile, TheDesktopOpenerGetsTheLinkAsOneArgumentAndNoShellRunsIt) {
    LinkRun run(false);
    const std::filesystem::path records = run.dir.path() / "opened";
    const std::string canary = (run.dir.path() / "canary").string();
    const std::string bin = (run.dir.path() / "bin").string();
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(records);
    const std::string opener = bin + "/xdg-open";
    {
        std::ofstream out(opener);
        out << "#!/bin/sh\nprintf '%s\\001%s' \"$#\" \"$1\" > '" << records.string() << "/'$$.part\n"
            << "mv '" << records.string() << "/'$$.part '" << records.string() << "/'$$.link\n";
    }
    ::chmod(opener.c_str(), 0755);
    const char* oldPath = ::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    ::setenv("PATH", (bin + ":" + savedPath).c_str(), 1);

    std::vector<std::string> expected;
    for (const LinkCase& c : hostileLinks(canary)) {
        openLink(c.link);
        if (c.opens) expected.push_back(c.link);
    }
    ::setenv("PATH", savedPath.c_str(), 1);

    auto finished = [&] {
        std::size_t n = 0;
        for (const auto& e : std::filesystem::directory_iterator(records)) n += e.path().extension() == ".link";
        return n;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (finished() < expected.size() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // none more than expected arrives late

    std::vector<std::string> received;
    for (const auto& e : std::filesystem::directory_iterator(records)) {
        if (e.path().extension() != ".link") continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string record = text.str();
        const std::size_t mark = record.find('\001');
        ASSERT_NE(mark, std::string::npos);
        EXPECT_EQ(record.substr(0, mark), "1") << "the opener got more than one argument";
        received.push_back(record.substr(mark + 1));
    }
    // The openers finish in any order.
    std::sort(received.begin(), received.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(received, expected);
    EXPECT_FALSE(std::filesystem::exists(canary));
}

}  // namespace
