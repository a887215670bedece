#include <benchmark/benchmark.h>

#include "budget_table.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/http/http_client.h"
#include "engine/http/web_picture_download.h"
#include "engine/loopback_http_server.h"
#include "engine/render/web_picture_decode.h"

namespace {

// A 512x512 icon as a shop would serve it: smooth shapes and some grain, so the
// file is neither trivially small nor incompressible noise.
std::string iconFile(bool jpeg) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 512, 512, 32, SDL_PIXELFORMAT_RGBA32);
    std::mt19937 grain(7);
    auto* px = static_cast<std::uint8_t*>(s->pixels);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            std::uint8_t* p = px + y * s->pitch + x * 4;
            const int noise = static_cast<int>(grain() % 16);
            p[0] = static_cast<std::uint8_t>((x / 2 + noise) & 0xFF);
            p[1] = static_cast<std::uint8_t>((y / 2 + noise) & 0xFF);
            p[2] = static_cast<std::uint8_t>(((x + y) / 4) & 0xFF);
            p[3] = 255;
        }
    std::vector<char> buffer(4 * 1024 * 1024);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    if (jpeg) IMG_SaveJPG_RW(s, rw, 0, 85);
    else IMG_SavePNG_RW(s, rw, 0);
    const auto size = static_cast<std::size_t>(SDL_RWtell(rw));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return std::string(buffer.data(), size);
}

}  // namespace

// Decoding the promoted game's icon: done off the main thread, measured here on its own.
static void BM_DecodeIcon512(benchmark::State& state) {
    const std::string file = iconFile(state.range(0) == 1);
    for (auto _ : state) {
        engine::PictureResult picture = engine::decodeWebPicture(file, 1024);
        benchmark::DoNotOptimize(picture);
        if (!picture) state.SkipWithError(picture.error().c_str());
    }
    state.SetLabel(state.range(0) == 1 ? "jpeg" : "png");
    state.counters["file_kib"] = static_cast<double>(file.size()) / 1024.0;
}
BENCHMARK(BM_DecodeIcon512)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Refusing a file that declares 20000x20000 pixels: only its header is read.
static void BM_RefuseHugeDeclaredIcon(benchmark::State& state) {
    std::string file = iconFile(false);
    for (int i : {16, 20}) {
        file[static_cast<std::size_t>(i)] = 0;
        file[static_cast<std::size_t>(i) + 1] = 0;
        file[static_cast<std::size_t>(i) + 2] = 0x4E;
        file[static_cast<std::size_t>(i) + 3] = 0x20;
    }
    for (auto _ : state) benchmark::DoNotOptimize(engine::decodeWebPicture(file, 1024));
}
BENCHMARK(BM_RefuseHugeDeclaredIcon)->Unit(benchmark::kMicrosecond);

// What one icon download costs the main thread: the polls of isDone() frame after
// frame, from the start to the decoded picture (the decoding itself runs on its own thread).
static void BM_IconDownloadMainThreadShare(benchmark::State& state) {
    const std::string file = iconFile(false);
    loopback::Server server([&file](const loopback::ReceivedRequest&) {
        loopback::Reply r;
        r.body = file;
        return r;
    });
    engine::HttpClient http;
    double longestPoll = 0;
    long polls = 0, slowPolls = 0;
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        Clock::duration onMainThread{};
        const Clock::time_point startAt = Clock::now();
        auto download = engine::WebPictureDownload::start(http, server.url("/icon.png"));
        onMainThread += Clock::now() - startAt;
        for (;;) {
            const Clock::time_point before = Clock::now();
            const bool done = download->isDone();
            const Clock::duration poll = Clock::now() - before;
            onMainThread += poll;
            const double us = std::chrono::duration<double, std::micro>(poll).count();
            longestPoll = std::max(longestPoll, us);
            ++polls;
            slowPolls += us > 1000;
            if (done) break;
            std::this_thread::sleep_for(std::chrono::microseconds(200));  // the rest of a frame
        }
        if (!download->picture()) state.SkipWithError(download->error().c_str());
        state.SetIterationTime(std::chrono::duration<double>(onMainThread).count());
    }
    state.counters["longest_poll_us"] = longestPoll;
    // Polls over a millisecond, out of all: on a busy machine the odd one is a preempted thread.
    state.counters["polls_over_1ms"] = static_cast<double>(slowPolls);
    state.counters["polls"] = static_cast<double>(polls);
}
BENCHMARK(BM_IconDownloadMainThreadShare)->UseManualTime()->Unit(benchmark::kMicrosecond);

namespace {
// The seeds of the web picture fuzz target that once passed every limit.
std::string hostileFile(int which) {
    static const char* const kFiles[] = {"text-bomb.png", "stuffed-zero-hides-frame.jpg", "progressive-many-scans.jpg"};
    std::ifstream in(std::string(RUBOUT_SOURCE_DIR) + "/tests/fuzz/corpus/web_picture/" + kFiles[which],
                     std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
}  // namespace

// Refusing each of them: the decoders give up at their limits, long before the harm is done.
static void BM_RefuseHostileIcon(benchmark::State& state) {
    const std::string file = hostileFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        engine::PictureResult picture = engine::decodeWebPicture(file, 1024);
        if (picture) state.SkipWithError("a hostile icon was decoded");
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(BM_RefuseHostileIcon)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
RUBOUT_BUDGET("BM_RefuseHostileIcon/0", 5, "ms", "refuse a 2 MiB PNG of 271 compressed text chunks");
RUBOUT_BUDGET("BM_RefuseHostileIcon/1", 0.1, "ms", "refuse a 377-byte JPEG hiding a 16000x16000 frame");
RUBOUT_BUDGET("BM_RefuseHostileIcon/2", 2, "ms", "refuse a progressive JPEG of 174,323 scans");
