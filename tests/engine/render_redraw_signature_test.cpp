/*
 * Checks the values by which a redraw is decided, and the screen area that follows from them.
 * Scene builds a small world, and scanning it yields one drawable per visible component with its
 * placement, look and content values. The table tests build a new Scene for each case, scan, apply
 * one change, scan again and compare the values of one watched component. The tracker tests feed
 * successive scans to one RedrawTracker, which answers with the area that differs from the scan
 * before, so the order of those calls is part of each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/clock.h"
#include "engine/core/world.h"
#include "engine/erase/erasable_surface.h"
#include "engine/render/drawable_scan.h"
#include "engine/render/redraw_tracker.h"
#include "engine/render/sprite.h"
#include "engine/ui/input_field.h"
#include "engine/ui/widgets.h"

namespace {

using engine::GameObject;
namespace ui = engine::ui;

// A small scene with one drawable of every kind, each under a parent of its own.
struct Scene {
    // Members are initialised in declaration order: the world needs the clock, and each object
    // below needs the world. Moving clock or world further down would use them before they exist.
    engine::Clock clock;
    engine::World world{clock};
    engine::Camera camera;
    // Handed to the scan as the object being pressed; null means that nothing is. Pointing it at
    // the button must alter both the button's image and its caption.
    const GameObject* held = nullptr;
    bool caretOn = true;

    GameObject* spriteHolder = world.createObject("SpriteHolder");
    GameObject* spriteObject = world.createObject("Needle", spriteHolder);
    engine::Sprite* sprite = spriteObject->addComponent<engine::Sprite>();
    GameObject* button = world.createObject("Button");
    ui::Button* buttonWidget = button->addComponent<ui::Button>();
    ui::Image* image = button->addComponent<ui::Image>();
    ui::Text* caption = world.createObject("Caption", button)->addComponent<ui::Text>();
    ui::Slider* slider = world.createObject("Bar")->addComponent<ui::Slider>();
    ui::InputField* field = world.createObject("Field")->addComponent<ui::InputField>();
    engine::ErasableSurface* surface = addSurface();

    // Gives the drawables known starting values that the cases then move away from, such as a
    // slider at 0.4 that goes to 0.5 or a height of 40 that goes to 41. A case that set the
    // starting value again would change nothing.
    Scene() {
        camera.setScreenSize(540, 960);
        sprite->picture = "art/needle.svg";
        sprite->size = {200, 40};
        spriteObject->setLocalPosition({120, 300, 0});
        image->sprite = "art/button.svg";
        caption->text = "Next";
        slider->setValue(0.4f);
        field->placeholder = "level";
    }

    // Runs as the initialiser of surface, before the constructor body, so it may use only members
    // declared above that one, here the world.
    engine::ErasableSurface* addSurface() {
        GameObject* part = world.createObject("Cloud");
        part->setLocalPosition({-200, -300, 0});
        auto* s = part->addComponent<engine::ErasableSurface>();
        s->size = {400, 200};
        // Four bytes for each of 40 x 20 pixels makes 3200, all 255 and so fully opaque. Shown at
        // 400 x 200, each picture pixel covers 10 x 10 units.
        s->setPicture(engine::PixelImage{40, 20, std::vector<std::uint8_t>(40 * 20 * 4, 255)});
        // Called by hand, once the size and picture are set, because the tests do not step the
        // world.
        s->awake();
        return s;
    }

    // Scans afresh on each call and keeps nothing, so the result reflects the scene, camera, held
    // object and caret as they are at that moment.
    std::vector<engine::Drawable> scan() const {
        return engine::scanDrawables(world, engine::SceneView{camera, held, caretOn});
    }
};

// Holds copies, so it can be compared after the scan it came from is gone. The defaulted
// comparison makes two values unequal as soon as one of the three fields differs. Neither the
// cover nor the position in the list is kept.
struct Seen {
    std::size_t placement = 0, look = 0;
    std::uint64_t content = 0;
    bool operator==(const Seen&) const = default;
};

// An empty result means that the component was not in the scan, which the tests read as not drawn.
std::optional<Seen> seenOf(const std::vector<engine::Drawable>& items, const engine::Component* c) {
    for (const engine::Drawable& d : items)
        if (d.component == c) return Seen{d.placement, d.look, d.content};
    return std::nullopt;
}

// Which drawable a change is about.
enum class Target { Sprite, Image, Caption, Slider, Field, Surface };

// A case names its target by enum rather than by pointer because the table exists before the Scene
// it will run on, and each Scene has components of its own.
const engine::Component* targetIn(const Scene& s, Target t) {
    switch (t) {
        case Target::Sprite: return s.sprite;
        case Target::Image: return s.image;
        case Target::Caption: return s.caption;
        case Target::Slider: return s.slider;
        case Target::Field: return s.field;
        case Target::Surface: return s.surface;
    }
    // Not reached for the listed enumerators; it gives the function a return value on every path.
    return nullptr;
}

// The target is the drawable that is watched, not necessarily the one that apply touches: pressing
// the button is also checked through its caption.
struct Change {
    const char* what;
    Target target;
    std::function<void(Scene&)> apply;
};

TEST(RedrawSignature, ChangesWithEveryChangeThatShows) {
    const Change changes[] = {
        {"turned half round about the vertical axis (drawn mirrored)", Target::Sprite,
         [](Scene& s) {
             s.spriteObject->setLocalEulerAngles({0, 180, 0});
         }},
        {"its parent turned half round about the vertical axis", Target::Sprite,
         [](Scene& s) {
             // The needle's own local values stay as they were, so the change shows only if the
             // whole chain of parents is taken into account.
             s.spriteHolder->setLocalEulerAngles({0, 180, 0});
         }},
        {"mirrored by a negative width", Target::Sprite,
         [](Scene& s) {
             s.spriteObject->setLocalScale({-1, 1, 1});
         }},
        {"upside down by a negative height", Target::Sprite,
         [](Scene& s) {
             s.spriteObject->setLocalScale({1, -1, 1});
         }},
        {"turned in the screen's plane", Target::Sprite,
         [](Scene& s) {
             s.spriteObject->setLocalEulerAngles({0, 0, 30});
         }},
        {"moved", Target::Sprite,
         [](Scene& s) {
             // A single unit, from 120 to 121, must already count as a change.
             s.spriteObject->setLocalPosition({121, 300, 0});
         }},
        {"grown", Target::Sprite,
         [](Scene& s) {
             s.spriteObject->setLocalScale({1.5f, 1.5f, 1});
         }},
        {"resized", Target::Sprite,
         [](Scene& s) {
             s.sprite->size = {200, 41};
         }},
        {"another picture", Target::Sprite, [](Scene& s) { s.sprite->picture = "art/needle2.svg"; }},
        {"tinted", Target::Sprite,
         [](Scene& s) {
             s.sprite->color = {1, 0.5f, 1, 1};
         }},
        {"faded", Target::Sprite, [](Scene& s) { s.sprite->color.a = 0.5f; }},
        {"drawn as a glow", Target::Sprite, [](Scene& s) { s.sprite->additive = true; }},
        {"drawn in another order", Target::Sprite, [](Scene& s) { s.sprite->order = 3; }},
        {"moved by the camera", Target::Sprite,
         [](Scene& s) {
             // Nothing on the sprite changes here, only where the camera puts it on the screen.
             s.camera.setPosition({10, 0, -10});
         }},
        {"the window resized", Target::Sprite, [](Scene& s) { s.camera.setScreenSize(600, 960); }},
        {"button pressed (shrinks)", Target::Image, [](Scene& s) { s.held = s.button; }},
        {"button disabled (fades)", Target::Image, [](Scene& s) { s.buttonWidget->interactable = false; }},
        {"another picture", Target::Image, [](Scene& s) { s.image->sprite = "art/other.svg"; }},
        {"a picture made at run time", Target::Image,
         [](Scene& s) {
             // The picture path stays the same, so the run-time pixels have to count on their own.
             s.image->pixels = std::make_shared<engine::PixelImage>(engine::PixelImage{1, 1, {1, 2, 3, 4}});
         }},
        {"tinted", Target::Image,
         [](Scene& s) {
             s.image->color = {0, 0, 1, 1};
         }},
        {"rounder", Target::Image, [](Scene& s) { s.image->cornerRadius = 12; }},
        {"another text", Target::Caption, [](Scene& s) { s.caption->text = "Next!"; }},
        {"larger letters", Target::Caption, [](Scene& s) { s.caption->fontSize = 50; }},
        {"tinted", Target::Caption,
         [](Scene& s) {
             s.caption->color = {0, 0, 0, 1};
         }},
        {"aligned left", Target::Caption, [](Scene& s) { s.caption->align = ui::Text::Align::Left; }},
        {"wrapped", Target::Caption, [](Scene& s) { s.caption->wrap = true; }},
        {"its button pressed", Target::Caption, [](Scene& s) { s.held = s.button; }},
        {"its button disabled", Target::Caption, [](Scene& s) { s.buttonWidget->interactable = false; }},
        {"fuller", Target::Slider, [](Scene& s) { s.slider->setValue(0.5f); }},
        {"another fill colour", Target::Slider,
         [](Scene& s) {
             s.slider->fill = {1, 0, 0, 1};
         }},
        {"another track colour", Target::Slider,
         [](Scene& s) {
             s.slider->background = {0, 0, 0, 1};
         }},
        {"mirrored (fills from the right)", Target::Slider,
         [](Scene& s) {
             s.slider->gameObject()->setLocalEulerAngles({0, 180, 0});
         }},
        {"typed into", Target::Field, [](Scene& s) { s.field->setText("7"); }},
        {"another placeholder", Target::Field, [](Scene& s) { s.field->placeholder = "number"; }},
        {"another placeholder colour", Target::Field,
         [](Scene& s) {
             s.field->placeholderColor = {1, 0, 0, 1};
         }},
        {"larger letters", Target::Field, [](Scene& s) { s.field->fontSize = 60; }},
        {"erased in part", Target::Surface, [](Scene& s) { s.surface->reset(); }},
        {"tinted", Target::Surface,
         [](Scene& s) {
             s.surface->color = {0.5f, 0.5f, 0.5f, 1};
         }},
        {"mirrored", Target::Surface,
         [](Scene& s) {
             s.surface->gameObject()->setLocalScale({-1, 1, 1});
         }},
        {"another drawable put in the same order below it", Target::Sprite,
         [](Scene& s) {
             // The needle itself is untouched and only its neighbour in the drawing order changes.
             // As Seen holds no list position, the new order must show in one of its three values.
             s.world.createObject("Before")->addComponent<engine::Sprite>();
             s.spriteHolder->setParent(nullptr);  // to the end of the roots: the needle now comes after it
         }},
    };
    for (const Change& c : changes) {
        // A new scene for each case keeps changes from adding up, so a difference can come only
        // from the change just applied.
        Scene scene;
        const std::optional<Seen> before = seenOf(scene.scan(), targetIn(scene, c.target));
        // Without this check, a target missing from the first scan but present in the second would
        // compare as different and pass.
        ASSERT_TRUE(before) << c.what;
        c.apply(scene);
        const std::optional<Seen> after = seenOf(scene.scan(), targetIn(scene, c.target));
        ASSERT_TRUE(after) << c.what;
        EXPECT_NE(*before, *after) << c.what;
    }
}

// The counterpart of the test above: a value that changed in one of these cases would cause a
// redraw that yields the same pixels.
TEST(RedrawSignature, StaysTheSameWhenNothingThatShowsChanged) {
    const Change changes[] = {
        {"nothing at all", Target::Sprite, [](Scene&) {}},
        {"moved in depth (the view is flat)", Target::Sprite,
         [](Scene& s) {
             s.spriteObject->setLocalPosition({120, 300, 5});
         }},
        {"renamed", Target::Sprite, [](Scene& s) { s.spriteObject->setName("Arrow"); }},
        {"no longer a raycast target", Target::Image, [](Scene& s) { s.image->raycastTarget = false; }},
        {"a focused-looking caret of an unfocused field blinks", Target::Field, [](Scene& s) { s.caretOn = false; }},
        {"a brush size", Target::Surface, [](Scene& s) { s.surface->brushRadius = 80; }},
    };
    for (const Change& c : changes) {
        Scene scene;
        const std::optional<Seen> before = seenOf(scene.scan(), targetIn(scene, c.target));
        c.apply(scene);
        const std::optional<Seen> after = seenOf(scene.scan(), targetIn(scene, c.target));
        ASSERT_TRUE(before && after) << c.what;
        // Two empty results would compare equal too, so the assertion above first makes sure that
        // the target was drawn both times.
        EXPECT_EQ(*before, *after) << c.what;
    }
}

TEST(RedrawSignature, HiddenOrDisabledDrawablesAreNotScanned) {
    Scene scene;
    // Hides the needle through its parent, while the next line disables only the image component.
    // The caption sits on a child of the button, whose object stays active, so it must still be
    // scanned.
    scene.spriteHolder->setActive(false);
    scene.image->setEnabled(false);
    const auto items = scene.scan();
    EXPECT_FALSE(seenOf(items, scene.sprite));
    EXPECT_FALSE(seenOf(items, scene.image));
    EXPECT_TRUE(seenOf(items, scene.caption));
}

// The screen area the tracker asks to redraw, frame by frame.
TEST(RedrawTracker, RedrawsWhereSomethingChangedAndNowhereElse) {
    Scene scene;
    engine::RedrawTracker tracker;
    // Scans for itself without telling the tracker, so it can be called between two frames without
    // altering what the tracker compares.
    auto coverOf = [&](const engine::Component* c) {
        for (const engine::Drawable& d : scene.scan())
            if (d.component == c) return d.cover;
        ADD_FAILURE() << "not drawn";
        return SDL_Rect{};
    };
    // The inner rectangle lies within the outer one exactly when their intersection equals it. SDL
    // reports no intersection for an empty rectangle, so an empty area does not pass as contained.
    auto contains = [](const SDL_Rect& outer, const SDL_Rect& inner) {
        SDL_Rect both{};
        return SDL_IntersectRect(&outer, &inner, &both) && both.x == inner.x && both.y == inner.y &&
               both.w == inner.w && both.h == inner.h;
    };

    ASSERT_TRUE(tracker.changedArea(scene.scan()));  // the first frame draws everything
    // The call before has stored the same scan, so nothing differs. The repeat after the move
    // checks likewise that a change is reported once only.
    EXPECT_FALSE(tracker.changedArea(scene.scan()));

    // Read before the move, because a later scan gives only the new place.
    const SDL_Rect oldCover = coverOf(scene.sprite);
    scene.spriteObject->setLocalPosition({-300, -600, 0});
    const SDL_Rect newCover = coverOf(scene.sprite);
    std::optional<SDL_Rect> moved = tracker.changedArea(scene.scan());
    ASSERT_TRUE(moved);
    EXPECT_TRUE(contains(*moved, oldCover));  // where it was
    EXPECT_TRUE(contains(*moved, newCover));  // and where it is
    EXPECT_FALSE(tracker.changedArea(scene.scan()));

    scene.slider->fill = {1, 0, 0, 1};
    std::optional<SDL_Rect> recoloured = tracker.changedArea(scene.scan());
    ASSERT_TRUE(recoloured);
    const SDL_Rect sliderCover = coverOf(scene.slider);
    // Containment both ways means equal rectangles: a new colour redraws the slider's cover and
    // nothing beyond it.
    EXPECT_TRUE(contains(sliderCover, *recoloured) && contains(*recoloured, sliderCover));

    // The slider is gone from the next scan, so the tracker must take its area from the frame
    // before. The check uses sliderCover, read earlier, because scene.slider may not be followed
    // after this line.
    scene.world.destroyImmediate(scene.slider->gameObject());
    std::optional<SDL_Rect> removed = tracker.changedArea(scene.scan());
    ASSERT_TRUE(removed);
    EXPECT_TRUE(contains(*removed, sliderCover));
}

// Rubbing an erasable picture redraws the rubbed part only, on the side it shows on.
TEST(RedrawTracker, ErasingRedrawsTheRubbedPartWhereItShows) {
    struct Case {
        const char* what;
        engine::Vec3 scale;
        engine::Vec3 euler;
        // Tells in which half of the drawn picture its own left edge ends up.
        bool showsOnTheRight;
    };
    const Case cases[] = {
        {"upright", {1, 1, 1}, {0, 0, 0}, false},
        {"mirrored by its scale", {-1, 1, 1}, {0, 0, 0}, true},
        {"turned half round about the vertical axis", {1, 1, 1}, {0, 180, 0}, true},
    };
    for (const Case& c : cases) {
        Scene scene;
        scene.surface->gameObject()->setLocalScale(c.scale);
        scene.surface->gameObject()->setLocalEulerAngles(c.euler);
        engine::RedrawTracker tracker;
        // The first call asks for everything, so it is spent here; otherwise the rubbed part could
        // not be told from a first frame.
        tracker.changedArea(scene.scan());
        const SDL_Rect whole = [&] {
            for (const engine::Drawable& d : scene.scan())
                if (d.component == scene.surface) return d.cover;
            // If the surface were not drawn, the zero width would make the width check below fail
            // rather than pass.
            return SDL_Rect{};
        }();
        // Rubbed at the left edge of the picture's own pixels.
        scene.surface->mask()->stampPoint(2, 10, 2);
        scene.surface->reset();  // a new mask version; the reset's own area is the whole mask
        // Throws away the whole-mask area left by the reset. Left pending, it would widen the next
        // redraw to the full picture and hide the small stamp.
        scene.surface->mask()->takeDirtyRect();
        // Column 2 of 40 and row 10 of 20 is close to the left edge at mid height, so a left-right
        // flip moves it clearly to the other half.
        scene.surface->mask()->stampPoint(2, 10, 2);
        std::optional<SDL_Rect> part = tracker.changedArea(scene.scan());
        ASSERT_TRUE(part) << c.what;
        EXPECT_LT(part->w, whole.w / 2) << c.what;
        // The part must lie wholly in one half: its left side past the middle when the picture is
        // flipped, its right side short of the middle when it is upright.
        const int middle = whole.x + whole.w / 2;
        if (c.showsOnTheRight) EXPECT_GT(part->x, middle) << c.what;
        else EXPECT_LT(part->x + part->w, middle) << c.what;
    }
}

}  // namespace
