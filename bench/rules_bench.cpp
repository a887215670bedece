#include <benchmark/benchmark.h>

#include "budget_table.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/erase/erasable_surface.h"
#include "engine/render/sprite.h"
#include "engine/runtime/runtime.h"
#include "game/erasable_part.h"
#include "game/rules/type1/prefab_level_controller_type1.h"
#include "game/rules/type3/prefab_level_controller_type3.h"
#include "support/game_fixture.h"

namespace {

constexpr int kParts = 10;
constexpr int kSide = 120;  // a part of a typical level, in pixels

// A part as the level loader builds it: surface, empty slot, tint.
ErasablePart* addPart(engine::GameObject& root, int index) {
    engine::GameObject* node = root.createChild("Part" + std::to_string(index));
    node->setLocalPosition({-450.0f + 100.0f * index, 0, 0});
    auto* surface = node->createChild("Surface")->addComponent<engine::ErasableSurface>();
    surface->size = {kSide, kSide};
    surface->setPicture(engine::PixelImage{kSide, kSide, std::vector<std::uint8_t>(kSide * kSide * 4, 255)});
    node->createChild("Slot");
    node->createChild("Tint")->addComponent<engine::Sprite>();
    return node->addComponent<ErasablePart>();
}

template <class Rule>
std::unique_ptr<engine::GameObject> tenPartLevel() {
    auto root = engine::GameObject::create("Level");
    PartList parts;
    for (int i = 0; i < kParts; ++i) parts.emplace_back(addPart(*root, i));
    auto* rule = root->template addComponent<Rule>();
    rule->deleteThis.assign(parts.begin(), parts.begin() + 5);
    rule->dontDeleteThis.assign(parts.begin() + 5, parts.begin() + 8);
    rule->dontCareThis.assign(parts.begin() + 8, parts.end());
    if constexpr (std::is_same_v<Rule, PrefabLevelControllerType3>) rule->isThisFinalPhase = true;
    return root;
}

// A release on a wrong picture: the rule counts its ten parts and puts them all back. The
// timed frame is the release frame as the game runs it; the erasing before it is off the
// clock. A frame without a release costs next to nothing, so this is the judging's cost.
template <class Rule>
void JudgeRelease(benchmark::State& state) {
    HeadlessGame game;
    game.rt->world.add(tenPartLevel<Rule>());
    game.frame();
    auto* root = game.rt->world.find("Level");
    std::vector<ErasablePart*> parts;
    for (int i = 0; i < kParts; ++i) parts.push_back(root->child(i)->getComponent<ErasablePart>());
    for (auto _ : state) {
        state.PauseTiming();
        for (ErasablePart* p : parts) p->surface()->mask()->stampPoint(60, 60, 30);
        game.rt->pointer.pushDown({1, 1});
        game.rt->pointer.pushUp({1, 1});
        state.ResumeTiming();
        game.frame();
    }
    state.counters["log lines"] = static_cast<double>(game.logLines().size());
}
// Type 3 sends nothing on a wrong picture.
BENCHMARK(JudgeRelease<PrefabLevelControllerType3>)->Name("JudgeReleaseTenParts/Type3")->Unit(benchmark::kMicrosecond);
RUBOUT_BUDGET("JudgeReleaseTenParts/Type3", 50, "us", "judging a release, 10 parts");
// Type 1 also sends its fail record (built and handed to the transport).
BENCHMARK(JudgeRelease<PrefabLevelControllerType1>)->Name("JudgeReleaseTenParts/Type1")->Unit(benchmark::kMicrosecond);
RUBOUT_BUDGET("JudgeReleaseTenParts/Type1", 50, "us", "judging a release, 10 parts, fail record sent");

}  // namespace
