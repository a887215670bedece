/*
 * Runs whole frames through a real front end and takes the result of draw as the answer to whether
 * a frame was drawn. Each row of the table makes one change, then runs two frames: the first must
 * draw and the second must not. The rows share one world and one sprite, so each starts from the
 * state the row before it left.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/render/sdl_frontend.h"
#include "engine/render/sprite.h"
#include "engine/runtime/runtime.h"
#include "support/headless_runtime.h"
#include "support/temp_dir.h"

// The window draws a frame only when something on it changed, a picture read again
// from disk included, whose new pixels no drawable's own fields show.
TEST(WindowRedraw, DrawsAgainOnlyWhenTheFrameWouldDiffer) {
    // Has to come before the window opens, as SDL picks its driver then. The final 0 keeps a
    // driver already named in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    WindowedRuntime windowed;
    engine::Runtime& rt = *windowed.rt;
    const TempDir& dir = windowed.dir;
    engine::Result<std::unique_ptr<engine::SdlFrontend>> opened = engine::SdlFrontend::open("redraw test", dir.str());
    if (!opened) GTEST_SKIP() << "no window: " << opened.error();
    const std::unique_ptr<engine::SdlFrontend> window = std::move(opened).value();

    engine::GameObject* needle = rt.world.createObject("Needle");
    auto* sprite = needle->addComponent<engine::Sprite>();
    sprite->picture = "art/needle.png";
    auto frame = [&] {
        window->pumpEvents(rt.world);
        rt.frame();
        return window->draw(rt.world);
    };
    ASSERT_TRUE(frame());
    ASSERT_FALSE(frame()) << "an unchanged frame is not drawn again";

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // Hiding comes last because, with the needle hidden, turning it would change nothing on
    // screen.
    const Case cases[] = {
        {"turned half round about the vertical axis",
         [&] {
             needle->setLocalEulerAngles({0, 180, 0});
         }},
        {"pictures read again from disk", [&] { window->reloadPictures(); }},
        {"the camera moved",
         [&] {
             rt.camera.setPosition({40, 0, -10});
         }},
        {"hidden", [&] { needle->setActive(false); }},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_TRUE(frame()) << c.what;
        EXPECT_FALSE(frame()) << c.what << ", then left alone";
    }
}
