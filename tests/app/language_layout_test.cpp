// Every screen in every language, drawn as the window draws it at a phone's two common sizes:
// no text on an icon beside it or out of its panel, and none too small to read.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/ink_on_picture.h"
#include "engine/erase/picture_raster.h"
#include "engine/render/canvas.h"
#include "engine/render/drawable_scan.h"
#include "engine/render/font_chain.h"
#include "engine/render/frame_drawing.h"
#include "engine/render/text_surface.h"
#include "engine/render/widget_state.h"
#include "engine/ui/widgets.h"
#include "gallery/gallery_popup.h"
#include "game/data_manager.h"
#include "game/level_manager.h"
#include "game/ui_manager.h"
#include "support/game_fixture.h"

namespace {

using engine::GameObject;

// A frame drawn off screen with the window's own drawing code.
class OffscreenFrame {
public:
    // Each step needs the one before it: without a surface there is no renderer, and without a
    // renderer no canvas. Only ok() tells, so it is asked before canvas() is followed.
    OffscreenFrame(int w, int h)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888)),
          renderer_(surface_ ? SDL_CreateSoftwareRenderer(surface_.get()) : nullptr) {
        if (renderer_) {
            SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
            canvas_ = std::make_unique<engine::Canvas>(renderer_.get(), shippedDataDir());
        }
    }
    bool ok() const { return canvas_ != nullptr; }
    engine::Canvas& canvas() { return *canvas_; }
    // Presenting makes the renderer carry out the drawing it still has queued; until then the
    // surface may lack the last of it.
    void save(const std::string& path) {
        SDL_RenderPresent(renderer_.get());
        IMG_SavePNG(surface_.get(), path.c_str());
    }

private:
    struct SurfaceFree {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    struct RendererFree {
        void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    };
    // The order matters: members are destroyed from the last to the first, so the canvas goes
    // before the renderer it draws with, and the renderer before its surface.
    std::unique_ptr<SDL_Surface, SurfaceFree> surface_;
    std::unique_ptr<SDL_Renderer, RendererFree> renderer_;
    std::unique_ptr<engine::Canvas> canvas_;
};

// slack lets a stick out of b by that much on each side.
bool inside(const SDL_FRect& a, const SDL_FRect& b, float slack) {
    return a.x >= b.x - slack && a.y >= b.y - slack && a.x + a.w <= b.x + b.w + slack && a.y + a.h <= b.y + b.h + slack;
}
// margin widens the gap the two must keep: boxes 8 apart overlap at a margin of 10, and boxes that
// just touch do not at 0.
bool overlap(const SDL_FRect& a, const SDL_FRect& b, float margin) {
    return a.x < b.x + b.w + margin && b.x < a.x + a.w + margin && a.y < b.y + b.h + margin && b.y < a.y + a.h + margin;
}
std::string str(const SDL_FRect& r) {
    std::ostringstream s;
    s << "[" << r.x << ", " << r.y << " " << r.w << "x" << r.h << "]";
    return s.str();
}
bool isAncestorOrSelf(const GameObject* a, const GameObject* o) {
    for (; o; o = o->parent())
        if (o == a) return true;
    return false;
}
// The nearest object from o up (o included) that shows a picture: the panel or button a text sits on.
const GameObject* panelOf(const GameObject* o, const GameObject* root) {
    // Stops at the root's parent, so the root itself can be the panel but nothing above it can.
    for (; o && o != root->parent(); o = o->parent())
        if (o->getComponent<engine::ui::Image>()) return o;
    return nullptr;
}

// The pixels of a panel's picture at the size it is drawn, read once.
class PanelPictures {
public:
    const engine::PixelImage* at(const std::string& sprite, const SDL_FRect& box) {
        // Sizes are rounded to whole pixels, so boxes that differ by a fraction share one picture.
        const auto key =
            std::make_tuple(sprite, static_cast<int>(std::lround(box.w)), static_cast<int>(std::lround(box.h)));
        auto it = pictures_.find(key);
        if (it == pictures_.end()) {
            engine::PictureResult picture =
                engine::rasterisePicture(shippedDataDir() + "/" + sprite, std::get<1>(key), std::get<2>(key));
            // A picture that cannot be read is kept as an empty one, so it is not tried again and
            // at() gives null for it. The pointers handed out stay good as more are added, because
            // a map does not move its entries.
            it = pictures_.emplace(key, picture ? picture.value() : engine::PixelImage{}).first;
        }
        return it->second.width > 0 ? &it->second : nullptr;
    }

private:
    std::map<std::tuple<std::string, int, int>, engine::PixelImage> pictures_;
};

