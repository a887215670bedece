#include "game/help_button.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "game/erasable_part.h"
#include "game/rules/rule_set.h"

float HelpButton::pingPong(float t) {
    float m = std::fmod(t, 2.0f);
    if (m < 0) m += 2.0f;
    return m <= 1.0f ? m : 2.0f - m;
}

engine::GameObject* HelpButton::loadedLevel() const {
    if (!levelManager) return nullptr;
    // The outgoing level of a load stays first until the end of its frame; the hint is for the one coming in.
    for (auto& child : levelManager->children())
        if (!child->pendingDestroy()) return child.get();
    return nullptr;
}

bool HelpButton::LevelWithoutHint() const {
    engine::GameObject* root = loadedLevel();
    if (!root) return false;
    RuleSet::Judging rule = gameRules().judgingRuleOn(*root);
    return rule && !rule.descriptor->givesHint();
}

void HelpButton::HelpFuntion() {
    engine::GameObject* root = loadedLevel();
    if (!root) return;
    if (RuleSet::Judging rule = gameRules().judgingRuleOn(*root))
        rule.descriptor->hint(*rule.component,
                              [this](engine::Ref<ErasablePart> part) { startRoutine(ColorLerp(part)); });
}

namespace {
// Counts a pulse for as long as its routine lives, however it ends.
struct PulseCount {
    explicit PulseCount(int& n) : n_(n) { ++n_; }
    ~PulseCount() { --n_; }
    PulseCount(const PulseCount&) = delete;
    PulseCount& operator=(const PulseCount&) = delete;
    int& n_;
};
}  // namespace

engine::Routine HelpButton::ColorLerp(engine::Ref<ErasablePart> part) {
    if (!part) co_return;
    PulseCount counted(livePulses_);
    part->isLerping = true;
    engine::GameObject* glow = part->gameObject()->child(2);
    engine::Ref<engine::Sprite> sprite = glow ? glow->getComponent<engine::Sprite>() : nullptr;
    if (!sprite) {
        engine::logWarning("hint: part " + part->gameObject()->name() + " has no sprite on its third child to tint");
        co_return;
    }
    // Added to the part's own colours, the pulse lights it up; blended over them, its
    // half-transparent middle would grey the part instead.
    sprite->additive = true;
    float t = 1;
    while (part && sprite) {
        // Kept within one period: the blend is the same and the time never loses precision.
        t = std::fmod(t + 10 * clock().deltaTime(), 2.0f);
        sprite->color = engine::Color::lerp(zeroAlpha, engine::Color{1, 1, 1, 1}, pingPong(t));
        co_await engine::WaitSeconds{0.05};
    }
}
