/*
 * Brings the server up from its options and runs it until it stops. Keys and files are checked
 * first, then the database, the web folder and the admin token are opened, then the parts are
 * joined and the port is bound; a failure on the way is logged and gives 2. The parts are locals
 * that refer to one another, so the order they are declared in is also what keeps each alive for
 * those that use it.
 */
#include "serve_command.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "admin_token.h"
#include "backend_server.h"
#include "config_form.h"
#include "console_log.h"
#include "endpoints.h"
#include "engine/platform/build_settings.h"
#include "file_text.h"
#include "maker_page.h"
#include "redaction.h"
#include "request_recorder.h"
#include "request_store.h"
#include "signal_watcher.h"
#include "site.h"
#include "web_files.h"

namespace backend {

namespace {

bool isLoopback(const std::string& host) { return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0; }

// The address a client on this machine uses to reach the server.
std::string baseUrlFor(const std::string& host, int port) {
    std::string shown = host;
    // The two wildcard addresses are for listening on, not for connecting to, so the loopback
    // address of the same family stands in for them.
    if (host == "0.0.0.0") shown = "127.0.0.1";
    if (host == "::") shown = "::1";
    if (shown.find(':') != std::string::npos) shown = "[" + shown + "]";
    return "http://" + shown + ":" + std::to_string(port);
}

// Written whole under another name first, so a reader never sees half a number.
bool writePortFile(const std::string& path, int port) {
    const std::string partial = path + ".partial";
    {
        // The block closes the stream before the rename. A failed open or write leaves the stream
        // in a failed state, so the one test after the flush covers both.
        std::ofstream out(partial, std::ios::trunc);
        out << port << "\n";
        if (!out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(partial, path, ec);
    return !ec;
}

struct CheckedKeys {
    std::string accessKey;
    std::string apiKey;
    bool ok = false;
};

// Both keys are resolved before either is judged, so one run reports both errors. The keys are
// meant for use only when `ok` is set.
CheckedKeys resolveKeys(const ServeOptions& options, ConsoleLog& log) {
    CheckedKeys keys;
    const ResolvedKey access = resolveKey(options.accessKey);
    const ResolvedKey api = resolveKey(options.apiKey);
    if (!access.error.empty()) log.error("access key: " + access.error);
    if (!api.error.empty()) log.error("api key: " + api.error);
    keys.ok = access.error.empty() && api.error.empty();
    keys.accessKey = access.key;
    keys.apiKey = api.key;
    return keys;
}

// Only tests that the files can be read; the contents are dropped. An unreadable configuration
// stops the start, while one that does not parse only gives a warning.
bool checkFiles(const ServeOptions& options, ConsoleLog& log) {
    const auto config = readWholeFile(options.configPath);
    if (!config) {
        log.error("cannot read the configuration file " + options.configPath);
        return false;
    }
    // With exceptions turned off, a failed parse gives a discarded value instead of throwing.
    if (nlohmann::json::parse(*config, nullptr, false).is_discarded()) {
        log.warning("the configuration file " + options.configPath +
                    " is not well-formed JSON; it is answered as it is");
    }
    if (options.iconPath.empty()) return true;
    if (!iconKindOf(options.iconPath)) {
        log.error("the icon " + options.iconPath + " must be an .svg, .png or .jpg file");
        return false;
    }
    if (!readWholeFile(options.iconPath)) {
        log.error("cannot read the icon file " + options.iconPath);
        return false;
    }
    return true;
}

void describeKeys(const CheckedKeys& keys, ConsoleLog& log) {
    if (keys.apiKey.empty()) log.warning("no api key given: telemetry is accepted with any apikey or none");
    if (keys.accessKey.empty())
        log.warning("no access key given: the remote API accepts any access-key header or none");
    // An empty key has had its own warning above. The limit itself is long enough: with 6, a key
    // of five characters is warned about and one of six is not.
    for (const std::string* key : {&keys.accessKey, &keys.apiKey}) {
        if (!key->empty() && key->size() < kShortestScrubbedSecret) {
            log.warning("a key shorter than " + std::to_string(kShortestScrubbedSecret) +
                        " characters is not hidden where a request body repeats it");
        }
    }
}

}  // namespace

int runServe(const ServeOptions& options) {
    ConsoleLog log;
    const CheckedKeys keys = resolveKeys(options, log);
    if (!keys.ok || !checkFiles(options, log)) return 2;

    engine::Result<std::unique_ptr<RequestStore>> opened =
        RequestStore::open(options.dbPath, RequestStore::Access::ReadWrite);
    if (!opened) {
        log.error(opened.error());
        return 2;
    }
    const std::unique_ptr<RequestStore> store = std::move(opened).value();

    std::optional<WebFiles> web;
    if (!options.webDir.empty()) {
        engine::Result<WebFiles> served = WebFiles::open(options.webDir);
        if (!served) {
            log.error(served.error());
            return 2;
        }
        web = std::move(served).value();
    }

    // The token file goes beside the database by default: "data/requests.db" gives
    // "data/admin-token", and a bare "requests.db" gives "admin-token" in the working directory.
    const std::string tokenFile = options.tokenFile.empty()
                                      ? (std::filesystem::path(options.dbPath).parent_path() / "admin-token").string()
                                      : options.tokenFile;
    const auto token = loadOrMakeAdminToken(tokenFile);
    if (!token) {
        log.error(token.error());
        return 2;
    }

    Endpoints endpoints({options.configPath, options.iconPath, keys.accessKey, keys.apiKey}, log);
    ConfigFile configFile(options.configPath);
    // With a browser build, "/" belongs to its index.html, so the maker's page moves to "/maker/".
    MakerPage maker({web ? "/maker/" : "/", token.value(), OpenLinkPolicy::fromSettings(engine::BuildSettings{})},
                    *store, configFile, log);
    // Holds a pointer into `web`, which must not be reset or assigned again from here on.
    const Site site(endpoints, web ? &*web : nullptr, &maker);
    // The token is a secret here too, so a copy of it in a recorded request is scrubbed like the
    // keys.
    RequestRecorder recorder(*store, log, {keys.accessKey, keys.apiKey, token.value()});
    BackendServer server(site, recorder);
    // Declared after the server, so it is destroyed first, and its thread is joined while the
    // server it calls still exists. This holds for the early returns below as well.
    SignalWatcher watcher([&](int signal) {
        log.info(signal == SIGINT ? "stopping on SIGINT" : "stopping on SIGTERM");
        server.stop();
    });

    const int port = server.bind(options.host, options.port);
    if (port < 0) {
        log.error("cannot listen on " + options.host + " port " + std::to_string(options.port));
        return 2;
    }
    // Built from the port that bind() returned, not the one asked for, so it has to wait until the
    // bind is done. A base URL from the options is used unchanged.
    const std::string base = options.baseUrl.empty() ? baseUrlFor(options.host, port) : options.baseUrl;
    endpoints.setBaseUrl(base);
    maker.setBaseUrl(base);
    if (!options.portFile.empty() && !writePortFile(options.portFile, port)) {
        log.error("cannot write the port file " + options.portFile);
        return 2;
    }

    log.info("rubout-backend listening on " + baseUrlFor(options.host, port) + ", keeping requests in " +
             options.dbPath);
    // The placeholder stands where the key goes, so the key itself is not printed.
    log.info("  telemetry:     POST " + base + "/?apikey=" + std::string(kRedacted));
    log.info("  user notice:   POST " + base + "/api/user.jsp");
    log.info("  configuration: GET  " + base + "/api/remote_config.jsp (from " + options.configPath + ")");
    if (!endpoints.iconRoute().empty()) log.info("  icon:          GET  " + base + endpoints.iconRoute());
    if (web) log.info("  browser build: GET  " + base + "/ (from " + options.webDir + ")");
    // The one line that shows the token: the maker opens the page from it.
    log.info("page: " + baseUrlFor(options.host, port) + maker.pagePath().substr(0, maker.pagePath().size() - 1) +
             "/?token=" + token.value());
    if (!isLoopback(options.host))
        log.warning("listening on " + options.host + ": other machines can reach this server");
    describeKeys(keys, log);

    const bool served = server.run();
    log.info(served ? "stopped" : "the server stopped on an error");
    // An error while serving gives 1, which keeps it apart from the 2 of a failed start.
    return served ? 0 : 1;
}

}  // namespace backend
