#include "backend_server.h"

#include <chrono>
#include <memory>
#include <thread>
#include <utility>

#include "body_reader.h"
#include "packed_files.h"
#include "request_framing.h"

namespace backend {

namespace {

constexpr const char* kAnyPath = ".*";

// Set by the check before routing, read by the logger on the same worker:
// a refused request is kept even where the maker's page would have answered.
thread_local bool refusedBeforeRouting = false;

bool isServedMethod(const std::string& method) {
    return method == "GET" || method == "HEAD" || method == "POST" || method == "PUT" || method == "PATCH" ||
           method == "DELETE" || method == "OPTIONS";
}

}  // namespace

BackendServer::BackendServer(const Site& site, RequestRecorder& recorder) : site_(site), recorder_(recorder) {
    server_.set_payload_max_length(kMaxBodyBytes);

    // Other methods (CONNECT, TRACE, PRI) and untrustworthy framing are turned
    // away before any body is read.
    server_.set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        std::optional<Answer> refused;
        if (!isServedMethod(request.method)) {
            refused = Answer{405, "method not allowed\n", "text/plain"};
        } else {
            refused = refuseFraming(request, GuardedServer::currentRequestLine());
        }
        refusedBeforeRouting = refused.has_value();
        if (!refused) return httplib::Server::HandlerResponse::Unhandled;
        response.status = refused->status;
        response.set_content(refused->body, refused->contentType.c_str());
        return httplib::Server::HandlerResponse::Handled;
    });

    const auto withBody = [this](const httplib::Request& request, httplib::Response& response,
                                 const httplib::ContentReader& reader) {
        ReadBody read = readLimitedBody(request, response, reader);
        // The logger records from the request; a streamed body has to be put
        // there. The request object itself is not const, only our view of it.
        const_cast<httplib::Request&>(request).body = std::move(read.body);
        answer(request, response, read.state, request.body);
    };
    const auto withoutBody = [this](const httplib::Request& request, httplib::Response& response) {
        answer(request, response, BodyState::None, request.body);
    };
    server_.Get(kAnyPath, withoutBody);
    server_.Options(kAnyPath, withoutBody);
    server_.Post(kAnyPath, withBody);
    server_.Put(kAnyPath, withBody);
    server_.Patch(kAnyPath, withBody);
    server_.Delete(kAnyPath, withBody);

    // Every answer passes here, also those the server gives by itself
    // (malformed requests, a Content-Length over the limit).
    server_.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        const bool refused = std::exchange(refusedBeforeRouting, false);
        if (!refused && !site_.isRecorded(request.method, request.path)) return;
        recorder_.record(
            {request.method, request.target, request.has_header("access-key"), request.body, response.status});
    });
}

void BackendServer::answer(const httplib::Request& request, httplib::Response& response, BodyState bodyState,
                           const std::string& body) {
    Incoming incoming;
    incoming.method = request.method;
    incoming.path = request.path;
    incoming.params.insert(request.params.begin(), request.params.end());
    if (request.has_header("access-key")) incoming.accessKey = request.get_header_value("access-key");
    incoming.bodyState = bodyState;
    incoming.body = body;
    incoming.acceptsGzip = acceptsGzip(request.get_header_value("Accept-Encoding"));
    Answer reply = site_.answer(incoming);
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) response.set_header(name.c_str(), value);
    if (!reply.sentAsIs) {
        response.set_content(std::move(reply.body), reply.contentType.c_str());
        return;
    }
    // The server packs a plain body itself on every request; one given by a
    // provider of known length goes out untouched.
    auto bytes = std::make_shared<const std::string>(std::move(reply.body));
    response.set_content_provider(bytes->size(), reply.contentType.c_str(),
                                  [bytes](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                      return sink.write(bytes->data() + offset, length);
                                  });
}

int BackendServer::bind(const std::string& host, int port) {
    const int bound = port == 0 ? server_.bind_to_any_port(host) : (server_.bind_to_port(host, port) ? port : -1);
    // Nothing will be served, so a stop has nothing to wait for.
    if (bound < 0) finished_ = true;
    return bound;
}

bool BackendServer::run() {
    bool served = true;
    if (!stopRequested_) served = server_.listen_after_bind();
    finished_ = true;
    return served || stopRequested_;
}

void BackendServer::stop() {
    stopRequested_ = true;
    // The server ignores a stop until it is listening, so one that comes
    // early waits for that moment.
    while (!finished_ && !server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!finished_ && !stopSent_.exchange(true)) server_.stop();
}

}  // namespace backend
