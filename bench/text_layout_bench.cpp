#include <benchmark/benchmark.h>

#include "budget_table.h"

#include <string>

#include "engine/core/utf8.h"
#include "engine/i18n/text_cut.h"
#include "engine/render/font_chain.h"
#include "engine/render/text_layout.h"
#include "engine/render/text_surface.h"

namespace {

// The two names that once hung the window: one letter under 300,000 combining accents, and 200,000 words.
std::string hostileName(int which) {
    std::string name = "Pond";
    if (which == 0) {
        for (int i = 0; i < 300000; ++i) name += "\xcc\x81";
    } else {
        for (int i = 0; i < 200000; ++i) name += " w";
    }
    return name;
}

}  // namespace

// Wrapping the whole uncut text, each character one unit wide: the layout's own cost.
static void BM_WrapHostileText(benchmark::State& state) {
    const std::u32string text = engine::decodeUtf8(hostileName(static_cast<int>(state.range(0))));
    auto widthOf = [](std::u32string_view s) { return static_cast<float>(s.size()); };
    for (auto _ : state) benchmark::DoNotOptimize(engine::wrapLines(text, 600, widthOf));
}
BENCHMARK(BM_WrapHostileText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
RUBOUT_BUDGET("BM_WrapHostileText/0", 5, "ms", "wrap 300,000 combining accents, uncut");
RUBOUT_BUDGET("BM_WrapHostileText/1", 25, "ms", "wrap 200,000 words, uncut");

// What the popup does with such a name: cut it, then lay it out and draw it with the real fonts.
static void BM_ShowHostileName(benchmark::State& state) {
    const std::string name = hostileName(static_cast<int>(state.range(0)));
    engine::FontChain fonts(engine::FontChain::defaultFiles(std::string(RUBOUT_SOURCE_DIR) + "/data"));
    if (fonts.empty()) {
        state.SkipWithError("no font installed");
        return;
    }
    for (auto _ : state) {
        const std::string shown = engine::cutToCharacters(name, 40);
        benchmark::DoNotOptimize(engine::renderTextSurface(fonts, shown, 48, 600, engine::TextAlign::Center));
    }
}
BENCHMARK(BM_ShowHostileName)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
RUBOUT_BUDGET("BM_ShowHostileName/0", 1, "ms", "cut and draw a name of 300,000 accents (well inside a frame)");
RUBOUT_BUDGET("BM_ShowHostileName/1", 1, "ms", "cut and draw a name of 200,000 words (well inside a frame)");
