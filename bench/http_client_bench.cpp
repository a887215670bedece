// Main-thread cost of HTTP per frame. Budget: under 100 microseconds for a
// frame with 50 requests in flight.

#include <benchmark/benchmark.h>

#include "budget_table.h"

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/http/http_client.h"
#include "engine/loopback_http_server.h"

namespace {

using namespace std::chrono_literals;

constexpr int kRequests = 50;

engine::HttpRequestSpec telemetryPost(const loopback::Server& server) {
    engine::HttpRequestSpec spec;
    spec.method = engine::HttpRequestSpec::Method::Post;
    spec.url = server.url("/log");
    spec.headers = {{"Accept", "text/json"}, {"Content-Type", "application/json"}};
    spec.body = R"({"level":12,"status":"PASS","platform":"android","version":"1.0","country":"EN"})";
    spec.chunkedUpload = true;
    spec.timeoutMs = 60000;
    return spec;
}

std::size_t pollAll(const std::vector<std::shared_ptr<engine::HttpRequest>>& requests) {
    std::size_t done = 0;
    for (const auto& request : requests) done += request->isDone() ? 1 : 0;
    return done;
}

// A steady frame: 50 requests held open by the server, the game checks each.
void BM_HttpFramePoll50InFlight(benchmark::State& state) {
    loopback::Server server([](const loopback::ReceivedRequest&) {
        loopback::Reply reply;
        reply.neverAnswer = true;
        return reply;
    });
    engine::HttpClient client;
    std::vector<std::shared_ptr<engine::HttpRequest>> requests;
    for (int i = 0; i < kRequests; ++i) requests.push_back(client.start(telemetryPost(server)));
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (server.received().size() < kRequests && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    if (client.inFlight() != kRequests) state.SkipWithError("requests ended before the frame was measured");

    for (auto _ : state) {
        benchmark::DoNotOptimize(pollAll(requests));
        benchmark::DoNotOptimize(client.inFlight());
    }
}
BENCHMARK(BM_HttpFramePoll50InFlight);
RUBOUT_BUDGET("BM_HttpFramePoll50InFlight", 100, "us", "HTTP frame, 50 requests in flight");

// The worst frame: 50 requests started at once, then each checked, while the
// worker takes them over and connects. The slow server keeps them in flight.
void BM_HttpFrameStart50AndPoll(benchmark::State& state) {
    loopback::Server server([](const loopback::ReceivedRequest&) {
        loopback::Reply reply;
        reply.delay = 30ms;
        return reply;
    });
    engine::HttpClient client;
    std::vector<std::shared_ptr<engine::HttpRequest>> requests;
    requests.reserve(kRequests);
    for (auto _ : state) {
        for (int i = 0; i < kRequests; ++i) requests.push_back(client.start(telemetryPost(server)));
        benchmark::DoNotOptimize(pollAll(requests));

        state.PauseTiming();
        if (!client.waitAll(10s)) state.SkipWithError("requests did not finish");
        requests.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HttpFrameStart50AndPoll)->Iterations(60)->Unit(benchmark::kMicrosecond);
RUBOUT_BUDGET("BM_HttpFrameStart50AndPoll", 100, "us", "HTTP frame, 50 requests started and checked");

// A frame with nothing in flight.
void BM_HttpFramePollIdle(benchmark::State& state) {
    engine::HttpClient client;
    for (auto _ : state) benchmark::DoNotOptimize(client.inFlight());
}
BENCHMARK(BM_HttpFramePollIdle);

}  // namespace
