// Main-thread cost of the transport. Budget: under 100 microseconds for a
// frame with 50 requests in flight.

#include <benchmark/benchmark.h>

#include "budget_table.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/http/http_client.h"
#include "engine/loopback_http_server.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/static_entry_seam.h"
#include "net/log_manager.h"
#include "net/net_monobehavior.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

constexpr std::size_t kInFlight = 50;

struct Bench {
    explicit Bench(const loopback::Server& server) {
        engine::Runtime::Options o;
        o.dataDir = dir.str();
        o.fixedStep = 1.0 / 60.0;
        o.paceFixedStepWhileRequestsInFlight = false;  // measure the frame, not the wait for real time
        o.settings.packageId = "com.rubout.game";
        o.settings.remoteApiHost = "http://127.0.0.1:" + std::to_string(server.port());
        o.settings.accessKey = "3f2b8c1e-9a4d-4e6f-8b7a-1c2d3e4f5a6b";
        o.settings.loggingEndpoints = {{"com.rubout.game", server.url("/?apikey=Zq8Xw2Lm4Np6Rt0Vy3Bc5Df7Gh9Jk1Ms")}};
        o.device.deviceId = "6f1e0c2a-5b3d-4c8e-9a7f-2d4b6c8e0f1a";
        rt = std::make_unique<engine::Runtime>(std::move(o));
        staticEntries.emplace(*rt);
        rt->log.setEchoToStderr(false);
        transport = rt->world.createObject("NetMonobehavior")->addComponent<NetMonobehavior>();
        transport->timeoutMs = 60000;
        rt->frame();  // start-up: the notice and the query
    }

    TempDir dir;
    std::optional<engine::StaticEntrySeam::Installation> staticEntries;  // as the assembly installs its runtime
    std::unique_ptr<engine::Runtime> rt;
    NetMonobehavior* transport = nullptr;
};

// A steady frame: 50 requests held open by the server, each routine checking its own.
void BM_NetFrame50InFlight(benchmark::State& state) {
    loopback::Server server([](const loopback::ReceivedRequest&) {
        loopback::Reply reply;
        reply.neverAnswer = true;
        return reply;
    });
    Bench bench(server);
    while (bench.rt->requestsInFlight() < kInFlight) {
        LogManager::LogLevel(3, LevelDifficulty::Easy, 12, PassLevelStatus::Fail, "storymode");
    }
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (server.received().size() < kInFlight && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    if (bench.rt->requestsInFlight() != kInFlight) state.SkipWithError("requests ended before the frame was measured");

    for (auto _ : state) bench.rt->frame();
}
BENCHMARK(BM_NetFrame50InFlight)->Unit(benchmark::kMicrosecond);
RUBOUT_BUDGET("BM_NetFrame50InFlight", 100, "us", "transport frame, 50 requests in flight");

// One telemetry call as game code makes it: record, body, log lines, request handed over.
void BM_NetLogLevelSend(benchmark::State& state) {
    loopback::Server server([](const loopback::ReceivedRequest&) {
        loopback::Reply reply;
        reply.body = "ok";
        return reply;
    });
    Bench bench(server);
    std::size_t sent = 0;
    for (auto _ : state) {
        LogManager::LogLevel(3, LevelDifficulty::Easy, 12, PassLevelStatus::Fail, "storymode");
        if (++sent % kInFlight == 0) {
            state.PauseTiming();
            bench.rt->http().waitAll(10s);
            bench.rt->frame();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_NetLogLevelSend)->Unit(benchmark::kMicrosecond);

}  // namespace
