/*
 * Plays levels by turning planned strokes into pointer events and watching the saved level
 * counters. The three entry points differ in where the level comes from and share one loop: plan a
 * stroke for the current root, play it, run a frame, then look at the counters and find the next
 * root. The level root needs a parent, because later phases are looked up under it. Counters are
 * read before the first frame and compared at the end, so success means a change made during this
 * run.
 */
#include "support/level_solver.h"

#include <optional>
#include <vector>

#include "devtools/solution_planner.h"
#include "game/data_manager.h"
#include "game/level_manager.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// Several moves share a frame to keep long strokes short: a stroke of 15 points runs a frame after
// points 6 and 12, counted from 0, and the last one with the release.
constexpr int kMovesPerFrame = 6;

// Pressed at the first point, dragged through the rest, lifted at the last.
void playStroke(engine::Runtime& rt, const std::vector<Vec3>& points) {
    if (points.empty()) return;
    rt.pointer.pushDown(rt.camera.worldToScreen(points.front()));
    for (size_t i = 1; i < points.size(); ++i) {
        rt.pointer.pushMove(rt.camera.worldToScreen(points[i]));
        if (i % kMovesPerFrame == 0) rt.frame();
    }
    rt.pointer.pushUp(rt.camera.worldToScreen(points.back()));
    rt.frame();
}

}  // namespace

SolveResult solveLevelAt(engine::Runtime& rt, GameObject& levelRoot) {
    SolveResult result;
    GameObject* holder = levelRoot.parent();
    if (!holder) {
        result.detail = "the level root has no parent to hold its phases";
        return result;
    }
    const int level = DataManager::currentLevel();
    const int played = DataManager::levelPlayed();
    rt.frame();  // every clone has started
    GameObject* root = &levelRoot;
    // A bound on the phases and retries, so a level that never advances ends with a failure and
    // not an endless loop.
    for (int round = 0; round < 64; ++round) {
        // The root may be null after a release that left no level under the holder; that is
        // reported like a level without a stroke.
        std::optional<solution::Stroke> stroke = root ? solution::nextStroke(*root) : std::nullopt;
        if (!stroke) {
            result.detail = "no judging rule left on " + (root ? root->name() : std::string("the holder"));
            break;
        }
        playStroke(rt, stroke->points);
        ++result.releases;
        rt.frame();
        // Any change of the level number ends the play; whether it was the right change is decided
        // below.
        if (DataManager::currentLevel() != level) break;
        root = solution::currentLevelRoot(*holder);
    }
    // Both must rise by exactly one: from level 4 with 7 played, just level 5 with 8 played counts
    // as solved.
    const bool advanced = DataManager::currentLevel() == level + 1 && DataManager::levelPlayed() == played + 1;
    result.solved = advanced;
    // A reason found in the loop is kept; otherwise the counters before and after are spelled out.
    if (!advanced && result.detail.empty())
        result.detail = "the counters went from level " + std::to_string(level) + ", played " + std::to_string(played) +
                        " to level " + std::to_string(DataManager::currentLevel()) + ", played " +
                        std::to_string(DataManager::levelPlayed()) + " after " + std::to_string(result.releases) +
                        " releases";
    // A second look: a solved level must not count again.
    if (advanced) {
        rt.pointer.pushDown({1, 1});
        rt.pointer.pushUp({1, 1});
        rt.frame();
        if (DataManager::currentLevel() != level + 1) {
            result.solved = false;
            result.detail = "the level counted again at a later release";
        }
    }
    return result;
}

SolveResult solveLevel(engine::Runtime& rt, const LoadedLevel& level) {
    // Checked before anything is created, so this early return leaves no holder behind.
    if (!level.entry.levelPrefab) return {false, 0, level.file + ": no level template"};
    GameObject* holder = rt.world.createObject("LevelSolverHolder");
    GameObject* root = rt.world.instantiate(*level.entry.levelPrefab, holder, true);
    SolveResult r = solveLevelAt(rt, *root);
    // The file name goes in front so that a test over many levels shows which one failed.
    if (!r.detail.empty()) r.detail = level.file + ": " + r.detail;
    // Removes the level and any later phases with their holder, and the frame after it lets the
    // removal take effect before the next level is placed.
    rt.world.destroy(holder);
    rt.frame();
    return r;
}

SolveResult solveCurrentLevel(engine::Runtime& rt) {
    LevelManager* manager = LevelManager::instance;
    // Without a level manager, or with an empty holder, this gives null and the call reports it
    // instead of playing.
    GameObject* root = manager ? solution::currentLevelRoot(*manager->gameObject()) : nullptr;
    if (!root) return {false, 0, "no level in the level holder"};
    return solveLevelAt(rt, *root);
}
