#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "engine/core/camera.h"
#include "engine/core/component.h"
#include "engine/render/draw_signature.h"
#include "engine/render/pose.h"

namespace engine {

class Canvas;

// What the whole frame shares, the same for the signature and the drawing.
struct SceneView {
    const Camera& camera;
    const GameObject* held = nullptr;  // the object of the widget under a pressed finger
    bool caretOn = false;              // the blinking caret of a focused field is showing
};

// Pictures of the world are drawn first, then the UI over them.
enum class DrawGroup { World, Ui };

// One kind of drawable. It gives both its part of the redraw signature and its drawing
// from one description of its look, so that the two cannot see different things.
class Drawer {
public:
    virtual ~Drawer() = default;

    virtual bool handles(const Component& c) const = 0;
    virtual DrawGroup group() const = 0;
    virtual int order(const Component& c) const = 0;  // drawn above lower orders of its group
    // The box it is drawn in, local units centred on its object.
    virtual Vec2 size(const Component& c) const = 0;
    // The local units it may cover beyond its box (a text's letters may spill).
    virtual Vec2 coverSize(const Component& c) const { return size(c); }
    // Everything besides the pose and the box that changes a pixel of it.
    virtual void signLook(DrawSignature& sig, const Component& c, const SceneView& view) const = 0;
    // A count that changes with the content (an erasable picture's mask), whose change
    // may redraw only a part of it.
    virtual std::uint64_t contentVersion(const Component&) const { return 0; }
    // The screen area that changed with the content since it was last drawn, when known.
    virtual std::optional<SDL_Rect> changedArea(Component&, const Pose&) const { return std::nullopt; }
    virtual void draw(Canvas& canvas, Component& c, const Pose& pose, const SceneView& view) const = 0;
};

// A drawer whose drawing reads only a Look, made by lookOf(); the look's fields()
// are all signed, so a field that the drawing reads is also one the signature sees.
template <class Comp, class Look>
class DrawerOf : public Drawer {
public:
    bool handles(const Component& c) const final { return dynamic_cast<const Comp*>(&c) != nullptr; }
    int order(const Component& c) const final { return orderOf(cast(c)); }
    Vec2 size(const Component& c) const final { return sizeOf(cast(c)); }
    void signLook(DrawSignature& sig, const Component& c, const SceneView& view) const final {
        sig.addAll(lookOf(cast(c), view).fields());
    }
    void draw(Canvas& canvas, Component& c, const Pose& pose, const SceneView& view) const final {
        Comp& comp = static_cast<Comp&>(c);
        draw(canvas, comp, lookOf(comp, view), pose, pose.place(sizeOf(comp)));
    }

protected:
    static const Comp& cast(const Component& c) { return static_cast<const Comp&>(c); }
    virtual int orderOf(const Comp& c) const { return c.order; }
    virtual Vec2 sizeOf(const Comp& c) const { return c.size; }
    virtual Look lookOf(const Comp& c, const SceneView& view) const = 0;
    // box: pose.place() of the size. comp is there for the textures kept per component;
    // what it looks like comes from look.
    virtual void draw(Canvas& canvas, Comp& comp, const Look& look, const Pose& pose, const SDL_FRect& box) const = 0;
};

}  // namespace engine
