#include "support/level_solver.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <vector>

#include "engine/erase/surface_component.h"
#include "game/data_manager.h"
#include "game/erasable_part.h"
#include "game/level_manager.h"
#include "game/prefab_level_controller_level27.h"
#include "game/prefab_level_controller_level40.h"
#include "game/prefab_level_controller_type1.h"
#include "game/prefab_level_controller_type2.h"
#include "game/prefab_level_controller_type3.h"

using engine::GameObject;
using engine::Vec3;

namespace {

constexpr float kCell = 10;  // world units of the planning grid
constexpr int kColumns = static_cast<int>(engine::Camera::kReferenceWidth / kCell);
constexpr int kRows = static_cast<int>(engine::Camera::kReferenceHeight / kCell);
constexpr float kLeft = -engine::Camera::kReferenceWidth / 2;
constexpr float kTop = engine::Camera::kReferenceHeight / 2;
constexpr int kMovesPerFrame = 6;

struct Cell {
    int col = 0, row = 0;
    bool operator==(const Cell&) const = default;
};

std::optional<Cell> cellAt(Vec3 p) {
    int col = static_cast<int>(std::floor((p.x - kLeft) / kCell));
    int row = static_cast<int>(std::floor((kTop - p.y) / kCell));
    if (col < 0 || row < 0 || col >= kColumns || row >= kRows) return std::nullopt;
    return Cell{col, row};
}

Vec3 centreOf(Cell c) { return {kLeft + (c.col + 0.5f) * kCell, kTop - (c.row + 0.5f) * kCell, 0}; }

// Cells holding visible, not yet erased pixels of a part.
std::vector<Cell> occupiedCells(const ErasablePart& part) {
    std::vector<Cell> cells;
    engine::ErasableSurface* surface = part.surface();
    engine::CoverageMask* mask = surface ? surface->mask() : nullptr;
    if (!mask || !part.gameObject()->activeInHierarchy()) return cells;
    std::vector<char> seen(static_cast<size_t>(kColumns) * kRows, 0);
    const GameObject* o = surface->gameObject();
    for (int y = 0; y < mask->height(); ++y)
        for (int x = 0; x < mask->width(); ++x) {
            if (!mask->wasVisible(x, y) || mask->remainingAlpha(x, y) == 0) continue;
            Vec3 local{(x + 0.5f) * surface->size.x / mask->width() - surface->size.x / 2,
                       surface->size.y / 2 - (y + 0.5f) * surface->size.y / mask->height(), 0};
            auto cell = cellAt(o->transformPoint(local));
            if (!cell) continue;
            char& s = seen[static_cast<size_t>(cell->row) * kColumns + cell->col];
            if (!s) cells.push_back(*cell);
            s = 1;
        }
    return cells;
}

float brushOf(const ErasablePart& part) {
    engine::ErasableSurface* s = part.surface();
    return s ? s->brushRadius : engine::ErasableSurface::kDefaultBrushRadius;
}

// Where the brush's centre may go without touching any part to keep.
class Plan {
public:
    Plan(const PartList& keep, float brush) : blocked_(static_cast<size_t>(kColumns) * kRows, 0) {
        const int reach = static_cast<int>(std::ceil((brush + kCell * 1.5f) / kCell));
        for (const auto& part : keep) {
            if (!part) continue;
            for (Cell c : occupiedCells(*part))
                for (int dr = -reach; dr <= reach; ++dr)
                    for (int dc = -reach; dc <= reach; ++dc) {
                        if (dr * dr + dc * dc > reach * reach) continue;
                        int r = c.row + dr, col = c.col + dc;
                        if (r >= 0 && col >= 0 && r < kRows && col < kColumns)
                            blocked_[static_cast<size_t>(r) * kColumns + col] = 1;
                    }
        }
    }

    bool free(Cell c) const { return !blocked_[static_cast<size_t>(c.row) * kColumns + c.col]; }

