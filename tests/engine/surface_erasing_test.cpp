#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/erase/erasable_surface.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/event_system.h"
#include "engine/ui/widgets.h"
#include "support/temp_dir.h"

using engine::ErasableSurface;
using engine::GameObject;
using engine::PixelImage;
using engine::Vec2;
using engine::Vec3;

namespace {

PixelImage opaque(int w, int h) { return {w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 255)}; }

// A headless engine with one erasable picture of side x side units at the world origin.
struct SurfaceRun {
    explicit SurfaceRun(int side = 400, PixelImage picture = {}) {
        engine::Runtime::Options o;
        o.dataDir = dir.str();
        o.fixedStep = 1.0 / 60;
        rt = std::make_unique<engine::Runtime>(o);
        rt->log.setEchoToStderr(false);
        rt->log.setCapture(true);
        auto tree = GameObject::create("Part");
        auto* configured = tree->addComponent<ErasableSurface>();
        configured->size = {static_cast<float>(side), static_cast<float>(side)};
        configured->setPicture(picture.width ? std::move(picture) : opaque(side, side));
        object = rt->world.add(std::move(tree));
        surface = object->getComponent<ErasableSurface>();
        rt->frame();
    }
    Vec2 screen(float x, float y) const { return rt->camera.worldToScreen({x, y, 0}); }
    void down(float x, float y) { rt->pointer.pushDown(screen(x, y)); }
    void move(float x, float y) { rt->pointer.pushMove(screen(x, y)); }
    void up(float x, float y) { rt->pointer.pushUp(screen(x, y)); }
    void frame() { rt->frame(); }

    TempDir dir;
    std::unique_ptr<engine::Runtime> rt;
    GameObject* object = nullptr;
    ErasableSurface* surface = nullptr;
};

}  // namespace

TEST(SurfaceErasing, AFastStrokeLeavesNoGap) {
    SurfaceRun run;
    // One frame, two far-apart positions: the swept brush covers the whole way.
    run.down(-150, 0);
    run.move(150, 0);
    run.frame();
    const engine::CoverageMask& mask = *run.surface->mask();
    for (int x = 50; x <= 350; x += 5) EXPECT_EQ(mask.remainingAlpha(x, 200), 0) << "gap at x " << x;
    EXPECT_EQ(mask.remainingAlpha(200, 200 - 60), 255) << "beyond the brush";
    // Across frames too: the stroke continues from where the last frame left it.
    run.move(150, 150);
    run.frame();
    for (int y = 50; y <= 200; y += 5) EXPECT_EQ(mask.remainingAlpha(350, y), 0) << "gap at y " << y;
}

TEST(SurfaceErasing, TwoTapsInOneFrameEraseTwoSpotsAndNothingBetween) {
    SurfaceRun run;
    // A long frame (pictures being decoded) can hold a tap, a lift and another tap.
    run.down(-150, 0);
    run.up(-150, 0);
    run.down(150, 0);
    run.up(150, 0);
    EXPECT_EQ(run.surface->erasedFraction(), 0.0f);
    run.frame();
    const engine::CoverageMask& mask = *run.surface->mask();
    EXPECT_EQ(mask.remainingAlpha(50, 200), 0) << "first tap";
    EXPECT_EQ(mask.remainingAlpha(350, 200), 0) << "second tap";
    for (int x = 120; x <= 280; x += 10) EXPECT_EQ(mask.remainingAlpha(x, 200), 255) << "joined at x " << x;
}

TEST(SurfaceErasing, TheFractionFollowsEveryFrameThatChangedThePicture) {
    SurfaceRun run;
    EXPECT_EQ(run.surface->erasedFraction(), 0.0f);
    run.down(0, 0);
    run.frame();
    const float afterPress = run.surface->erasedFraction();
    EXPECT_GT(afterPress, 0.0f);
    // A disc of radius 40 on 400x400.
    EXPECT_NEAR(afterPress, 3.14159 * 40 * 40 / (400.0 * 400.0), 0.002);
    run.move(100, 0);
    run.frame();
    EXPECT_GT(run.surface->erasedFraction(), afterPress);
    run.up(100, 0);
    run.frame();
    const float afterRelease = run.surface->erasedFraction();
    // Without the finger nothing changes.
    run.frame();
    EXPECT_EQ(run.surface->erasedFraction(), afterRelease);
}

TEST(SurfaceErasing, AResetReadsZeroAfterTheNextUpdate) {
    SurfaceRun run(100);
    for (float x = -50; x <= 50; x += 20) {
        run.down(x, 0);
        run.move(x, 50);
        run.move(x, -50);
        run.up(x, -50);
        run.frame();
    }
    ASSERT_GT(run.surface->erasedFraction(), 0.8f);
    run.surface->reset();
    EXPECT_GT(run.surface->erasedFraction(), 0.8f) << "the last computed value until the next update";
    EXPECT_EQ(run.surface->mask()->remainingAlpha(50, 50), 255) << "the picture itself is back at once";
    run.frame();
    EXPECT_EQ(run.surface->erasedFraction(), 0.0f);

    // A forced update gives the same.
    run.down(0, 0);
    run.up(0, 0);
    run.frame();
    ASSERT_GT(run.surface->erasedFraction(), 0.0f);
    run.surface->reset();
    run.surface->updateFraction();
    EXPECT_EQ(run.surface->erasedFraction(), 0.0f);
}

