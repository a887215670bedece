#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/result.h"
#include "game/level_format.h"
#include "game/rules/prefab_level_controller_common.h"

struct LoadedLevel;

// One move of a bot that solves a level: rub these parts away, keep the brush off those.
struct SolutionStep {
    PartList erase;
    PartList keep;
};

// What one stroke over the whole picture, then a tap, would make of a level (or phase).
struct DesignVerdict {
    bool solvedByEverything = false;
    bool protectsSomething = true;
};

// Everything one rule type of the level files means, beyond its judging (the component's
// own job): how its entry is read and checked, what its hint shows, how a bot solves it
// and how it looks once solved. One of each type is registered with the rule set.
class RuleDescriptor {
public:
    virtual ~RuleDescriptor() = default;

    // The "type" text of its entries in level files.
    virtual std::string type() const = 0;
    // A gauge only moves a needle; the rule beside it judges.
    virtual bool judges() const { return true; }
    // Reads one entry onto owner, or reports the first fault through ctx.
    virtual void parse(const nlohmann::json& spec, engine::GameObject& owner, LevelParseContext& ctx) const = 0;
    // Its component on the object, or null.
    virtual engine::Component* on(const engine::GameObject& object) const = 0;

    // Checks that reach across the trees of the file, once every entry is read, for a rule
    // on the root of one of them. Fails with "<file>: <tree>: <field>: <what>".
    virtual engine::Result<void> checkLevel(engine::Component&, LoadedLevel&) const { return {}; }
    // The tree played after this one has been solved, when the level goes on (phases).
    virtual const engine::GameObject* nextPhase(const engine::Component&) const { return nullptr; }
    // The design check's view of one stroke over everything.
    virtual DesignVerdict design(const engine::Component&) const { return {}; }

    // Whether the hint button has something to show on its levels.
    virtual bool givesHint() const { return false; }
    // Starts the hint: pulse is called for each part that should glow.
    virtual void hint(const engine::Component&, const std::function<void(engine::Ref<ErasablePart>)>& /*pulse*/) const {
    }

    // The next move of a bot, asked while the rule judges; none when it has nothing to ask.
    virtual std::optional<SolutionStep> nextStep(const engine::Component&) const { return std::nullopt; }
    // A part that a bot may rub to show a wrong attempt (and the feedback it gets); null when
    // the rule has none to offer.
    virtual engine::Ref<ErasablePart> partForAWrongAttempt(const engine::Component&) const { return nullptr; }

    // The picture that replaces the level once solved (through every phase); null when none.
    virtual const engine::GameObject* winPicture(const engine::Component&) const { return nullptr; }
    // Makes a copy of the level look as the rule leaves it when solved without a win picture;
    // false when the rule has no such look.
    virtual bool showSolvedInPlace(engine::Component&, engine::GameObject& /*copyRoot*/) const { return false; }
};

// The common part of a descriptor of one component class.
template <class Rule>
class RuleDescriptorOf : public RuleDescriptor {
public:
    engine::Component* on(const engine::GameObject& object) const final { return object.getComponent<Rule>(); }

protected:
    static const Rule& rule(const engine::Component& c) { return static_cast<const Rule&>(c); }
    static Rule& rule(engine::Component& c) { return static_cast<Rule&>(c); }
};
