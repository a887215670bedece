#include "engine/render/drawable_scan.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/render/drawers.h"
#include "engine/render/sprite.h"
#include "engine/ui/widgets.h"

namespace engine {

namespace {
// Room around a drawable's box for what it draws past it: shadows a few hundredths of
// its size below it, and a few pixels of filtering on its edges.
constexpr float kCoverPadPx = 3;
constexpr float kCoverPadShare = 0.06f;

// An upright box of 200 by 100 gets a pad of 3 + 0.06 * 200 = 15 on every side. A turned box of 30
// by 40 is first widened to a square of 50.
SDL_Rect coverOf(const Pose& pose, Vec2 coverSize) {
    const SDL_FRect box = pose.place(coverSize);
    float w = box.w, h = box.h;
    if (!pose.upright()) w = h = std::sqrt(w * w + h * h);  // any turn stays inside the diagonal's square
    const float pad = kCoverPadPx + kCoverPadShare * std::max(w, h);
    const float left = pose.centre.x - w / 2 - pad, top = pose.centre.y - h / 2 - pad;
    // The extra pixel makes up for flooring the corner: from 10.7 with a width of 5.9 the area
    // ends at 16.6, but 10 + 6 would stop at 16.
    return SDL_Rect{static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
                    static_cast<int>(std::ceil(w + 2 * pad)) + 1, static_cast<int>(std::ceil(h + 2 * pad)) + 1};
}

bool fillsWindow(const Component& c) {
    if (auto* s = dynamic_cast<const Sprite*>(&c)) return s->fillsWindow;
    if (auto* i = dynamic_cast<const ui::Image*>(&c)) return i->fillsWindow;
    return false;
}

// Grown, its shape kept, until its box reaches every edge of the screen from where it stands.
Pose windowFillingPose(const Pose& pose, Vec2 size, const Camera& camera) {
    Pose p = pose;
    const SDL_FRect box = pose.place(size);
    if (box.w <= 0 || box.h <= 0) return p;
    const float needW = 2 * std::max(pose.centre.x, camera.screenWidth() - pose.centre.x);
    const float needH = 2 * std::max(pose.centre.y, camera.screenHeight() - pose.centre.y);
    p.cameraScale *= std::max({1.0f, needW / box.w, needH / box.h});
    return p;
}

// Outside a world nothing is active in the scene's sense; there a component on a shown object
// draws when it is enabled.
void collect(GameObject& o, const SceneView& view, bool inWorld, std::vector<Drawable>& out) {
    if (!o.activeSelf()) return;
    for (auto& c : o.components()) {
        if (inWorld ? !c->isActiveAndEnabled() : !c->enabled()) continue;
        const Drawer* drawer = drawerFor(*c);
        if (!drawer) continue;
        Drawable d;
        d.drawer = drawer;
        d.component = c.get();
        d.pose = poseOf(o, view.camera, view.held);
        d.fillsWindow = fillsWindow(*c);
        if (d.fillsWindow) d.pose = windowFillingPose(d.pose, drawer->size(*c), view.camera);
        d.group = drawer->group();
        d.order = drawer->order(*c);
        out.push_back(d);
    }
    for (auto& child : o.children()) collect(*child, view, inWorld, out);
}

std::vector<Drawable> scanRoots(const std::vector<GameObject*>& roots, const SceneView& view, bool inWorld) {
    std::vector<Drawable> items;
    for (GameObject* root : roots) collect(*root, view, inWorld, items);
    std::stable_sort(items.begin(), items.end(), [](const Drawable& a, const Drawable& b) {
        return std::tie(a.group, a.order) < std::tie(b.group, b.order);
    });
    const Component* below = nullptr;
    for (Drawable& d : items) {
        const Pose& p = d.pose;
        const Vec2 size = d.drawer->size(*d.component), coverSize = d.drawer->coverSize(*d.component);
        DrawSignature placement;
        placement.add(p.centre).add(p.cameraScale).add(p.shrink).add(p.scale).add(p.angle).add(p.mirrored);
        placement.add(size).add(coverSize);
        d.placement = placement.value();

        DrawSignature look;
        look.add(d.drawer).add(d.group).add(d.order).add(below);  // what it is drawn over
        d.drawer->signLook(look, *d.component, view);
        d.look = look.value();

        d.content = d.drawer->contentVersion(*d.component);
        d.cover = coverOf(p, coverSize);
        below = d.component;
    }
    return items;
}
}  // namespace

std::vector<Drawable> scanDrawables(const World& world, const SceneView& view) {
    return scanRoots(world.rootObjects(), view, true);
}

std::vector<Drawable> scanDrawables(GameObject& root, const SceneView& view) {
    return scanRoots({&root}, view, root.inScene());
}

}  // namespace engine
