#include "engine/render/sdl_frontend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/pointer_input.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/canvas.h"
#include "engine/render/drawable_scan.h"
#include "engine/render/frame_drawing.h"
#include "engine/render/pointer_mapping.h"
#include "engine/render/redraw_tracker.h"
#include "engine/render/sdl_video.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"

namespace engine {

namespace {
struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

// A window of a phone's shape at half a phone's resolution, until the player resizes it.
constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 960;
// The caret of a focused field shows for this long, then hides as long.
constexpr Uint32 kCaretBlinkMs = 500;

// Where the camera puts the world; when it moves, the play area moves with everything on it.
std::size_t cameraView(const Camera& cam) {
    DrawSignature sig;
    sig.add(cam.scale()).add(cam.worldToScreen({0, 0, 0}));
    return sig.value();
}
}  // namespace

struct SdlFrontend::Impl {
    // Declared in the order they are made; released in reverse.
    std::unique_ptr<SdlVideo> video;
    std::unique_ptr<SDL_Window, WindowDeleter> window;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer;
    std::unique_ptr<Canvas> canvas;
    TexturePtr frameTexture;  // the frame is drawn here first, so it can be saved
    int frameW = 0, frameH = 0;
    bool keepFrames = false;       // draw into frameTexture (for a screenshot)
    bool vsync = false;            // presenting waits for the display
    bool keepsBackBuffer = false;  // the window keeps the last frame, so a part can be drawn over it
    bool redrawAll = true;         // after a resize, an exposure, or at the start
    RedrawTracker tracker;
    int lastWidth = 0, lastHeight = 0;
    std::size_t lastView = 0;
    bool textInputOn = false;
    OneFinger finger;

    SDL_Renderer* r() const { return renderer.get(); }

    void ensureFrameTexture(int w, int h) {
        if (frameTexture && frameW == w && frameH == h) return;
        frameTexture.reset();
        frameW = frameH = 0;
        if (!SDL_RenderTargetSupported(r()) || w <= 0 || h <= 0) return;
        frameTexture.reset(SDL_CreateTexture(r(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
        if (frameTexture) {
            frameW = w;
            frameH = h;
        }
    }
};

SdlFrontend::SdlFrontend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlFrontend::~SdlFrontend() = default;

Result<std::unique_ptr<SdlFrontend>> SdlFrontend::open(const std::string& title, const std::string& contentDir) {
    auto impl = std::make_unique<Impl>();
    impl->video = std::make_unique<SdlVideo>();
    if (!impl->video->ok) return Failure{std::string("no display for a window (") + SDL_GetError() + ")"};
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    impl->window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth,
                                        kWindowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!impl->window) return Failure{std::string("cannot open a window (") + SDL_GetError() + ")"};
    impl->renderer.reset(
        SDL_CreateRenderer(impl->window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    // A renderer asked for by name (SDL_RENDER_DRIVER) is kept whatever it is.
    if (impl->renderer && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && isSoftwareGl(impl->r())) {
        impl->renderer.reset();
        // Nor may the window's own pixels go through that GL driver.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (!impl->renderer) impl->renderer.reset(SDL_CreateRenderer(impl->window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!impl->renderer) return Failure{std::string("cannot draw in the window (") + SDL_GetError() + ")"};
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(impl->r(), &info);
    impl->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) && !(info.flags & SDL_RENDERER_SOFTWARE);
    impl->keepsBackBuffer = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    logInfo(std::string("window: drawing with the ") + (info.name ? info.name : "unknown") + " renderer" +
            (impl->vsync ? ", paced by vsync" : ", paced to 60 frames a second"));
    SDL_SetRenderDrawBlendMode(impl->r(), SDL_BLENDMODE_BLEND);
    impl->canvas = std::make_unique<Canvas>(impl->r(), contentDir);
    SDL_StopTextInput();  // on only while an input field is focused
    return std::unique_ptr<SdlFrontend>(new SdlFrontend(std::move(impl)));
}

bool SdlFrontend::pumpEvents(World& scene) {
    Camera* camera = scene.services().find<Camera>();
    PointerInput* pointer = scene.services().find<PointerInput>();
    if (!camera || !pointer) {
        logError("window: the scene has no camera or pointer to feed");
        return false;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->r(), &w, &h);
    camera->setScreenSize(w, h);
    WindowPixels size;
    size.pixelsW = w;
    size.pixelsH = h;
    SDL_GetWindowSize(impl_->window.get(), &size.windowW, &size.windowH);

    // Typing goes to the focused input field, if any.
    ui::InputField* field = nullptr;
    if (ui::EventSystem* events = ui::EventSystem::current)
        if (GameObject* selected = events->currentSelected())
            if (auto* f = selected->getComponent<ui::InputField>(); f && f->isFocused()) field = f;
    if ((field != nullptr) != impl_->textInputOn) {
        impl_->textInputOn = field != nullptr;
        if (field) SDL_StartTextInput();
        else SDL_StopTextInput();
    }

    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: open = false; break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    pointer->pushDown(mouseToPixels(e.button.x, e.button.y, size));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    pointer->pushUp(mouseToPixels(e.button.x, e.button.y, size));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) pointer->pushMove(mouseToPixels(e.motion.x, e.motion.y, size));
                break;
            case SDL_FINGERDOWN:
                if (impl_->finger.down(e.tfinger.fingerId) == OneFinger::Use::Down)
                    pointer->pushDown(fingerToPixels(e.tfinger.x, e.tfinger.y, size));
                break;
            case SDL_FINGERUP:
                if (impl_->finger.up(e.tfinger.fingerId) == OneFinger::Use::Up)
                    pointer->pushUp(fingerToPixels(e.tfinger.x, e.tfinger.y, size));
                break;
            case SDL_FINGERMOTION:
                if (impl_->finger.move(e.tfinger.fingerId) == OneFinger::Use::Move)
                    pointer->pushMove(fingerToPixels(e.tfinger.x, e.tfinger.y, size));
                break;
            case SDL_MOUSEWHEEL: {
                const float notches = e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
                pointer->pushWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches);
                break;
            }
            case SDL_TEXTINPUT:
                if (field) field->insertText(e.text.text);
                break;
            case SDL_KEYDOWN:
                if (field && e.key.keysym.sym == SDLK_BACKSPACE) field->deleteBackward();
                if (field && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)) field->submit();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    scene.sendApplicationPause(true);
                    // A paused app may be ended without another frame: kept store changes go now.
                    if (PreferenceStore* store = scene.services().find<PreferenceStore>()) store->checkpoint();
                }
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) scene.sendApplicationPause(false);
                // What the window showed is gone or the wrong size: the next frame draws everything.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED ||
                    e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
                    impl_->redrawAll = true;
                break;
            default: break;
        }
    }
    // A resize in these events counts for this very frame.
    SDL_GetRendererOutputSize(impl_->r(), &w, &h);
    camera->setScreenSize(w, h);
    return open;
}