// One row of the test's walk through the screens. open may be null, for the screen that is up
// without help; the other rows switch their object on, and the test switches it off again.
struct Screen {
    const char* name;
    const char* root;  // the object whose texts are checked
    std::function<void(HeadlessGame&, UIManager&)> open;
};

// The first match among the scene's roots, or null.
GameObject* named(HeadlessGame& g, const std::string& name) {
    for (GameObject* root : g.rt->world.rootObjects())
        if (GameObject* o = root->findInTree(name)) return o;
    return nullptr;
}
std::function<void(HeadlessGame&, UIManager&)> showing(std::vector<std::string> names) {
    // The names are copied into the function, which outlives this call. A name that is not found
    // is passed over here; the test notices when it looks for the screen's root.
    return [names](HeadlessGame& g, UIManager&) {
        for (const std::string& n : names)
            if (GameObject* o = named(g, n)) o->setActive(true);
    };
}

const std::vector<Screen>& screens() {
    static const std::vector<Screen> list = {
        {"game screen", "UIManager", nullptr},
        {"won level", "NextLevelButton", showing({"NextLevelButton"})},
        {"language panel", "Pane", showing({"Pane"})},
        {"settings panel", "SettingsPanel", showing({"SettingsPanel"})},
        {"gallery", "GalleryScreen", showing({"GalleryScreen"})},
        {"gift progress", "GiftProgressPopup", showing({"GiftProgressPopup"})},
        {"gift offer", "GiftOfferPopup", showing({"GiftOfferPopup"})},
        {"gift collected", "GiftSuccessPopup", showing({"GiftSuccessPopup"})},
        {"rating", "RatingPopup", showing({"RatingPopup"})},
        {"thank you", "ThankYouPopup", showing({"ThankYouPopup"})},
        {"more games", "MoreGamesPopup", showing({"MoreGamesPopup"})},
        {"no connection", "InternetPopup", showing({"InternetPopup"})},
        {"loading", "LoadingPanel", showing({"LoadingPanel"})},
        {"video closed early", "VideoNotice", showing({"VideoNotice"})},
        {"store review", "ReviewSheet", showing({"ReviewSheet"})},
    };
    return list;
}

