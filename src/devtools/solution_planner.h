#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

// How a tester's bot plays a level: the strokes that erase the level's solution while
// keeping the brush off the parts that must stay. Which parts those are, stroke by stroke,
// each rule type's descriptor says (its nextStep); this plans the strokes around them.
namespace solution {

// World points of one stroke: pressed at the first, lifted at the last.
struct Stroke {
    std::vector<engine::Vec3> points;
    std::string what;  // the parts it erases, for the log
};

// The stroke that comes next on the level whose root is given; none when no rule judges it.
std::optional<Stroke> nextStroke(engine::GameObject& levelRoot);

// A spot of the level's picture that no brush stroke there would erase anything at:
// farther than the brush from every erasable part. None when the picture has no such spot.
std::optional<engine::Vec3> missSpot(engine::GameObject& levelRoot);

// The level the holder shows now: its first child that is not on its way out.
engine::GameObject* currentLevelRoot(engine::GameObject& holder);

// Whether a rule on this root still judges (a solved one stops).
bool judging(const engine::GameObject& levelRoot);

}  // namespace solution