bool SdlFrontend::pacedByDisplay() const { return impl_->vsync; }

void SdlFrontend::keepFramesForScreenshots() { impl_->keepFrames = true; }

bool SdlFrontend::draw(World& scene) {
    Impl& im = *impl_;
    const Camera* camera = scene.services().find<Camera>();
    if (!camera) return false;
    const Camera& cam = *camera;
    ui::EventSystem* events = ui::EventSystem::current;
    const GameObject* held = events && events->pressed() ? events->pressed()->gameObject() : nullptr;
    const SceneView view{cam, held, (SDL_GetTicks() / kCaretBlinkMs) % 2 == 0};

    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(im.r(), &outW, &outH);
    const std::size_t camView = cameraView(cam);
    if (outW != im.lastWidth || outH != im.lastHeight || camView != im.lastView) im.redrawAll = true;
    im.lastWidth = outW;
    im.lastHeight = outH;
    im.lastView = camView;
    if (im.redrawAll) im.tracker.forget();  // the covers were for another size

    // What there is to draw, and the screen area that differs from the last frame.
    const std::vector<Drawable> items = scanDrawables(scene, view);
    const std::optional<SDL_Rect> dirty = im.tracker.changedArea(items);

    const bool full = im.redrawAll || (!im.keepsBackBuffer && !im.keepFrames);
    SDL_Rect screen{0, 0, outW, outH};
    SDL_Rect part{};
    if (!full && (!dirty || !SDL_IntersectRect(&*dirty, &screen, &part))) return false;
    if (full && !im.redrawAll && !dirty) return false;
    im.redrawAll = false;

    if (im.keepFrames) {
        im.ensureFrameTexture(outW, outH);
        if (im.frameTexture) SDL_SetRenderTarget(im.r(), im.frameTexture.get());
    }
    drawFrame(*im.canvas, cam, outW, outH, items, view, full ? nullptr : &part);
    if (im.keepFrames && im.frameTexture) {
        SDL_SetRenderTarget(im.r(), nullptr);
        SDL_RenderSetClipRect(im.r(), nullptr);
        SDL_RenderCopy(im.r(), im.frameTexture.get(), nullptr, nullptr);
    }
    SDL_RenderPresent(im.r());
    im.canvas->endFrame();
    return true;
}

bool SdlFrontend::saveScreenshot(const std::string& path) {
    Impl& im = *impl_;
    int w = 0, h = 0;
    if (im.frameTexture) {
        w = im.frameW;
        h = im.frameH;
        SDL_SetRenderTarget(im.r(), im.frameTexture.get());
    } else {
        SDL_GetRendererOutputSize(im.r(), &w, &h);
    }
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888));
    bool ok = s && SDL_RenderReadPixels(im.r(), nullptr, SDL_PIXELFORMAT_ABGR8888, s->pixels, s->pitch) == 0;
    if (im.frameTexture) SDL_SetRenderTarget(im.r(), nullptr);
    if (!ok) {
        logError("screenshot " + path + ": the frame cannot be read back (" + SDL_GetError() + ")");
        return false;
    }
    // Written beside the target and renamed over it, so a failed write leaves no half a file.
    const std::string temporary = path + ".tmp-" + std::to_string(getpid());
    if (IMG_SavePNG(s.get(), temporary.c_str()) != 0) {
        logError("screenshot " + path + " cannot be written: " + IMG_GetError());
        std::remove(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        logError("screenshot " + path + " cannot be written: " + std::strerror(errno));
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

void SdlFrontend::reloadPictures() {
    if (!impl_->canvas) return;
    impl_->canvas->reloadPictures();
    // The signature sees a picture's name, not what the file holds.
    impl_->redrawAll = true;
}

}  // namespace engine