    bool straightIsFree(Vec3 a, Vec3 b) const {
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        const int steps = std::max(1, static_cast<int>(length / (kCell / 2)));
        for (int i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / steps;
            auto c = cellAt({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, 0});
            if (!c || !free(*c)) return false;
        }
        return true;
    }

    // A way through free cells, as world points after a; empty when there is none.
    std::vector<Vec3> detour(Vec3 a, Vec3 b) const {
        auto from = cellAt(a), to = cellAt(b);
        if (!from || !to || !free(*from) || !free(*to)) return {};
        std::vector<int> previous(static_cast<size_t>(kColumns) * kRows, -1);
        auto index = [](Cell c) { return c.row * kColumns + c.col; };
        std::deque<Cell> queue{*from};
        previous[index(*from)] = index(*from);
        while (!queue.empty()) {
            Cell c = queue.front();
            queue.pop_front();
            if (c == *to) break;
            for (auto [dr, dc] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}) {
                Cell n{c.col + dc, c.row + dr};
                if (n.col < 0 || n.row < 0 || n.col >= kColumns || n.row >= kRows || !free(n)) continue;
                if (previous[index(n)] >= 0) continue;
                previous[index(n)] = index(c);
                queue.push_back(n);
            }
        }
        if (previous[index(*to)] < 0) return {};
        std::vector<Vec3> way{b};
        for (int i = previous[index(*to)]; i != index(*from); i = previous[i])
            way.push_back(centreOf({i % kColumns, i / kColumns}));
        std::reverse(way.begin(), way.end());
        return way;
    }

private:
    std::vector<char> blocked_;
};

// Points whose brush discs cover the parts' visible pixels, row by row, alternating direction.
std::vector<Vec3> coverage(const PartList& erase, const Plan& plan, float brush) {
    std::vector<Vec3> points;
    const int block = std::max(1, static_cast<int>(brush / kCell));  // a block's half diagonal stays under the brush
    for (const auto& part : erase) {
        if (!part) continue;
        std::vector<Cell> cells = occupiedCells(*part);
        std::vector<std::pair<Cell, Cell>> blocks;  // block, first member cell
        for (Cell c : cells) {
            Cell b{c.col / block, c.row / block};
            if (std::none_of(blocks.begin(), blocks.end(), [&](auto& e) { return e.first == b; })) blocks.push_back({b, c});
        }
        std::sort(blocks.begin(), blocks.end(), [](auto& a, auto& b) {
            if (a.first.row != b.first.row) return a.first.row < b.first.row;
            return (a.first.row % 2 == 0) ? a.first.col < b.first.col : a.first.col > b.first.col;
        });
        for (auto& [b, first] : blocks) {
            Vec3 centre{kLeft + (b.col + 0.5f) * block * kCell, kTop - (b.row + 0.5f) * block * kCell, 0};
            auto cc = cellAt(centre);
            if (cc && plan.free(*cc)) {
                points.push_back(centre);
                continue;
            }
            // Near a part to keep: the free cells of the block one by one.
            for (Cell c : cells)
                if (c.col / block == b.col && c.row / block == b.row && plan.free(c)) points.push_back(centreOf(c));
        }
    }
    return points;
}

class Finger {
public:
    explicit Finger(engine::Runtime& rt) : rt_(rt) {}

    void stroke(const std::vector<Vec3>& points, const Plan& plan) {
        if (points.empty()) return;
        rt_.pointer.pushDown(rt_.camera.worldToScreen(points.front()));
        Vec3 at = points.front();
        int moves = 0;
        for (size_t i = 1; i < points.size(); ++i) {
            std::vector<Vec3> way{points[i]};
            if (!plan.straightIsFree(at, points[i])) {
                std::vector<Vec3> around = plan.detour(at, points[i]);
                if (!around.empty()) way = std::move(around);
            }
            for (Vec3 p : way) {
                rt_.pointer.pushMove(rt_.camera.worldToScreen(p));
                if (++moves % kMovesPerFrame == 0) rt_.frame();
            }
            at = points[i];
        }
        rt_.pointer.pushUp(rt_.camera.worldToScreen(at));
        rt_.frame();
    }

private:
    engine::Runtime& rt_;
};

