/*
 * Draws an erasable picture through the SDL window and reads the colours back from saved
 * screenshots, so that the mask is checked as it appears on screen. Each shot pumps events, runs
 * one engine frame and draws, in that order; pointer input pushed beforehand therefore shows in
 * the next shot. The same two points, one under the stroke and one far from it, are compared
 * before erasing, after it, after a reset and after freezing.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/erase/erasable_surface.h"
#include "engine/render/sdl_frontend.h"
#include "engine/runtime/runtime.h"
#include "support/headless_runtime.h"
#include "support/temp_dir.h"

namespace {

struct ShotFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// The colour of one pixel of a saved frame.
struct Shot {
    std::unique_ptr<SDL_Surface, ShotFree> image;
    // Expects a loaded image and a point inside it. Rows are stepped by pitch, which may include
    // padding beyond the pixels of a row.
    SDL_Color at(int x, int y) const {
        SDL_Color c{};
        const auto* p =
            static_cast<const std::uint8_t*>(image->pixels) + y * image->pitch + x * image->format->BytesPerPixel;
        Uint32 v = 0;
        // Copies just the bytes one pixel has, often 3 or 4 in a PNG; a plain 32-bit read could
        // run past the last pixel or be misaligned.
        std::memcpy(&v, p, image->format->BytesPerPixel);
        SDL_GetRGBA(v, image->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
};

// Leaves room for small shifts from scaling: the picture's 255, 20, 20 passes clearly.
bool reddish(SDL_Color c) { return c.r > 200 && c.g < 60 && c.b < 60; }

}  // namespace

// In a window the erased pixels really disappear, and come back with a reset.
TEST(SurfaceDrawing, TheWindowShowsWhatTheMaskLeaves) {
    // The final 0 keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    WindowedRuntime windowed;
    engine::Runtime& rt = *windowed.rt;
    const TempDir& dir = windowed.dir;
    engine::Result<std::unique_ptr<engine::SdlFrontend>> opened = engine::SdlFrontend::open("surface test", dir.str());
    if (!opened) GTEST_SKIP() << "no window: " << opened.error();
    // Declared after windowed, so it is destroyed before the runtime it draws.
    const std::unique_ptr<engine::SdlFrontend> window = std::move(opened).value();

    auto tree = engine::GameObject::create("Part");
    auto* configured = tree->addComponent<engine::ErasableSurface>();
    configured->size = {600, 600};
    engine::PixelImage red{60, 60, std::vector<std::uint8_t>(60 * 60 * 4, 255)};
    // Lowers green and blue to 20 and leaves red and alpha at 255: an opaque red.
    for (std::size_t i = 0; i < red.rgba.size(); i += 4) red.rgba[i + 1] = red.rgba[i + 2] = 20;
    configured->setPicture(std::move(red));
    auto* surface = rt.world.add(std::move(tree))->getComponent<engine::ErasableSurface>();

    auto shot = [&] {
        window->pumpEvents(rt.world);
        rt.frame();
        window->draw(rt.world);
        const std::string file = dir.str() + "/shot.png";
        EXPECT_TRUE(window->saveScreenshot(file));
        return Shot{std::unique_ptr<SDL_Surface, ShotFree>(IMG_Load(file.c_str()))};
    };
    Shot before = shot();
    ASSERT_NE(before.image, nullptr);
    const engine::Vec2 centre = rt.camera.worldToScreen({0, 0, 0});
    // The picture reaches 300 units each way from the origin, so this point is inside it but far
    // from the strokes.
    const engine::Vec2 corner = rt.camera.worldToScreen({-250, 250, 0});
    EXPECT_TRUE(reddish(before.at(static_cast<int>(centre.x), static_cast<int>(centre.y))));

    // A stroke through the middle: gone there, still there in the corner.
    rt.pointer.pushDown(rt.camera.worldToScreen({-100, 0, 0}));
    // Neither end of the stroke is at the centre, 100 units from both; it is erased because the
    // brush sweeps the way between them.
    rt.pointer.pushMove(rt.camera.worldToScreen({100, 0, 0}));
    rt.pointer.pushUp(rt.camera.worldToScreen({100, 0, 0}));
    Shot erased = shot();
    ASSERT_GT(surface->erasedFraction(), 0.0f);
    EXPECT_FALSE(reddish(erased.at(static_cast<int>(centre.x), static_cast<int>(centre.y))));
    EXPECT_TRUE(reddish(erased.at(static_cast<int>(corner.x), static_cast<int>(corner.y))));

    surface->reset();
    Shot back = shot();
    EXPECT_TRUE(reddish(back.at(static_cast<int>(centre.x), static_cast<int>(centre.y))));

    // Frozen, the picture keeps the look it had.
    rt.pointer.pushDown(rt.camera.worldToScreen({0, 0, 0}));
    rt.pointer.pushUp(rt.camera.worldToScreen({0, 0, 0}));
    // Run for its frame, not its image: the tap has to reach the mask before freeze() fixes the
    // look.
    shot();
    surface->freeze();
    Shot frozen = shot();
    EXPECT_FALSE(reddish(frozen.at(static_cast<int>(centre.x), static_cast<int>(centre.y))));
    EXPECT_TRUE(reddish(frozen.at(static_cast<int>(corner.x), static_cast<int>(corner.y))));
}
