/*
 * Runs the HTTP side of telemetry and remote configuration. awake copies the build settings into
 * the component, and start passes the logging address to NetManager, which sends through this same
 * component. IESend and IEGet fill in a request, startRequest starts or refuses it at once, and
 * the finish routine waits for the end, judges the answer, runs one callback and logs the outcome.
 * Lines written through logLine have known secrets removed first.
 */
#include "net/net_monobehavior.h"

#include <exception>
#include <iostream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/log_text.h"
#include "engine/http/http_client.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/static_entry_seam.h"
#include "net/net_manager.h"
#include "net/running_engine.h"

namespace {

bool isWebAddress(std::string_view url) { return url.starts_with("https://") || url.starts_with("http://"); }

// A redirect is not followed (it would carry the headers, access key included,
// elsewhere), so the request never reached its end: a failure for both methods.
bool isRedirect(long status) { return status >= 300 && status < 400; }

// Addresses without a key add an empty string here; SecretRedactor drops it along with other very
// short entries.
std::vector<std::string> secretsOf(const std::string& accessKey, const std::map<std::string, std::string>& endpoints) {
    std::vector<std::string> secrets{accessKey};
    for (const auto& [package, address] : endpoints) secrets.push_back(apiKeyOf(address));
    return secrets;
}

}  // namespace

void NetMonobehavior::awake() {
    const engine::BuildSettings* found = engine::serviceFor<engine::BuildSettings>(*this);
    // A later duplicate, or a component without build settings, keeps its initial field values.
    if (!isInstance() || !found) return;
    const engine::BuildSettings& settings = *found;
    endpoints = settings.loggingEndpoints;
    accessKey = settings.accessKey;
    remoteApiHost = settings.remoteApiHost;
    // An unknown name leaves eviroment as it was, which is RELEASED unless something changed it.
    if (auto named = evironmentNamed(settings.environment)) {
        eviroment = *named;
    } else {
        engine::logWarning("transport: environment \"" + settings.environment +
                           "\" is neither RELEASED nor DEV; using " + memberName(eviroment));
    }
}

void NetMonobehavior::start() {
    const engine::BuildSettings* settings = engine::serviceFor<engine::BuildSettings>(*this);
    if (!isInstance() || !settings) return;
    const std::string address = endpointFor(settings->packageId);
    logLine(engine::Log::Level::Info, "Start Connect With: " + address);
    // Start is called even with an empty address. Records bound for the logging endpoint are then
    // refused by startRequest, while the user notice and the configuration query use remoteApiHost
    // instead.
    NetManager::Instance().Start(address);
}

std::string NetMonobehavior::endpointFor(const std::string& packageId) const {
    auto row = endpoints.find(packageId);
    return row == endpoints.end() ? std::string() : row->second;
}

NetMonobehavior::Started NetMonobehavior::startRequest(engine::HttpRequestSpec spec) const {
    Started started;
    // Copied before spec is moved away, because finish needs the address for its response and log
    // lines.
    started.url = spec.url;
    // Reachability is not asked: a request is simply tried, and fails by
    // itself without a network, as on a device (and a local server on
    // loopback stays reachable when the outside world is not).
    if (spec.url.empty()) {
        started.refusal = "not sent: there is no address to send to";
    } else if (!isWebAddress(spec.url)) {
        started.refusal = "not sent: the address is not an http or https address";
    } else {
        // An error raised here leaves through IESend or IEGet before any routine exists, and
        // reaches the catch in NetManager::Send or LoadEvent.
        started.request = runningEngine(*this).http().start(std::move(spec));
    }
    return started;
}

// An ordinary function, not a coroutine: the request starts during this call, and only finish is
// suspended.
engine::Routine NetMonobehavior::IESend(std::string uri, std::string data, bool isRequireKey,
                                        WebCallback callbackSuccess, WebCallback callbackError) {
    engine::HttpRequestSpec spec;
    spec.method = engine::HttpRequestSpec::Method::Post;
    spec.url = std::move(uri);
    spec.headers = {{"Accept", "text/json"}, {"Content-Type", "application/json"}};
    if (isRequireKey) spec.headers.emplace_back("access-key", accessKey);
    spec.body = std::move(data);
    spec.chunkedUpload = true;
    spec.timeoutMs = timeoutMs;
    spec.maxResponseBytes = kMaxResponseBytes;
    // Any answer from the server, error pages included, counts as delivered; a redirect does not.
    return finish(startRequest(std::move(spec)), {false, "Response-Send"}, std::move(callbackSuccess),
                  std::move(callbackError));
}

// A query always carries the access key, and unlike a send it treats statuses of 400 and above as
// failures. A 404 therefore goes to callbackError here, but to callbackSuccess for a send.
engine::Routine NetMonobehavior::IEGet(std::string url, WebCallback callbackSuccess, WebCallback callbackError) {
    engine::HttpRequestSpec spec;
    spec.method = engine::HttpRequestSpec::Method::Get;
    spec.url = std::move(url);
    spec.headers = {{"access-key", accessKey}};
    spec.timeoutMs = timeoutMs;
    spec.maxResponseBytes = kMaxResponseBytes;
    return finish(startRequest(std::move(spec)), {true, "Response-Get"}, std::move(callbackSuccess),
                  std::move(callbackError));
}