TEST(SurfaceErasing, OnlyOriginallyVisiblePixelsCount) {
    // Left half transparent: erasing all of it changes nothing.
    PixelImage half = opaque(100, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 50; ++x) half.rgba[(static_cast<std::size_t>(y) * 100 + x) * 4 + 3] = 0;
    SurfaceRun run(100, half);
    run.down(-45, 50);
    run.move(-45, -50);
    run.up(-45, -50);
    run.frame();
    EXPECT_EQ(run.surface->erasedFraction(), 0.0f);
}

TEST(SurfaceErasing, AHiddenOrSwitchedOffPictureTakesNoInput) {
    struct Case {
        const char* name;
        void (*prepare)(SurfaceRun&);
    };
    const Case cases[] = {
        {"hidden", [](SurfaceRun& r) { r.object->setActive(false); }},
        {"switched off", [](SurfaceRun& r) { r.surface->switchOffErasing(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SurfaceRun run;
        c.prepare(run);
        run.down(0, 0);
        run.move(100, 0);
        run.up(100, 0);
        run.frame();
        run.object->setActive(true);
        run.frame();
        run.surface->updateFraction();
        EXPECT_EQ(run.surface->erasedFraction(), 0.0f);
        EXPECT_EQ(run.surface->mask()->remainingAlpha(200, 200), 255);
    }
}

// A finger on a widget works the widget: a panel laid over the picture (a gallery, a
// notice) or a button keeps the picture under it whole. Widgets elsewhere, or off the UI
// layer, change nothing.
TEST(SurfaceErasing, AFingerOnAUiElementErasesNothingUnderIt) {
    struct Case {
        const char* name;
        Vec3 panelAt;
        int layer;
        bool erases;
    };
    const Case cases[] = {
        {"no panel", {0, 0, 0}, -1, true},
        {"a panel over the picture", {0, 0, 0}, engine::ui::kUiLayer, false},
        {"a panel beside the picture", {0, 600, 0}, engine::ui::kUiLayer, true},
        {"a panel over the picture off the UI layer", {0, 0, 0}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SurfaceRun run;
        run.rt->world.createObject("EventSystem")->addComponent<engine::ui::EventSystem>();
        if (c.layer >= 0) {
            GameObject* panel = run.rt->world.createObject("Panel");
            panel->setLayer(c.layer);
            panel->setLocalPosition(c.panelAt);
            panel->addComponent<engine::ui::Image>()->size = {500, 500};
        }
        run.frame();
        run.down(-100, 0);
        run.frame();
        run.move(100, 0);
        run.frame();
        run.up(100, 0);
        run.frame();
        EXPECT_EQ(run.surface->erasedFraction() > 0, c.erases) << run.surface->erasedFraction();
        EXPECT_EQ(run.surface->mask()->remainingAlpha(200, 200) == 0, c.erases);
    }
}

// Every point of a frame's stroke is judged on its own: a fast stroke that crosses the
// picture and ends on a button still erases the part drawn on the picture, and the part
// over the button erases nothing under it.
TEST(SurfaceErasing, AStrokeEndingOnAButtonKeepsItsPartOnThePicture) {
    SurfaceRun run;  // the picture spans -200..200 around the origin, 1 pixel a unit
    run.rt->world.createObject("EventSystem")->addComponent<engine::ui::EventSystem>();
    GameObject* button = run.rt->world.createObject("Button");
    button->setLayer(engine::ui::kUiLayer);
    button->setLocalPosition({150, 0, 0});
    button->addComponent<engine::ui::Image>()->size = {100, 100};  // x 100..200
    run.frame();
    run.down(-150, 0);
    run.move(-100, 0);
    run.move(-50, 0);
    run.move(150, 0);  // one frame: across the picture onto the button
    run.frame();
    EXPECT_GT(run.surface->erasedFraction(), 0);
    EXPECT_EQ(run.surface->mask()->remainingAlpha(200 - 120, 200), 0);    // on the picture, before the button
    EXPECT_EQ(run.surface->mask()->remainingAlpha(200 + 150, 200), 255);  // under the button
    // Coming back from the button starts afresh: nothing joins the button to the picture.
    run.move(150, 40);  // still on the button
    run.move(-150, 150);
    run.frame();
    EXPECT_EQ(run.surface->mask()->remainingAlpha(200 + 150, 200 - 40), 255);
    EXPECT_EQ(run.surface->mask()->remainingAlpha(200 - 150, 200 - 150), 0);
    EXPECT_EQ(run.surface->mask()->remainingAlpha(200, 200 - 95), 255);  // between them
    run.up(-150, 150);
    run.frame();
}

TEST(SurfaceErasing, FollowsTheObjectsPlacementAndScale) {
    SurfaceRun run(100);
    run.object->setLocalPosition({300, 200, 0});
    run.object->setLocalScale({2, 2, 1});  // 200x200 world units, brush 20 picture pixels
    run.down(300 + 80, 200);               // 40 picture pixels right of centre
    run.up(300 + 80, 200);
    run.frame();
    const engine::CoverageMask& mask = *run.surface->mask();
    EXPECT_EQ(mask.remainingAlpha(90, 50), 0);
    EXPECT_EQ(mask.remainingAlpha(90 - 25, 50), 255) << "the brush keeps its world size";
    EXPECT_EQ(mask.remainingAlpha(10, 50), 255);
}

TEST(SurfaceErasing, FreezingKeepsTheLookAndEndsTheErasing) {
    SurfaceRun run(100);
    run.down(0, 0);
    run.up(0, 0);
    run.frame();
    run.surface->freeze();
    run.frame();
    EXPECT_EQ(run.object->getComponent<ErasableSurface>(), nullptr);
    auto* frozen = run.object->getComponent<engine::FrozenPicture>();
    ASSERT_NE(frozen, nullptr);
    ASSERT_NE(frozen->image, nullptr);
    EXPECT_EQ(frozen->image->alphaAt(50, 50), 0) << "erased stays erased";
    EXPECT_EQ(frozen->image->alphaAt(2, 2), 255);
    EXPECT_EQ(frozen->size.x, 100);
}

TEST(SurfaceErasing, AnUnreadablePictureIsLoggedAndReadsUntouched) {
    TempDir dir;
    engine::Runtime::Options o;
    o.dataDir = dir.str();
    o.fixedStep = 1.0 / 60;
    engine::Runtime rt(o);
    rt.log.setEchoToStderr(false);
    rt.log.setCapture(true);
    auto tmpl = GameObject::create("Broken");
    auto* s = tmpl->addComponent<ErasableSurface>();
    s->picture = "art/missing.svg";
    s->setPicture(std::make_shared<engine::SharedPicture>(dir.str() + "/art/missing.svg", 50, 50));
    GameObject* placed = rt.world.instantiate(*tmpl);
    rt.pointer.pushDown({540, 960});
    rt.frame();
    auto* live = placed->getComponent<ErasableSurface>();
    live->updateFraction();
    EXPECT_EQ(live->erasedFraction(), 0.0f);
    bool named = false;
    for (auto& line : rt.log.captured()) named = named || line.find("Broken") != std::string::npos;
    EXPECT_TRUE(named);
}

// A picture decoded ahead on a worker thread is the picture decoded on the spot, and a
// failure is logged when the frame takes the result, on the main thread.
TEST(SharedPictureAhead, DecodedAheadItIsTheSamePictureAndFailuresAreLoggedWhenTaken) {
    TempDir dir;
    const std::string file = dir.write("art/half.svg",
                                       "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
                                       "<rect width='10' height='10' fill='red'/></svg>");
    engine::SharedPicture ahead(file, 40, 20), onTheSpot(file, 40, 20);
    EXPECT_FALSE(ahead.started());
    ahead.prepare();
    EXPECT_TRUE(ahead.started());
    ahead.prepare();  // once
    auto a = ahead.pixels(), b = onTheSpot.pixels();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->rgba, b->rgba);

    engine::Runtime::Options o;
    o.dataDir = dir.str();
    engine::Runtime rt(o);
    rt.log.setEchoToStderr(false);
    rt.log.setCapture(true);
    engine::SharedPicture missing(dir.str() + "/art/none.svg", 10, 10);
    missing.prepare();
    EXPECT_EQ(missing.pixels(), nullptr);
    EXPECT_EQ(missing.pixels(), nullptr);
    int lines = 0;
    for (const auto& line : rt.log.captured()) lines += line.find("none.svg") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

// A picture the mask could not use (its pixels fall short of its size) is frozen as it
// is: its bytes are not read past their end.
TEST(SurfaceErasing, FreezingAPictureTheMaskCouldNotUseKeepsItAsItIs) {
    SurfaceRun run(100, PixelImage{100, 100, std::vector<std::uint8_t>(12, 255)});
    ASSERT_NE(run.surface->mask(), nullptr);
    ASSERT_EQ(run.surface->mask()->width(), 0);
    run.surface->freeze();
    run.frame();
    auto* frozen = run.object->getComponent<engine::FrozenPicture>();
    ASSERT_NE(frozen, nullptr);
    ASSERT_NE(frozen->image, nullptr);
    EXPECT_EQ(frozen->image->rgba, std::vector<std::uint8_t>(12, 255));
}