// The faults of one drawn screen, one line each.
std::vector<std::string> layoutFaults(HeadlessGame& g, engine::Canvas& canvas, engine::FontChain& fonts,
                                      PanelPictures& pictures, const GameObject* root, int outW, int outH) {
    // Each visible text under the root is laid out again with the size, wrapping and alignment of
    // its widget. The rectangle that results is checked for its letter size, against its panel's
    // box, against the face of the panel's picture and against the icons around it. One text can
    // give several faults.
    std::vector<std::string> faults;
    const engine::SceneView view{g.rt->camera, nullptr, false};
    const std::vector<engine::Drawable> items = engine::scanDrawables(g.rt->world, view);
    // Limits are written for a screen 1080 wide: at 540 this is 0.5, and the floor of 24 becomes
    // 12 pixels.
    const float perRef = static_cast<float>(outW) / 1080;  // screen pixels per pixel at 1080 wide
    const float floorPx = 24 * perRef;
    const float margin = 10 * perRef;        // a text keeps this far from an icon beside it
    const float faceClearance = 6 * perRef;  // and from the edge of the picture it stands on
    constexpr double kLeastContrast = 2;     // between a text and the picture under it
    // What a text without a panel must stay within: the full width and 1920 reference pixels of
    // height, centred. On 1080x2340 that runs from y 210 to 2130, on 540x960 it is the whole
    // screen.
    const SDL_FRect playArea{0, (outH - 1920 * perRef) / 2, static_cast<float>(outW), 1920 * perRef};
    auto boxOf = [](const engine::Drawable& d) { return d.pose.place(d.drawer->size(*d.component)); };
    for (const engine::Drawable& d : items) {
        auto* text = dynamic_cast<engine::ui::Text*>(d.component);
        // A text with nothing to show cannot be in the way of anything.
        if (!text || text->text.empty() || text->color.a <= 0) continue;
        const GameObject* object = text->gameObject();
        if (!isAncestorOrSelf(root, object)) continue;
        const SDL_FRect box = boxOf(d);
        const int px = engine::textPixelSize(text->fontSize, d.pose);
        // 0 stands for no wrapping, so a box less than a pixel wide is raised to 1 to keep its
        // text wrapped.
        const int wrapPx = text->wrap ? std::max(1, static_cast<int>(box.w)) : 0;
        const auto align = text->align == engine::ui::Text::Align::Left    ? engine::TextBoxAlign::Left
                           : text->align == engine::ui::Text::Align::Right ? engine::TextBoxAlign::Right
                                                                           : engine::TextBoxAlign::Center;
        const auto lineAlign = align == engine::TextBoxAlign::Left    ? engine::TextAlign::Left
                               : align == engine::TextBoxAlign::Right ? engine::TextAlign::Right
                                                                      : engine::TextAlign::Center;
        const auto* t = canvas.text(text->text, px, wrapPx, lineAlign);
        if (!t) continue;
        // The place the text takes after fitting, which can be smaller than the text as rendered.
        const SDL_FRect drawn =
            engine::fittedTextRect(static_cast<float>(t->w), static_cast<float>(t->h), box, align, text->wrap);
        const SDL_FRect screenBox{0, 0, static_cast<float>(outW), static_cast<float>(outH)};
        if (!overlap(drawn, screenBox, 0)) continue;  // scrolled out of sight
        const std::string what = "\"" + text->text + "\" (" + object->name() + ")";
        // The letter size after fitting: a text of 40 pixels rendered 50 high and drawn 25 high
        // shows at 20.
        const float shown = px * drawn.h / static_cast<float>(t->h);
        if (shown < floorPx - 0.5f)
            faults.push_back(what + " draws at " + std::to_string(shown / perRef) + " px of 1080 wide");
        const GameObject* panel = panelOf(object, root);
        SDL_FRect panelBox = playArea;
        // Finds the panel among what is drawn. If there is no panel, or it is not drawn, the play
        // area stays the limit.
        for (const engine::Drawable& p : items)
            if (panel && p.component == panel->getComponent<engine::ui::Image>()) panelBox = boxOf(p);
        if (!inside(drawn, panelBox, 1))
            faults.push_back(what + " at " + str(drawn) + " leaves " + (panel ? panel->name() : "the screen") + " " +
                             str(panelBox));
        // A picture's box is more than its face: its transparent margin and its shadow hold no text.
        for (const engine::Drawable& p : items) {
            auto* image = panel ? panel->getComponent<engine::ui::Image>() : nullptr;
            // Only the panel's own picture is measured, and only when upright, because the ink is
            // placed in it through a box without rotation.
            if (!image || p.component != image || image->sprite.empty() || !p.pose.upright()) continue;
            const engine::PixelImage* face = pictures.at(image->sprite, panelBox);
            // Rendered with the same text, size, wrapping and alignment as above, so that its
            // pixels stretched over drawn match the text in the frame.
            engine::SurfacePtr ink = engine::renderTextSurface(fonts, text->text, px, wrapPx, lineAlign);
            if (!face || !ink) continue;
            const InkOnPicture on = inkOnPicture(pixelsOf(ink.get()), drawn, text->color, *face, panelBox, image->color,
                                                 p.pose.mirrored, faceClearance);
            if (on.offFace > 0)
                faults.push_back(what + " at " + str(drawn) + " has " + std::to_string(on.offFace) + " of " +
                                 std::to_string(on.inkPixels) + " ink pixels off the face of " + panel->name());
            // With no ink on the face at all the contrast stays at 21, so such a text is reported
            // once, by the check above.
            if (on.contrast < kLeastContrast)
                faults.push_back(what + " has a contrast of " + std::to_string(on.contrast) + " with " + panel->name());
        }
        // Icons are looked for inside the text's own panel; a text without one is checked against
        // everything under the root.
        const GameObject* scope = panel ? panel : root;
        for (const engine::Drawable& o : items) {
            const bool icon =
                dynamic_cast<engine::ui::Image*>(o.component) || dynamic_cast<engine::ui::Slider*>(o.component);
            if (!icon) continue;
            const GameObject* other = o.component->gameObject();
            // Objects the text hangs under are left out, its own panel among them: they lie behind
            // it on purpose.
            if (!isAncestorOrSelf(scope, other) || isAncestorOrSelf(other, object)) continue;
            if (auto* image = dynamic_cast<engine::ui::Image*>(o.component); image && image->color.a <= 0) continue;
            const SDL_FRect obstacle = boxOf(o);
            // Only a box that holds the whole text counts as its backing; one that covers a part
            // of it, or comes within the margin, is a fault.
            if (inside(drawn, obstacle, 0)) continue;  // a backing the text sits on
            if (overlap(drawn, obstacle, margin))
                faults.push_back(what + " at " + str(drawn) + " runs into " + other->name() + " " + str(obstacle));
        }
    }
    return faults;
}

