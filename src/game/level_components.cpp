/*
 * Reads the component entries of a level file onto their nodes, and later judges whole levels by
 * their rules. Each parser takes one JSON entry, reads a field, asks the context whether a fault
 * was recorded and returns at once if so; a component may thus stay half filled once its file has
 * failed. The rule checks run on levels already read, as a rule may reach into other trees of the
 * file. Levels they refuse are logged, released and left out.
 */
#include "game/level_components.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/ui/widgets.h"
#include "game/erasable_part.h"
#include "game/level_fields.h"
#include "game/rules/rule_set.h"
#include "game/tutorial_hand.h"

using nlohmann::json;
using engine::GameObject;

namespace {

void parseErasablePart(const json& spec, GameObject& owner, LevelParseContext& ctx) {
    if (!onlyFields(spec, {"glow", "glowSize"}, ctx)) return;
    ErasablePart* part = makeErasable(owner, "type", ctx);
    if (!part) return;
    // makeErasable puts its own children first: 0 the surface, 1 an empty slot, 2 the tint. This
    // index depends on that order, also when another component's field made the part earlier.
    auto* tint = owner.child(2)->getComponent<engine::Sprite>();
    if (spec.contains("glow")) {
        std::string glow = ctx.textField(spec, "glow", "");
        if (ctx.failed()) return;
        if (engine::Result<void> usable = ctx.pictureUsable(glow); !usable) return ctx.fail("glow", usable.error());
        tint->picture = glow;
    }
    auto size = numbersField(spec, "glowSize", 2, {tint->size.x, tint->size.y}, ctx);
    if (ctx.failed()) return;
    if (!(size[0] > 0 && size[1] > 0)) return ctx.fail("glowSize", "must be positive");
    tint->size = {size[0], size[1]};
}

void parseText(const json& spec, GameObject& owner, LevelParseContext& ctx) {
    if (!onlyFields(spec, {"text", "fontSize", "color", "size"}, ctx)) return;
    engine::ui::Text* t = textOn(owner);
    t->text = ctx.textField(spec, "text", t->text);
    if (ctx.failed()) return;
    // The component's present value is the fallback, so an absent field leaves the look from
    // textOn, or from an earlier entry, as it was.
    const double fontSize = ctx.numberField(spec, "fontSize", t->fontSize);
    if (ctx.failed()) return;
    if (!(fontSize > 0 && fontSize <= 512)) return ctx.fail("fontSize", "must be between 0 and 512");
    t->fontSize = static_cast<float>(fontSize);
    auto rgb = numbersField(spec, "color", 3, {t->color.r, t->color.g, t->color.b}, ctx);
    if (ctx.failed()) return;
    t->color = {rgb[0], rgb[1], rgb[2], 1};
    auto size = numbersField(spec, "size", 2, {t->size.x, t->size.y}, ctx);
    if (ctx.failed()) return;
    t->size = {size[0], size[1]};
}

void parseHand(const json& spec, GameObject& owner, LevelParseContext& ctx) {
    if (!onlyFields(spec, {}, ctx)) return;
    owner.addComponent<DeactiveHandPrefab>();
}

void parseSwipingHand(const json& spec, GameObject& owner, LevelParseContext& ctx) {
    if (!onlyFields(spec, {"swipe", "seconds"}, ctx)) return;
    auto* hand = owner.addComponent<SwipingHand>();
    auto swipe = numbersField(spec, "swipe", 2, {hand->swipe.x, hand->swipe.y}, ctx);
    if (ctx.failed()) return;
    // Both ends count: a swipe of -2000 passes, 2000.5 does not.
    if (!(std::abs(swipe[0]) <= 2000 && std::abs(swipe[1]) <= 2000))
        return ctx.fail("swipe", "must lie within 2000 units each way");
    hand->swipe = {swipe[0], swipe[1]};
    const double seconds = ctx.numberField(spec, "seconds", hand->seconds);
    if (ctx.failed()) return;
    if (!(seconds >= 0.2 && seconds <= 10)) return ctx.fail("seconds", "must be between 0.2 and 10");
    hand->seconds = static_cast<float>(seconds);
}

}  // namespace

void registerGameComponents(ComponentRegistry& registry) {
    // Adding a type twice replaces the earlier parser, so a rule must not use one of the names
    // below.
    gameRules().registerParsers(registry);
    registry.add("ErasablePart", parseErasablePart);
    registry.add("Text", parseText);
    registry.add("DeactiveHandPrefab", parseHand);
    registry.add("SwipingHand", parseSwipingHand);
}

engine::Result<void> checkLevelRules(LoadedLevel& level) {
    // The level's own tree is judged first, then each template; the first refusal ends the check.
    // Trees without a judging rule pass.
    std::vector<const GameObject*> roots{level.entry.levelPrefab.get()};
    for (auto& [name, t] : level.templates) roots.push_back(t.get());
    for (const GameObject* root : roots) {
        RuleSet::Judging rule = root ? gameRules().judgingRuleOn(*root) : RuleSet::Judging{};
        if (!rule) continue;
        if (engine::Result<void> checked = rule.descriptor->checkLevel(*rule.component, level); !checked)
            return checked;
    }
    return {};
}

std::vector<LoadedLevel> withPlayableRules(std::vector<LoadedLevel> levels, engine::Log& log) {
    std::vector<LoadedLevel> playable;
    for (auto& level : levels) {
        if (engine::Result<void> rules = checkLevelRules(level)) {
            playable.push_back(std::move(level));
        } else {
            log.error("level file skipped: " + rules.error());
            // The refused level is not handed on, so it is released here, after its error has been
            // logged.
            releaseLevel(level);
        }
    }
    return playable;
}
