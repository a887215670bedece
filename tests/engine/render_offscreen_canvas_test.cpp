/*
 * Checks offscreen drawing through the file it saves, and the draw order of an object tree through
 * the list a scan returns. The first test fills rectangles, saves a PNG, loads it back with
 * SDL_image and compares single pixels. The second expects failed results whose messages name the
 * cause. The third builds a tree without a world and compares the scanned components with a
 * hand-written order.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/camera.h"
#include "engine/render/drawable_scan.h"
#include "engine/render/offscreen_canvas.h"
#include "engine/render/sprite.h"
#include "engine/ui/widgets.h"
#include "support/temp_dir.h"

namespace {

// Lets unique_ptr release a surface through SDL_FreeSurface, since SDL allocates it and plain
// delete would be wrong.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// Reads four bytes as red, green, blue, alpha, so the surface must already be in
// SDL_PIXELFORMAT_RGBA32. Rows are stepped by pitch because SDL may pad them beyond w * 4 bytes.
// The coordinates are not range-checked.
SDL_Color pixelOf(SDL_Surface* s, int x, int y) {
    const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace

// What is drawn on it is what the saved file holds, pixel for pixel where it was drawn.
TEST(OffscreenCanvas, SavesWhatWasDrawnAsPng) {
    TempDir dir;
    auto opened = engine::OffscreenCanvas::open(40, 30, dir.str());
    ASSERT_TRUE(opened) << opened.error();
    engine::OffscreenCanvas& canvas = *opened.value();
    canvas.canvas().fillRect({0, 0, 40, 30}, {1, 1, 1, 1});
    // Covers columns 10 to 29 and rows 5 to 14; a channel of 1 reads back as 255.
    canvas.canvas().fillRect({10, 5, 20, 10}, {1, 0, 0, 1});
    const std::string file = dir.str() + "/frame.png";
    ASSERT_TRUE(canvas.savePng(file));

    std::unique_ptr<SDL_Surface, SurfaceFree> loaded(IMG_Load(file.c_str()));
    ASSERT_TRUE(loaded) << IMG_GetError();
    // The loader picks the pixel format from the file, so the image is converted to the one layout
    // pixelOf can read.
    std::unique_ptr<SDL_Surface, SurfaceFree> rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    ASSERT_EQ(rgba->w, 40);
    ASSERT_EQ(rgba->h, 30);
    struct Case {
        int x, y;
        SDL_Color want;
    };
    // (29, 14) is the last red pixel and (30, 15) the first white one diagonally past it, so a
    // rectangle shifted or resized by one pixel is caught at that corner.
    for (const Case& c : {Case{15, 8, {255, 0, 0, 255}}, Case{29, 14, {255, 0, 0, 255}},
                          Case{2, 2, {255, 255, 255, 255}}, Case{30, 15, {255, 255, 255, 255}}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        const SDL_Color got = pixelOf(rgba.get(), c.x, c.y);
        EXPECT_EQ(got.r, c.want.r);
        EXPECT_EQ(got.g, c.want.g);
        EXPECT_EQ(got.b, c.want.b);
        EXPECT_EQ(got.a, c.want.a);
    }
}

TEST(OffscreenCanvas, RefusesAnUnusableSizeAndAnUnwritableFile) {
    TempDir dir;
    auto none = engine::OffscreenCanvas::open(-1, 10, dir.str());
    ASSERT_FALSE(none);
    EXPECT_NE(none.error().find("-1x10"), std::string::npos) << none.error();

    auto opened = engine::OffscreenCanvas::open(4, 4, dir.str());
    ASSERT_TRUE(opened) << opened.error();
    engine::Result<void> saved = opened.value()->savePng(dir.str() + "/no/such/folder/frame.png");
    ASSERT_FALSE(saved);
    EXPECT_NE(saved.error().find("cannot write"), std::string::npos) << saved.error();
}

// A tree outside any world (a level template, a win picture) draws its enabled components on
// shown objects, in the window's order: pictures of the world by order, then texts.
TEST(OffscreenCanvas, ATreeOutsideAWorldDrawsItsEnabledComponentsInTheWindowsOrder) {
    auto root = engine::GameObject::create("Level");
    auto addSprite = [](engine::GameObject& o, int order) {
        auto* s = o.addComponent<engine::Sprite>();
        s->picture = "art/" + o.name() + ".svg";
        s->order = order;
        return s;
    };
    engine::Sprite* back = addSprite(*root, 0);
    engine::GameObject* front = root->createChild("Front");
    engine::Sprite* frontSprite = addSprite(*front, 3);
    auto* label = front->addComponent<engine::ui::Text>();
    label->text = "100 g";
    engine::GameObject* hidden = root->createChild("Hidden");
    addSprite(*hidden, 1);
    // Only Hidden's own flag is cleared; UnderHidden must drop out through its parent. Both
    // sprites have order 1 like Middle, so neither could be left out because of its order.
    hidden->setActive(false);
    engine::GameObject* underHidden = hidden->createChild("UnderHidden");
    addSprite(*underHidden, 1);
    engine::GameObject* off = root->createChild("Off");
    // Disables the component while its object stays active, the other way to be left out.
    addSprite(*off, 2)->setEnabled(false);
    engine::GameObject* middle = root->createChild("Middle");
    engine::Sprite* middleSprite = addSprite(*middle, 1);

    engine::Camera camera;
    const std::vector<engine::Drawable> items = engine::scanDrawables(*root, engine::SceneView{camera});
    std::vector<const engine::Component*> drawn;
    for (const engine::Drawable& d : items) drawn.push_back(d.component);
    // The sprites come by order 0, 1, 3, although Front was created before Middle. The label
    // shares Front's object but follows all the sprites.
    const std::vector<const engine::Component*> expected{back, middleSprite, frontSprite, label};
    EXPECT_EQ(drawn, expected);
}