struct Size {
    int w, h;
};

TEST(LanguageLayout, EveryScreenFitsInEveryLanguageAtBothPhoneSizes) {
    HeadlessGame game;
    // The gallery shows each kind of tile: collected, waiting for a video, locked.
    DataManager::setDataGiftInfo("2 1 ");
    game.startShippedGame();
    // Waits until a level manager is there and the loading panel has gone, so that the panel does
    // not lie over the first screens.
    ASSERT_TRUE(game.runUntil([&] {
        GameObject* loading = named(game, "LoadingPanel");
        return LevelManager::instance && loading && !loading->activeInHierarchy();
    }));
    UIManager* ui = game.rt->world.findComponent<UIManager>();
    ASSERT_NE(ui, nullptr);
    // Frames of each screen for a look, when asked for.
    const char* shots = std::getenv("RUBOUT_LAYOUT_SHOTS");
    auto& loc = game.rt->localization;
    engine::FontChain fonts(engine::FontChain::defaultFiles(shippedDataDir()));
    PanelPictures pictures;
    // With an empty list of languages the loops below would check nothing and still pass.
    ASSERT_GE(loc.languages().size(), 4u);
    for (Size size : {Size{540, 960}, Size{1080, 2340}}) {
        // The camera's size and the frame's must agree, as the boxes come from the one and the
        // pixels from the other.
        game.rt->camera.setScreenSize(size.w, size.h);
        OffscreenFrame frame(size.w, size.h);
        ASSERT_TRUE(frame.ok()) << SDL_GetError();
        for (const std::string& language : loc.languages()) {
            DataManager::setLanguageStatus(language);
            // The language is stored first and the texts are refreshed after it; the gallery fills
            // its tiles with a call of its own.
            ui->UpdateTextAndUI();
            if (GalleryPopup* gallery = game.rt->world.findComponent<GalleryPopup>()) gallery->DisplayGift();
            for (const Screen& screen : screens()) {
                SCOPED_TRACE(std::string(screen.name) + ", " + language + ", " + std::to_string(size.w) + "x" +
                             std::to_string(size.h));
                if (screen.open) screen.open(game, *ui);
                game.frames(40);  // popped into place
                GameObject* root = named(game, screen.root);
                // Stops the test if a screen's object has another name than the list says;
                // otherwise the screen would go unchecked.
                ASSERT_NE(root, nullptr);
                // Filled again now that the screen has settled, with one more frame before the
                // scene is drawn.
                if (GalleryPopup* gallery = game.rt->world.findComponent<GalleryPopup>()) gallery->DisplayGift();
                game.frame();
                const engine::SceneView view{game.rt->camera, nullptr, false};
                // No frame runs between this drawing and layoutFaults, which scans the scene
                // again, so its boxes are those of the frame just drawn.
                engine::drawFrame(frame.canvas(), game.rt->camera, size.w, size.h,
                                  engine::scanDrawables(game.rt->world, view), view, nullptr);
                if (shots) {
                    std::string file =
                        std::string(shots) + "/" + screen.name + "-" + language + "-" + std::to_string(size.w) + ".png";
                    // Only the part after the folder is changed, so a folder with spaces in its
                    // name still works: "won level" becomes "won-level".
                    std::replace(file.begin() + static_cast<long>(std::string(shots).size()), file.end(), ' ', '-');
                    frame.save(file);
                }
                // Each fault is added as a failure that does not stop the test, so one run lists
                // the faults of every screen, language and size.
                for (const std::string& fault :
                     layoutFaults(game, frame.canvas(), fonts, pictures, root, size.w, size.h))
                    ADD_FAILURE() << fault;
                // Closed again, or this screen would still be up when the next one is drawn and
                // checked.
                if (screen.open) root->setActive(false);
            }
        }
    }
}

}  // namespace