namespace {

// A request refused before it reached the client ends in the next frame,
// like a fast network failure, so its notifications never run inside the send.
engine::WaitUntil finished(const std::shared_ptr<engine::HttpRequest>& request) {
    if (!request) {
        return engine::WaitUntil{[] { return true; }};
    }
    return engine::waitFor(request);
}

// Refused and network-failed requests yield only the address and an error text. A real answer
// brings its status and body even when the status is a failure, so an error callback can still
// read what the server said.
WebResponse responseOf(const std::string& url, const std::shared_ptr<engine::HttpRequest>& request,
                       const std::string& refusal, bool statusIsFailure) {
    WebResponse response;
    response.url = url;
    if (!request) {
        response.error = refusal;
        return response;
    }
    if (request->networkError()) {
        response.error = request->error();
        return response;
    }
    response.status = request->status();
    response.text = request->body();
    if (statusIsFailure) response.error = "HTTP status " + std::to_string(response.status);
    return response;
}

}  // namespace

// The parameters are taken by value because the routine outlives the call that made it; references
// to the caller's objects could dangle after the co_await.
engine::Routine NetMonobehavior::finish(Started started, AnswerRule rule, WebCallback callbackSuccess,
                                        WebCallback callbackError) {
    co_await finished(started.request);
    // A refused request has a null pointer, so this test comes first and the status is read only
    // from a request that got an answer.
    const bool networkFailure = !started.request || started.request->networkError();
    const bool failed = networkFailure || isRedirect(started.request->status()) ||
                        (rule.errorStatusFails && started.request->status() >= 400);
    // The last argument is true only for a failure judged by status. A query answered with 500
    // gets the error "HTTP status 500"; a send answered with 500 is delivered, with no error text.
    const WebResponse response = responseOf(started.url, started.request, started.refusal, failed && !networkFailure);
    if (failed) {
        // When the error callback itself fails, notify has logged that and the warning below is
        // left out. Without a callback the warning is still written.
        if (callbackError && !notify(callbackError, response)) co_return;
        logWarning(response.url + ": " + response.error);
        co_return;
    }
    // The answer line comes after the callback, so it appears only for an answer whose handling
    // succeeded.
    if (callbackSuccess && !notify(callbackSuccess, response)) co_return;
    logLine(engine::Log::Level::Info, std::string(rule.answerLine) + ": " + response.text + " ");
}

// Both ways a callback can fail, an error result or a standard exception, become one logged line
// and false, so neither escapes into the routine.
bool NetMonobehavior::notify(const WebCallback& callback, const WebResponse& response) const {
    try {
        if (engine::Result<void> handled = callback(response); !handled) {
            logLine(engine::Log::Level::Error, handled.error());
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        // A receiver is outside code: what it raises ends its answer like a failure.
        logLine(engine::Log::Level::Error, e.what());
        return false;
    }
}

std::string NetMonobehavior::remoteConfigAddress(const std::string& keyValue, const std::string& deviceId) const {
    // Sent as the servers read it: nothing is percent-encoded.
    std::string address = remoteApiHost + "/api/remote_config.jsp?player_id=" + deviceId;
    if (!keyValue.empty()) address += "&key=" + keyValue;
    address += "&environment=" + memberName(eviroment);
    return address;
}

// An error while preparing the query is printed and goes no further, so the caller cannot tell
// from this call that no request went out.
void NetMonobehavior::LoadEvent(const std::string& keyValue, WebCallback callbackSuccess, WebCallback callbackError) {
    try {
        const std::string address = remoteConfigAddress(keyValue, runningEngine(*this).device().deviceId);
        logLine(engine::Log::Level::Info, "_url: " + address);
        startRoutine(IEGet(address, std::move(callbackSuccess), std::move(callbackError)));
    } catch (const std::exception& e) {
        std::cout << engine::escapeForLog(redact(e.what())) << std::endl;
    }
}

// The redactor is rebuilt from the present fields on each call, so a changed access key or
// endpoint table takes effect at once.
std::string NetMonobehavior::redact(std::string_view text) const {
    return SecretRedactor(secretsOf(accessKey, endpoints))(text);
}

void NetMonobehavior::logLine(engine::Log::Level level, std::string_view text) const {
    engine::Log::current().write(level, redact(text));
}

std::string NetMonobehavior::redactForLog(std::string_view text) {
    // Reads the slot directly instead of calling Instance(), which could create a transport, or
    // throw without an engine, just to write a log line.
    if (NetMonobehavior* live = _instance.get()) return live->redact(text);
    if (const engine::Runtime* rt = engine::StaticEntrySeam::runtime()) {
        return SecretRedactor(secretsOf(rt->settings().accessKey, rt->settings().loggingEndpoints))(text);
    }
    // With no settings to read, no secret values are known; only those recognisable by their place
    // in an address are removed.
    return redactAddressSecrets(text);
}