struct Step {
    PartList erase;
    PartList keep;
    bool onePartPerStroke = false;
};

// The next step of the solution for the rule on the level root, if any.
std::optional<Step> stepFor(GameObject& root) {
    auto shownOnly = [](const PartList& parts) {
        PartList out;
        for (auto& p : parts)
            if (p && p->gameObject()->activeInHierarchy()) out.push_back(p);
        return out;
    };
    if (auto* r = root.getComponent<PrefabLevelControllerType1>(); r && r->enabled())
        return Step{r->deleteThis, r->dontDeleteThis};
    if (auto* r = root.getComponent<PrefabLevelControllerType2>(); r && r->enabled())
        return Step{shownOnly(r->deleteThis), r->dontDeleteThis, true};
    if (auto* r = root.getComponent<PrefabLevelControllerType3>(); r && r->enabled())
        return Step{r->deleteThis, r->dontDeleteThis};
    if (auto* r = root.getComponent<PrefabLevelControllerLevel27>(); r && r->enabled() && !r->deleteOneOfThis.empty())
        return Step{{r->deleteOneOfThis.front()}, PartList(r->deleteOneOfThis.begin() + 1, r->deleteOneOfThis.end())};
    if (auto* r = root.getComponent<PrefabLevelControllerLevel40>(); r && r->enabled() && !r->deleteThis.empty())
        return Step{{r->deleteThis.front()}, PartList(r->deleteThis.begin() + 1, r->deleteThis.end())};
    return std::nullopt;
}

// The level now shown under the holder: the first child that is not on its way out.
GameObject* currentRoot(GameObject& holder) {
    for (auto& child : holder.children())
        if (!child->pendingDestroy()) return child.get();
    return nullptr;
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
    for (int round = 0; round < 64; ++round) {
        std::optional<Step> step = root ? stepFor(*root) : std::nullopt;
        if (!step) {
            result.detail = "no judging rule left on " + (root ? root->name() : std::string("the holder"));
            break;
        }
        float brush = engine::ErasableSurface::kDefaultBrushRadius;
        for (auto& p : step->erase)
            if (p) brush = std::max(brush, brushOf(*p));
        for (auto& p : step->keep)
            if (p) brush = std::max(brush, brushOf(*p));
        Plan plan(step->keep, brush);
        Finger finger(rt);
        if (step->onePartPerStroke && !step->erase.empty()) {
            finger.stroke(coverage({step->erase.front()}, plan, brush), plan);
        } else {
            std::vector<Vec3> points = coverage(step->erase, plan, brush);
            if (points.empty()) {
                // Nothing to erase: a tap away from the picture still judges.
                points.push_back({kLeft + kCell, kTop - kCell, 0});
            }
            finger.stroke(points, plan);
        }
        ++result.releases;
        rt.frame();
        if (DataManager::currentLevel() != level) break;
        root = currentRoot(*holder);
    }
    const bool advanced = DataManager::currentLevel() == level + 1 && DataManager::levelPlayed() == played + 1;
    result.solved = advanced;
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
    if (!level.entry.levelPrefab) return {false, 0, level.file + ": no level template"};
    GameObject* holder = rt.world.createObject("LevelSolverHolder");
    GameObject* root = rt.world.instantiate(*level.entry.levelPrefab, holder, true);
    SolveResult r = solveLevelAt(rt, *root);
    if (!r.detail.empty()) r.detail = level.file + ": " + r.detail;
    rt.world.destroy(holder);
    rt.frame();
    return r;
}

SolveResult solveCurrentLevel(engine::Runtime& rt) {
    LevelManager* manager = LevelManager::instance;
    GameObject* root = manager ? currentRoot(*manager->gameObject()) : nullptr;
    if (!root) return {false, 0, "no level in the level holder"};
    return solveLevelAt(rt, *root);
}
