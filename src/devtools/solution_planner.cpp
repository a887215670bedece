/*
 * Turns what a level's rule asks for next into one brush stroke, worked out on a coarse grid over
 * the screen. Cells near the parts to keep are blocked first, then points are chosen that cover
 * the parts to erase, and last those points are joined, with a search through free cells wherever
 * a straight line would cross a blocked one. The search for a deliberate miss uses the same grid
 * but treats every active erasable part as one to keep. Nothing is stored between calls, so each
 * plan reflects the masks as they are at that moment.
 */
#include "devtools/solution_planner.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>

#include "engine/core/camera.h"
#include "engine/erase/erasable_surface.h"
#include "engine/render/sprite.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/event_system.h"
#include "engine/ui/widgets.h"
#include "game/erasable_part.h"
#include "game/rules/rule_set.h"

using engine::GameObject;
using engine::Vec3;

namespace solution {
namespace {

// The planning grid covers the whole reference screen in cells of 10 world units.
constexpr float kCell = 10;
constexpr int kColumns = static_cast<int>(engine::Camera::kReferenceWidth / kCell);
constexpr int kRows = static_cast<int>(engine::Camera::kReferenceHeight / kCell);
// The world's origin is the middle of the screen. Rows count downwards from the top while y grows
// upwards, hence the opposite signs in cellAt and centreOf.
constexpr float kLeft = -engine::Camera::kReferenceWidth / 2;
constexpr float kTop = engine::Camera::kReferenceHeight / 2;

struct Cell {
    int col = 0, row = 0;
    bool operator==(const Cell&) const = default;
};

std::optional<Cell> cellAt(Vec3 p) {
    // Floor, not a plain cast: a point 3 units left of the grid gives -0.3, which floor takes to
    // -1 and so rejects, while a cast would put it in column 0.
    int col = static_cast<int>(std::floor((p.x - kLeft) / kCell));
    int row = static_cast<int>(std::floor((kTop - p.y) / kCell));
    if (col < 0 || row < 0 || col >= kColumns || row >= kRows) return std::nullopt;
    return Cell{col, row};
}

Vec3 centreOf(Cell c) { return {kLeft + (c.col + 0.5f) * kCell, kTop - (c.row + 0.5f) * kCell, 0}; }
// Row by row; detour turns an index back into a cell with % and / by kColumns. The cell must lie
// on the grid, as nothing is checked here.
size_t indexOf(Cell c) { return static_cast<size_t>(c.row) * kColumns + c.col; }

// Cells holding visible pixels of a part that are not erased yet.
std::vector<Cell> occupiedCells(const ErasablePart& part) {
    std::vector<Cell> cells;
    engine::ErasableSurface* surface = part.surface();
    engine::CoverageMask* mask = surface ? surface->mask() : nullptr;
    // A part without a mask or switched off yields no cells, so it neither blocks the brush nor
    // asks for any points.
    if (!mask || !part.gameObject()->activeInHierarchy()) return cells;
    std::vector<char> seen(static_cast<size_t>(kColumns) * kRows, 0);
    // The picture's placement is affine: worked out once for the part, not once a pixel.
    const GameObject* o = surface->gameObject();
    const Vec3 origin = o->transformPoint({0, 0, 0});
    const Vec3 alongX = o->transformPoint({1, 0, 0}) - origin, alongY = o->transformPoint({0, 1, 0}) - origin;
    for (int y = 0; y < mask->height(); ++y)
        for (int x = 0; x < mask->width(); ++x) {
            if (!mask->wasVisible(x, y) || mask->remainingAlpha(x, y) == 0) continue;
            // The pixel's centre, measured from the picture's middle; mask row 0 is the top. With
            // size 100 and a mask 50 pixels wide and high, pixel (0, 0) lies at (-49, 49).
            const float lx = (x + 0.5f) * surface->size.x / mask->width() - surface->size.x / 2;
            const float ly = surface->size.y / 2 - (y + 0.5f) * surface->size.y / mask->height();
            auto cell = cellAt(origin + alongX * lx + alongY * ly);
            if (!cell) continue;
            // Many pixels share a cell; the flag lists each cell once, without searching the list
            // for every pixel.
            char& s = seen[indexOf(*cell)];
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
        // The pixel and the brush centre may each lie up to 7.07 units from the middle of their
        // cells, 14.14 together, and the extra 15 covers that. Any point of a free cell is thus
        // farther than the brush from the pixels counted. A brush of 40 gives 5.5, rounded up to 6
        // cells.
        const int reach = static_cast<int>(std::ceil((brush + kCell * 1.5f) / kCell));
        for (const auto& part : keep) {
            if (!part) continue;
            for (Cell c : occupiedCells(*part))
                for (int dr = -reach; dr <= reach; ++dr)
                    for (int dc = -reach; dc <= reach; ++dc) {
                        if (dr * dr + dc * dc > reach * reach) continue;
                        Cell n{c.col + dc, c.row + dr};
                        if (n.row >= 0 && n.col >= 0 && n.row < kRows && n.col < kColumns) blocked_[indexOf(n)] = 1;
                    }
        }
    }

    bool free(Cell c) const { return !blocked_[indexOf(c)]; }

    bool straightIsFree(Vec3 a, Vec3 b) const {
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        // Samples lie about half a cell apart: a length of 52 gives 10 steps of 5.2. At least one
        // step keeps the division below from being by zero when both points coincide.
        const int steps = std::max(1, static_cast<int>(length / (kCell / 2)));
        for (int i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            auto c = cellAt({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, 0});
            // A sample off the grid counts as blocked, so a stroke is not led outside it.
            if (!c || !free(*c)) return false;
        }
        return true;
    }

    // A way through free cells from a to b, as the world points after a; empty when there is none.
    std::vector<Vec3> detour(Vec3 a, Vec3 b) const {
        auto from = cellAt(a), to = cellAt(b);
        if (!from || !to || !free(*from) || !free(*to)) return {};
        // Breadth-first search: each entry holds the index of the cell it was reached from, and -1
        // means not reached. The start points to itself, which marks it as visited and ends the
        // walk back.
        std::vector<int> previous(static_cast<size_t>(kColumns) * kRows, -1);
        std::deque<Cell> queue{*from};
        previous[indexOf(*from)] = static_cast<int>(indexOf(*from));
        while (!queue.empty()) {
            Cell c = queue.front();
            queue.pop_front();
            if (c == *to) break;
            // A diagonal step costs the same as a straight one, so the way found has the fewest
            // cells, not necessarily the shortest length.
            for (auto [dr, dc] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}) {
                Cell n{c.col + dc, c.row + dr};
                if (n.col < 0 || n.row < 0 || n.col >= kColumns || n.row >= kRows || !free(n)) continue;
                if (previous[indexOf(n)] >= 0) continue;
                previous[indexOf(n)] = static_cast<int>(indexOf(c));
                queue.push_back(n);
            }
        }
        if (previous[indexOf(*to)] < 0) return {};
        // Built backwards from the exact end point, which stands in for the centre of its cell,
        // then reversed. The start is left out because the caller already has it; when both points
        // share a cell, only b remains.
        std::vector<Vec3> way{b};
        for (int i = previous[indexOf(*to)]; i != static_cast<int>(indexOf(*from)); i = previous[i])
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
        std::vector<Cell> blocks;
        for (Cell c : cells) {
            // Whole division groups the cells: a brush of 45 gives blocks of 4 cells, so column 9
            // falls in block 2, which spans columns 8 to 11.
            Cell b{c.col / block, c.row / block};
            if (std::find(blocks.begin(), blocks.end(), b) == blocks.end()) blocks.push_back(b);
        }
        // Even block rows run left to right and odd ones right to left, so the stroke snakes down
        // the part without travelling back at each row.
        std::sort(blocks.begin(), blocks.end(), [](const Cell& a, const Cell& b) {
            if (a.row != b.row) return a.row < b.row;
            return (a.row % 2 == 0) ? a.col < b.col : a.col > b.col;
        });
        for (Cell b : blocks) {
            Vec3 centre{kLeft + (b.col + 0.5f) * block * kCell, kTop - (b.row + 0.5f) * block * kCell, 0};
            auto cc = cellAt(centre);
            // The centre of a block cut by the grid's edge can lie outside the grid; such a block
            // is also handled cell by cell.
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

// The coverage points joined into one stroke that goes around the parts to keep.
std::vector<Vec3> joined(const std::vector<Vec3>& points, const Plan& plan) {
    std::vector<Vec3> out;
    if (points.empty()) return out;
    out.push_back(points.front());
    for (size_t i = 1; i < points.size(); ++i) {
        // Both ends are free cells here, since coverage returns only free points and a detour
        // passes only through free cells.
        if (!plan.straightIsFree(out.back(), points[i])) {
            std::vector<Vec3> around = plan.detour(out.back(), points[i]);
            if (!around.empty()) {
                // The detour already ends at the wanted point, so adding it again below would
                // double it.
                out.insert(out.end(), around.begin(), around.end());
                continue;
            }
        }
        out.push_back(points[i]);
    }
    return out;
}

// What the level's rule asks next; none once it stopped judging.
std::optional<SolutionStep> stepFor(const GameObject& root) {
    RuleSet::Judging rule = gameRules().judgingRuleOn(root);
    if (!rule || !rule.component->enabled()) return std::nullopt;
    return rule.descriptor->nextStep(*rule.component);
}

// Visits a parent before its children and includes inactive objects; the visitor must filter them
// itself.
void forEachInTree(GameObject& o, const std::function<void(GameObject&)>& visit) {
    visit(o);
    for (auto& c : o.children()) forEachInTree(*c, visit);
}

// Without an event system or a camera the answer is no, and the spot counts as clear of the
// interface.
bool overUi(Vec3 world) {
    engine::ui::EventSystem* events = engine::ui::EventSystem::current;
    const engine::Camera* camera = events ? engine::serviceFor<engine::Camera>(*events) : nullptr;
    if (!camera) return false;
    for (auto* hit : events->raycastAll(camera->worldToScreen(world)))
        if (hit->gameObject()->layer() == engine::ui::kUiLayer) return true;
    return false;
}

}  // namespace

GameObject* currentLevelRoot(GameObject& holder) {
    for (auto& child : holder.children())
        if (!child->pendingDestroy()) return child.get();
    return nullptr;
}

bool judging(const GameObject& root) { return stepFor(root).has_value(); }

std::optional<Stroke> nextStroke(GameObject& levelRoot) {
    std::optional<SolutionStep> step = stepFor(levelRoot);
    if (!step) return std::nullopt;
    // The largest radius among the step's parts, and no less than the default, decides how far the
    // stroke keeps from the parts that stay.
    float brush = engine::ErasableSurface::kDefaultBrushRadius;
    for (const PartList* list : {&step->erase, &step->keep})
        for (auto& p : *list)
            if (p) brush = std::max(brush, brushOf(*p));
    Plan plan(step->keep, brush);
    Stroke stroke;
    stroke.points = joined(coverage(step->erase, plan, brush), plan);
    for (auto& p : step->erase)
        if (p) stroke.what += (stroke.what.empty() ? "" : ", ") + p->gameObject()->name();
    if (stroke.points.empty()) {
        // Nothing left to erase (a rule without targets): a tap in the corner still judges.
        stroke.points.push_back({kLeft + kCell, kTop - kCell, 0});
        stroke.what = "nothing";
    }
    return stroke;
}

std::optional<Vec3> missSpot(GameObject& levelRoot) {
    PartList parts;
    // The box starts inside out, so the first active sprite sets all four sides. If there is none,
    // minX stays above maxX and the function gives up below.
    float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
    forEachInTree(levelRoot, [&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        if (auto* part = o.getComponent<ErasablePart>()) parts.emplace_back(part);
        if (auto* sprite = o.getComponent<engine::Sprite>(); sprite && sprite->isActiveAndEnabled()) {
            Vec3 p = o.position(), s = o.lossyScale();
            minX = std::min(minX, p.x - sprite->size.x * std::abs(s.x) / 2);
            maxX = std::max(maxX, p.x + sprite->size.x * std::abs(s.x) / 2);
            minY = std::min(minY, p.y - sprite->size.y * std::abs(s.y) / 2);
            maxY = std::max(maxY, p.y + sprite->size.y * std::abs(s.y) / 2);
        }
    });
    if (minX > maxX) return std::nullopt;
    float brush = engine::ErasableSurface::kDefaultBrushRadius;
    for (auto& p : parts) brush = std::max(brush, brushOf(*p));
    Plan plan(parts, brush);
    // The free spot nearest the picture's middle, so the tap lands on the picture and off the buttons.
    const Vec3 middle{(minX + maxX) / 2, (minY + maxY) / 2, 0};
    std::optional<Vec3> best;
    float bestDistance = std::numeric_limits<float>::max();
    // The scan stays a cell inside the box: from -100 to 100 it tries -90 up to 80. Each hit is
    // then moved to its cell's centre, the point the distance is measured from.
    for (float y = minY + kCell; y < maxY - kCell; y += kCell)
        for (float x = minX + kCell; x < maxX - kCell; x += kCell) {
            auto c = cellAt({x, y, 0});
            if (!c || !plan.free(*c)) continue;
            Vec3 p = centreOf(*c);
            float d = std::hypot(p.x - middle.x, p.y - middle.y);
            // The distance is compared first, so the raycast runs only for spots that would beat
            // the best so far.
            if (d >= bestDistance || overUi(p)) continue;
            best = p;
            bestDistance = d;
        }
    return best;
}

}  // namespace solution
