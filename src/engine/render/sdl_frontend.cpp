#include "engine/render/sdl_frontend.h"

#include "engine/render/screen_orientation.h"

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <functional>
#include <cstring>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/erase/surface_component.h"
#include "engine/render/font_chain.h"
#include "engine/render/picture_cache.h"
#include "engine/render/shape_surfaces.h"
#include "engine/render/sprite.h"
#include "engine/render/text_surface.h"
#include "engine/runtime.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/widgets.h"

namespace engine {

namespace {
struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

Uint8 channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The colour around the portrait play area on wider or taller windows.
constexpr SDL_Color kLetterbox{28, 24, 44, 255};
// Under everything inside the play area, before the scene's own backdrop.
constexpr Color kPlayArea{0.98f, 0.95f, 0.90f, 1};
// A held button shrinks a little under the finger.
constexpr float kPressedScale = 0.94f;

// Video, pictures and the window: initialised by open(), released in reverse.
struct SdlVideo {
    bool ok = false;
    SdlVideo() : ok(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        if (ok) IMG_Init(IMG_INIT_PNG);
    }
    ~SdlVideo() {
        if (!ok) return;
        IMG_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
};

// A GL driver that draws on the processor (as under a virtual display) costs many times
// what SDL's own software renderer does for flat pictures, and keeps no frame to draw over.
bool isSoftwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    if (!name) return false;
    const std::string s(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (s.find(soft) != std::string::npos) return true;
    return false;
}

float luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// What a drawable looks like this frame; an unchanged screen is not drawn again,
// so an idle game costs next to nothing.
void mix(size_t& h, size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); }
void mix(size_t& h, float v) { mix(h, std::hash<float>{}(v)); }
void mix(size_t& h, const Color& c) {
    mix(h, c.r);
    mix(h, c.g);
    mix(h, c.b);
    mix(h, c.a);
}
void mix(size_t& h, const std::string& s) { mix(h, std::hash<std::string>{}(s)); }

// Erasable pictures. Each surface gets a streaming texture whose alpha is the picture's
// times what the mask leaves of it, brought up to date in the mask's changed rectangle
// only; a picture whose erasing was taken away gets a plain texture, made once.
class ErasableTextures {
public:
    static bool handles(Component* c) { return dynamic_cast<ErasableSurface*>(c) || dynamic_cast<FrozenPicture*>(c); }
    static int order(Component* c) {
        if (auto* s = dynamic_cast<ErasableSurface*>(c)) return s->order;
        return static_cast<FrozenPicture*>(c)->order;
    }
    static Vec2 size(Component* c) {
        if (auto* s = dynamic_cast<ErasableSurface*>(c)) return s->size;
        return static_cast<FrozenPicture*>(c)->size;
    }
    static Color color(Component* c) {
        if (auto* s = dynamic_cast<ErasableSurface*>(c)) return s->color;
        return static_cast<FrozenPicture*>(c)->color;
    }
    // What changes the look, for the signature of the frame.
    static void mixLook(size_t& h, Component* c) {
        mix(h, color(c));
        mix(h, size(c).x);
        mix(h, size(c).y);
        mix(h, static_cast<size_t>(order(c)));
        if (auto* s = dynamic_cast<ErasableSurface*>(c)) mix(h, static_cast<size_t>(s->revision()));
        else mix(h, reinterpret_cast<size_t>(static_cast<FrozenPicture*>(c)->image.get()));
    }

    // Null when the picture has no pixels (it failed to load).
    SDL_Texture* texture(SDL_Renderer* renderer, Component* c) {
        Entry& e = entries_[c];
        const std::weak_ptr<char> life = c->lifeToken();
        const bool same = !e.life.owner_before(life) && !life.owner_before(e.life) && !e.life.expired();
        if (auto* s = dynamic_cast<ErasableSurface*>(c)) {
            const PixelImage* pixels = s->pixels();
            CoverageMask* mask = s->mask();
            if (!pixels || !mask || !pixels->isConsistent() || mask->width() != pixels->width ||
                mask->height() != pixels->height)
                return nullptr;
            if (!same || !e.texture) {
                e = {life, make(renderer, *pixels, SDL_TEXTUREACCESS_STREAMING)};
                mask->takeDirtyRect();
                upload(e.texture.get(), *pixels, mask->alphaData(), {0, 0, pixels->width, pixels->height});
            } else if (auto dirty = mask->takeDirtyRect()) {
                upload(e.texture.get(), *pixels, mask->alphaData(), *dirty);
            }
            return e.texture.get();
        }
        auto* frozen = static_cast<FrozenPicture*>(c);
        if (!frozen->image || !frozen->image->isConsistent() || frozen->image->width == 0) return nullptr;
        if (!same || !e.texture) {
            e = {life, make(renderer, *frozen->image, SDL_TEXTUREACCESS_STATIC)};
            if (e.texture)
                SDL_UpdateTexture(e.texture.get(), nullptr, frozen->image->rgba.data(), frozen->image->width * 4);
        }
        return e.texture.get();
    }

    // Textures of pictures that are gone.
    void prune() {
        std::erase_if(entries_, [](const auto& e) { return e.second.life.expired(); });
    }

private:
    struct Entry {
        std::weak_ptr<char> life;
        TexturePtr texture;
    };

    static TexturePtr make(SDL_Renderer* renderer, const PixelImage& pixels, int access) {
        TexturePtr t(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, access, pixels.width, pixels.height));
        if (t) SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
        else logWarning(std::string("an erasable picture cannot be drawn: ") + SDL_GetError());
        return t;
    }

    static void upload(SDL_Texture* t, const PixelImage& pixels, const std::uint8_t* left, PixelRect rect) {
        if (!t || rect.width <= 0 || rect.height <= 0) return;
        SDL_Rect area{rect.x, rect.y, rect.width, rect.height};
        void* out = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(t, &area, &out, &pitch) != 0) return;
        for (int y = 0; y < rect.height; ++y) {
            const std::size_t row = static_cast<std::size_t>(rect.y + y) * static_cast<std::size_t>(pixels.width);
            auto* dst = static_cast<std::uint8_t*>(out) + static_cast<std::ptrdiff_t>(y) * pitch;
            for (int x = 0; x < rect.width; ++x) {
                const std::size_t i = row + static_cast<std::size_t>(rect.x + x);
                const std::uint8_t* src = &pixels.rgba[i * 4];
                dst[x * 4 + 0] = src[0];
                dst[x * 4 + 1] = src[1];
                dst[x * 4 + 2] = src[2];
                dst[x * 4 + 3] = static_cast<std::uint8_t>(src[3] * left[i] / 255);
            }
        }
        SDL_UnlockTexture(t);
    }

    std::map<const Component*, Entry> entries_;
};
}  // namespace

struct SdlFrontend::Impl {
    // Declared in the order they are made; released in reverse.
    std::unique_ptr<SdlVideo> video;
    std::unique_ptr<SDL_Window, WindowDeleter> window;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer;
    std::unique_ptr<PictureCache> pictures;
    std::unique_ptr<FontChain> fonts;
    ErasableTextures erasable;
    TexturePtr frameTexture;  // the frame is drawn here first, so it can be saved
    int frameW = 0, frameH = 0;
    bool keepFrames = false;     // draw into frameTexture (for a screenshot)
    bool vsync = false;          // presenting waits for the display
    bool keepsBackBuffer = false;  // the window keeps the last frame, so a part can be drawn over it
    bool redrawAll = true;       // after a resize, an exposure, or at the start
    // What each drawable looked like and covered when it was last drawn.
    struct Seen {
        size_t placement = 0;
        size_t look = 0;
        uint64_t revision = 0;
        SDL_Rect box{};
        uint64_t frame = 0;
    };
    std::unordered_map<const Component*, Seen> seen;

    struct CachedTexture {
        TexturePtr texture;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
    };
    std::map<std::tuple<std::string, int, int, int>, CachedTexture> texts;
    std::map<std::tuple<int, int, int, int>, CachedTexture> shapes;
    // Textures of pictures made at run time, for as long as their pixels live.
    std::map<const PixelImage*, std::pair<std::weak_ptr<const PixelImage>, TexturePtr>> madePictures;
    uint64_t frame = 0;
    int lastWidth = 0, lastHeight = 0;
    bool textInputOn = false;

    SDL_Renderer* r() const { return renderer.get(); }

    const CachedTexture* text(const std::string& s, int px, int wrapPx, ui::Text::Align align) {
        auto key = std::make_tuple(s, px, wrapPx, static_cast<int>(align));
        auto it = texts.find(key);
        if (it == texts.end()) {
            TextAlign a = align == ui::Text::Align::Left    ? TextAlign::Left
                          : align == ui::Text::Align::Right ? TextAlign::Right
                                                            : TextAlign::Center;
            std::optional<CachedTexture> ct = toTexture(renderTextSurface(*fonts, s, px, wrapPx, a));
            if (!ct) return nullptr;
            it = texts.emplace(key, std::move(*ct)).first;
        }
        it->second.lastUsed = frame;
        return &it->second;
    }

    // A blended texture made from a surface, with its size; none when either is missing.
    std::optional<CachedTexture> toTexture(SurfacePtr surface) {
        if (!surface) return std::nullopt;
        CachedTexture ct;
        ct.w = surface->w;
        ct.h = surface->h;
        ct.texture.reset(SDL_CreateTextureFromSurface(r(), surface.get()));
        if (!ct.texture) return std::nullopt;
        SDL_SetTextureBlendMode(ct.texture.get(), SDL_BLENDMODE_BLEND);
        return ct;
    }

    // A white rounded rectangle (or soft shadow) texture of a size, tinted when drawn.
    const CachedTexture* shape(int w, int h, float radius, float softness) {
        auto key = std::make_tuple(w, h, static_cast<int>(radius), static_cast<int>(softness * 4));
        auto it = shapes.find(key);
        if (it == shapes.end()) {
            std::optional<CachedTexture> ct = toTexture(roundedRectSurface(w, h, radius, softness));
            if (!ct) return nullptr;
            it = shapes.emplace(key, std::move(*ct)).first;
        }
        it->second.lastUsed = frame;
        return &it->second;
    }

    SDL_Texture* madePicture(const std::shared_ptr<const PixelImage>& pixels) {
        if (!pixels->isConsistent() || pixels->width == 0 || pixels->height == 0) return nullptr;
        auto& [life, texture] = madePictures[pixels.get()];
        if (texture && life.lock() == pixels) return texture.get();
        life = pixels;
        texture.reset(SDL_CreateTexture(r(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pixels->width,
                                        pixels->height));
        if (!texture) return nullptr;
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        SDL_UpdateTexture(texture.get(), nullptr, pixels->rgba.data(), pixels->width * 4);
        return texture.get();
    }

    void forgetUnused() {
        std::erase_if(madePictures, [](const auto& e) { return e.second.first.expired(); });
        auto stale = [this](const auto& e) { return frame - e.second.lastUsed > 600; };
        if (texts.size() > 256) std::erase_if(texts, stale);
        if (shapes.size() > 128) std::erase_if(shapes, stale);
        pictures->endFrame();
    }

    void tinted(SDL_Texture* t, Color c) {
        SDL_SetTextureColorMod(t, channel(c.r), channel(c.g), channel(c.b));
        SDL_SetTextureAlphaMod(t, channel(c.a));
    }

    void fillRect(const SDL_FRect& box, Color c) {
        SDL_SetRenderDrawColor(r(), channel(c.r), channel(c.g), channel(c.b), channel(c.a));
        SDL_RenderFillRectF(r(), &box);
    }

    // A rounded rectangle; softness beyond 1 pixel gives a shadow that spills past the box.
    void roundedRect(const SDL_FRect& box, float radiusPx, Color c, float softness = 1) {
        if (box.w < 1 || box.h < 1) return;
        const CachedTexture* s = shape(static_cast<int>(box.w + 0.5f), static_cast<int>(box.h + 0.5f), radiusPx, softness);
        if (!s) return fillRect(box, c);
        float padX = (s->w - std::round(box.w)) * 0.5f, padY = (s->h - std::round(box.h)) * 0.5f;
        SDL_FRect dst{box.x - padX, box.y - padY, box.w + 2 * padX, box.h + 2 * padY};
        tinted(s->texture.get(), c);
        SDL_RenderCopyF(r(), s->texture.get(), nullptr, &dst);
    }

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

    struct Drawn {
        Component* c;
        SDL_Rect box;  // what it may cover on the screen
    };
    // Everything, or only what lies in the dirty rectangle when one is given.
    void drawScene(Runtime& rt, int outW, int outH, const std::vector<Drawn>& items, const SDL_Rect* dirty);
};

SdlFrontend::SdlFrontend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlFrontend::~SdlFrontend() = default;

std::unique_ptr<SdlFrontend> SdlFrontend::open(const std::string& title, const std::string& contentDir, std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->video = std::make_unique<SdlVideo>();
    if (!impl->video->ok) {
        error = std::string("no display for a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    impl->window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!impl->window) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    impl->renderer.reset(
        SDL_CreateRenderer(impl->window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    // A renderer asked for by name (SDL_RENDER_DRIVER) is kept whatever it is.
    if (impl->renderer && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && isSoftwareGl(impl->r())) {
        impl->renderer.reset();
        // Nor may the window's own pixels go through that GL driver.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (!impl->renderer) impl->renderer.reset(SDL_CreateRenderer(impl->window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!impl->renderer) {
        error = std::string("cannot draw in the window (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(impl->r(), &info);
    impl->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) && !(info.flags & SDL_RENDERER_SOFTWARE);
    impl->keepsBackBuffer = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    logInfo(std::string("window: drawing with the ") + (info.name ? info.name : "unknown") + " renderer" +
            (impl->vsync ? ", paced by vsync" : ", paced to 60 frames a second"));
    SDL_SetRenderDrawBlendMode(impl->r(), SDL_BLENDMODE_BLEND);
    impl->pictures = std::make_unique<PictureCache>(impl->r(), contentDir);
    impl->fonts = std::make_unique<FontChain>(FontChain::defaultFiles(contentDir));
    SDL_StopTextInput();  // on only while an input field is focused
    return std::unique_ptr<SdlFrontend>(new SdlFrontend(std::move(impl)));
}

bool SdlFrontend::pumpEvents(Runtime& rt) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->r(), &w, &h);
    rt.camera.setScreenSize(w, h);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(impl_->window.get(), &ww, &wh);
    float sx = ww > 0 ? static_cast<float>(w) / ww : 1, sy = wh > 0 ? static_cast<float>(h) / wh : 1;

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
                    rt.pointer.pushDown({e.button.x * sx, e.button.y * sy});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    rt.pointer.pushUp({e.button.x * sx, e.button.y * sy});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) rt.pointer.pushMove({e.motion.x * sx, e.motion.y * sy});
                break;
            case SDL_FINGERDOWN: rt.pointer.pushDown({e.tfinger.x * w, e.tfinger.y * h}); break;
            case SDL_FINGERUP: rt.pointer.pushUp({e.tfinger.x * w, e.tfinger.y * h}); break;
            case SDL_FINGERMOTION: rt.pointer.pushMove({e.tfinger.x * w, e.tfinger.y * h}); break;
            case SDL_TEXTINPUT:
                if (field) field->insertText(e.text.text);
                break;
            case SDL_KEYDOWN:
                if (field && e.key.keysym.sym == SDLK_BACKSPACE) field->deleteBackward();
                if (field && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)) field->submit();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) rt.world.sendApplicationPause(true);
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) rt.world.sendApplicationPause(false);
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
    rt.camera.setScreenSize(w, h);
    return open;
}

bool SdlFrontend::pacedByDisplay() const { return impl_->vsync; }

void SdlFrontend::keepFramesForScreenshots() { impl_->keepFrames = true; }

namespace {
bool isDrawable(Component* c) {
    return dynamic_cast<Sprite*>(c) || dynamic_cast<ui::Widget*>(c) || ErasableTextures::handles(c);
}

// Where a drawable sits (its box follows from it) and what it looks like there.
size_t placementOf(Component* c, bool underHeld) {
    size_t h = reinterpret_cast<size_t>(c);
    GameObject* o = c->gameObject();
    Vec3 p = o->position(), s = o->lossyScale(), e = o->eulerAngles();
    for (float v : {p.x, p.y, p.z, s.x, s.y, e.x, e.y, e.z}) mix(h, v);
    mix(h, static_cast<size_t>(underHeld));
    Vec2 size = ErasableTextures::handles(c) ? ErasableTextures::size(c)
                : dynamic_cast<Sprite*>(c)   ? static_cast<Sprite*>(c)->size
                                             : static_cast<ui::Widget*>(c)->size;
    mix(h, size.x);
    mix(h, size.y);
    if (auto* t = dynamic_cast<ui::Text*>(c)) mix(h, t->fontSize);  // a text may spill past its box
    return h;
}

size_t lookOf(Component* c, bool caretOn) {
    size_t h = 0;
    if (ErasableTextures::handles(c)) {
        mix(h, ErasableTextures::color(c));
        mix(h, static_cast<size_t>(ErasableTextures::order(c)));
        if (auto* f = dynamic_cast<FrozenPicture*>(c)) mix(h, reinterpret_cast<size_t>(f->image.get()));
        return h;
    }
    if (auto* sp = dynamic_cast<Sprite*>(c)) {
        mix(h, sp->picture);
        mix(h, sp->color);
        mix(h, static_cast<size_t>(sp->order) * 2 + sp->additive);
        return h;
    }
    auto* w = static_cast<ui::Widget*>(c);
    mix(h, static_cast<size_t>(w->order));
    if (auto* img = dynamic_cast<ui::Image*>(c)) {
        mix(h, img->sprite);
        mix(h, reinterpret_cast<size_t>(img->pixels.get()));
        mix(h, img->color);
        mix(h, img->cornerRadius);
    } else if (auto* t = dynamic_cast<ui::Text*>(c)) {
        mix(h, t->text);
        mix(h, t->color);
        mix(h, t->fontSize);
        mix(h, static_cast<size_t>(t->align) * 2 + t->wrap);
    } else if (auto* sl = dynamic_cast<ui::Slider*>(c)) {
        mix(h, sl->normalizedValue());
        mix(h, sl->fill);
        mix(h, sl->background);
    } else if (auto* f = dynamic_cast<ui::InputField*>(c)) {
        mix(h, f->text());
        mix(h, static_cast<size_t>(f->isFocused() && caretOn));
    }
    if (auto* sel = dynamic_cast<ui::Selectable*>(c)) mix(h, static_cast<size_t>(sel->isInteractable()));
    return h;
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    if (a.w <= 0 || a.h <= 0) return b;
    if (b.w <= 0 || b.h <= 0) return a;
    SDL_Rect r;
    SDL_UnionRect(&a, &b, &r);
    return r;
}

// The screen rectangle a drawable may cover, with room for shadows, turns and the
// text that spills out of its box.
SDL_Rect coverOf(Component* c, const Camera& cam) {
    GameObject* o = c->gameObject();
    Vec3 ls = o->lossyScale();
    Vec2 size = ErasableTextures::handles(c) ? ErasableTextures::size(c)
                : dynamic_cast<Sprite*>(c)   ? static_cast<Sprite*>(c)->size
                                             : static_cast<ui::Widget*>(c)->size;
    if (auto* t = dynamic_cast<ui::Text*>(c)) size.y = std::max(size.y, t->fontSize * 1.6f);
    float w = size.x * std::abs(ls.x) * cam.scale(), h = size.y * std::abs(ls.y) * cam.scale();
    if (std::abs(screenOrientation(*o).angle) > 0.01f) w = h = std::sqrt(w * w + h * h);
    const float pad = 3 + 0.06f * std::max(w, h);
    Vec2 centre = cam.worldToScreen(o->position());
    return SDL_Rect{static_cast<int>(std::floor(centre.x - w / 2 - pad)), static_cast<int>(std::floor(centre.y - h / 2 - pad)),
                    static_cast<int>(std::ceil(w + 2 * pad)) + 1, static_cast<int>(std::ceil(h + 2 * pad)) + 1};
}

// The part of an erasable picture whose pixels changed since it was last drawn.
std::optional<SDL_Rect> erasedCoverOf(Component* c, const Camera& cam) {
    auto* s = dynamic_cast<ErasableSurface*>(c);
    CoverageMask* mask = s ? s->mask() : nullptr;
    if (!mask || !mask->pendingDirtyRect() || mask->width() <= 0 || mask->height() <= 0) return std::nullopt;
    GameObject* o = s->gameObject();
    if (std::abs(screenOrientation(*o).angle) > 0.01f) return std::nullopt;
    const PixelRect& d = *mask->pendingDirtyRect();
    auto toScreen = [&](float mx, float my) {
        Vec3 local{mx / mask->width() * s->size.x - s->size.x / 2, s->size.y / 2 - my / mask->height() * s->size.y, 0};
        return cam.worldToScreen(o->transformPoint(local));
    };
    Vec2 a = toScreen(static_cast<float>(d.x), static_cast<float>(d.y));
    Vec2 b = toScreen(static_cast<float>(d.x + d.width), static_cast<float>(d.y + d.height));
    const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    return SDL_Rect{static_cast<int>(std::floor(x0)) - 2, static_cast<int>(std::floor(y0)) - 2,
                    static_cast<int>(std::ceil(x1 - x0)) + 5, static_cast<int>(std::ceil(y1 - y0)) + 5};
}

struct Placed {
    SDL_FRect box;
    float angle;
};

// A selectable on the object or one of its parents that is not interactable greys the whole button.
bool underDisabledButton(GameObject* o) {
    for (; o; o = o->parent())
        for (auto& c : o->components())
            if (auto* s = dynamic_cast<ui::Selectable*>(c.get()); s && s->isActiveAndEnabled() && !s->interactable)
                return true;
    return false;
}

bool hasButton(GameObject* o) {
    for (auto& c : o->components())
        if (dynamic_cast<ui::Selectable*>(c.get())) return true;
    return false;
}
}  // namespace

bool SdlFrontend::draw(Runtime& rt) {
    Impl& im = *impl_;
    ++im.frame;
    const Camera& cam = rt.camera;
    ui::EventSystem* events = ui::EventSystem::current;
    GameObject* held = events && events->pressed() ? events->pressed()->gameObject() : nullptr;

    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(im.r(), &outW, &outH);
    if (outW != im.lastWidth || outH != im.lastHeight) im.redrawAll = true;
    im.lastWidth = outW;
    im.lastHeight = outH;
    if (im.redrawAll) im.seen.clear();  // the boxes were for another size

    // One walk: what there is to draw, and the screen area that differs from the last frame.
    std::vector<Impl::Drawn> items;
    SDL_Rect dirty{0, 0, 0, 0};
    const bool caretOn = (SDL_GetTicks() / 500) % 2 == 0;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (!o.activeSelf()) return;
        for (auto& c : o.components()) {
            if (!isDrawable(c.get()) || !c->isActiveAndEnabled()) continue;
            Component* comp = c.get();
            const bool underHeld = held && (&o == held || o.isDescendantOf(held));
            const size_t placement = placementOf(comp, underHeld);
            const size_t look = lookOf(comp, caretOn);
            auto* surface = dynamic_cast<ErasableSurface*>(comp);
            const uint64_t revision = surface ? surface->revision() : 0;
            auto [it, isNew] = im.seen.try_emplace(comp);
            Impl::Seen& seen = it->second;
            if (isNew || seen.placement != placement) {
                const SDL_Rect box = coverOf(comp, cam);
                dirty = unite(dirty, box);
                if (!isNew) dirty = unite(dirty, seen.box);
                seen.box = box;
            } else if (seen.look != look) {
                dirty = unite(dirty, seen.box);
            } else if (seen.revision != revision) {
                std::optional<SDL_Rect> erased = erasedCoverOf(comp, cam);
                dirty = unite(dirty, erased ? *erased : seen.box);
            }
            seen.placement = placement;
            seen.look = look;
            seen.revision = revision;
            seen.frame = im.frame;
            items.push_back({comp, seen.box});
        }
        for (auto& ch : o.children()) walk(*ch);
    };
    for (GameObject* root : rt.world.rootObjects()) walk(*root);
    // Whatever went away since the last frame leaves its area to redraw.
    std::erase_if(im.seen, [&](const auto& e) {
        if (e.second.frame == im.frame) return false;
        dirty = unite(dirty, e.second.box);
        return true;
    });

    const bool full = im.redrawAll || (!im.keepsBackBuffer && !im.keepFrames);
    SDL_Rect screen{0, 0, outW, outH};
    SDL_Rect part{};
    if (!full && (dirty.w <= 0 || dirty.h <= 0 || !SDL_IntersectRect(&dirty, &screen, &part))) return false;
    if (full && !im.redrawAll && dirty.w <= 0) return false;
    im.redrawAll = false;

    if (im.keepFrames) {
        im.ensureFrameTexture(outW, outH);
        if (im.frameTexture) SDL_SetRenderTarget(im.r(), im.frameTexture.get());
    }
    im.drawScene(rt, outW, outH, items, full ? nullptr : &part);
    if (im.keepFrames && im.frameTexture) {
        SDL_SetRenderTarget(im.r(), nullptr);
        SDL_RenderSetClipRect(im.r(), nullptr);
        SDL_RenderCopy(im.r(), im.frameTexture.get(), nullptr, nullptr);
    }
    SDL_RenderPresent(im.r());
    im.forgetUnused();
    im.erasable.prune();
    return true;
}

void SdlFrontend::Impl::drawScene(Runtime& rt, int outW, int outH, const std::vector<Drawn>& items,
                                  const SDL_Rect* dirty) {
    SDL_RenderSetClipRect(r(), dirty);
    SDL_SetRenderDrawColor(r(), kLetterbox.r, kLetterbox.g, kLetterbox.b, kLetterbox.a);
    if (dirty) SDL_RenderFillRect(r(), dirty);
    else SDL_RenderClear(r());
    const Camera& cam = rt.camera;
    const float scale = cam.scale();
    // The play area; nothing is drawn on the letterbox around it.
    Vec2 tl = cam.worldToScreen({-Camera::kReferenceWidth / 2, Camera::kReferenceHeight / 2, 0});
    SDL_FRect area{tl.x, tl.y, Camera::kReferenceWidth * scale, Camera::kReferenceHeight * scale};
    SDL_Rect clip{static_cast<int>(std::floor(area.x)), static_cast<int>(std::floor(area.y)),
                  static_cast<int>(std::ceil(area.w)), static_cast<int>(std::ceil(area.h))};
    clip.w = std::min(clip.w, outW - clip.x);
    clip.h = std::min(clip.h, outH - clip.y);
    if (dirty && !SDL_IntersectRect(&clip, dirty, &clip)) return;
    SDL_RenderSetClipRect(r(), &clip);
    fillRect(area, kPlayArea);

    // Pictures of the world first, then the UI over them; each by order, then by tree position.
    struct Item {
        int group, order, index;
        Component* c;
    };
    std::vector<Item> sorted;
    sorted.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        // Outside the part being redrawn, a picture would only be clipped away (after a costly turn).
        if (dirty && !SDL_HasIntersection(&items[i].box, &clip)) continue;
        Component* c = items[i].c;
        if (auto* s = dynamic_cast<Sprite*>(c)) sorted.push_back({0, s->order, static_cast<int>(i), c});
        else if (ErasableTextures::handles(c)) sorted.push_back({0, ErasableTextures::order(c), static_cast<int>(i), c});
        else sorted.push_back({1, static_cast<ui::Widget*>(c)->order, static_cast<int>(i), c});
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const Item& a, const Item& b) {
        return std::tie(a.group, a.order, a.index) < std::tie(b.group, b.order, b.index);
    });

    ui::EventSystem* events = ui::EventSystem::current;
    GameObject* held = events && events->pressed() ? events->pressed()->gameObject() : nullptr;
    Vec2 heldCentre = held ? cam.worldToScreen(held->position()) : Vec2{};

    for (const Item& it : sorted) {
        GameObject* o = it.c->gameObject();
        Vec3 ls = o->lossyScale();
        Vec2 centre = cam.worldToScreen(o->position());
        float shrink = 1;
        if (held && (o == held || o->isDescendantOf(held))) {
            shrink = kPressedScale;
            centre = heldCentre + (centre - heldCentre) * kPressedScale;
        }
        ScreenOrientation turn = screenOrientation(*o);
        float angle = turn.angle;
        SDL_RendererFlip flip = turn.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
        auto place = [&](Vec2 size) {
            float w = size.x * std::abs(ls.x) * scale * shrink, h = size.y * std::abs(ls.y) * scale * shrink;
            return SDL_FRect{centre.x - w / 2, centre.y - h / 2, w, h};
        };

        if (ErasableTextures::handles(it.c)) {
            SDL_FRect dst = place(ErasableTextures::size(it.c));
            if (SDL_Texture* tex = erasable.texture(r(), it.c)) {
                tinted(tex, ErasableTextures::color(it.c));
                SDL_RenderCopyExF(r(), tex, nullptr, &dst, angle, nullptr, flip);
            }
            continue;
        }
        if (auto* s = dynamic_cast<Sprite*>(it.c)) {
            SDL_FRect dst = place(s->size);
            SDL_Texture* tex = pictures->get(s->picture, dst.w, dst.h);
            if (!tex) continue;
            tinted(tex, s->color);
            if (s->additive) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_ADD);
            SDL_RenderCopyExF(r(), tex, nullptr, &dst, angle, nullptr, flip);
            if (s->additive) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        } else if (auto* img = dynamic_cast<ui::Image*>(it.c)) {
            SDL_FRect dst = place(img->size);
            Color c = img->color;
            if (underDisabledButton(o)) c.a *= 0.45f;
            if (img->sprite.empty() && !img->pixels) {
                float radius = img->cornerRadius * scale * shrink;
                if (radius >= 1 && std::abs(angle) < 0.01f) roundedRect(dst, radius, c);
                else fillRect(dst, c);
                continue;
            }
            SDL_Texture* tex = img->pixels ? madePicture(img->pixels) : pictures->get(img->sprite, dst.w, dst.h);
            if (!tex) continue;
            if (hasButton(o) && c.a > 0.5f) {
                // A button sits on a soft shadow of its own outline.
                SDL_FRect drop = dst;
                drop.y += std::max(2.0f, dst.h * 0.045f);
                tinted(tex, {0.12f, 0.08f, 0.22f, 0.28f * c.a});
                SDL_RenderCopyExF(r(), tex, nullptr, &drop, angle, nullptr, SDL_FLIP_NONE);
            }
            tinted(tex, c);
            SDL_RenderCopyExF(r(), tex, nullptr, &dst, angle, nullptr, flip);
        } else if (auto* t = dynamic_cast<ui::Text*>(it.c)) {
            if (t->text.empty()) continue;
            SDL_FRect box = place(t->size);
            float pxScale = scale * std::abs(ls.y) * shrink;
            int px = std::max(6, static_cast<int>(std::lround(t->fontSize * pxScale)));
            int wrapPx = t->wrap ? std::max(1, static_cast<int>(box.w)) : 0;
            const CachedTexture* ct = text(t->text, px, wrapPx, t->align);
            if (!ct) continue;
            float w = static_cast<float>(ct->w), h = static_cast<float>(ct->h);
            // Too long for its box: shrink to fit rather than spill over the neighbours.
            float fit = std::min({1.0f, w > 0 ? box.w / w : 1.0f, h > 0 && t->wrap ? box.h / h : 1.0f});
            w *= fit;
            h *= fit;
            float x = box.x + (box.w - w) * 0.5f;
            if (t->align == ui::Text::Align::Left) x = box.x;
            if (t->align == ui::Text::Align::Right) x = box.x + box.w - w;
            SDL_FRect dst{x, box.y + (box.h - h) * 0.5f, w, h};
            Color c = t->color;
            if (underDisabledButton(o)) c.a *= 0.6f;
            if (luminance(c) > 0.75f && c.a > 0.5f) {
                // Light captions on coloured buttons keep their edge with a faint drop shadow.
                SDL_FRect drop = dst;
                drop.y += std::max(1.0f, px * 0.06f);
                tinted(ct->texture.get(), {0.1f, 0.06f, 0.2f, 0.3f * c.a});
                SDL_RenderCopyExF(r(), ct->texture.get(), nullptr, &drop, angle, nullptr, SDL_FLIP_NONE);
            }
            tinted(ct->texture.get(), c);
            SDL_RenderCopyExF(r(), ct->texture.get(), nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
        } else if (auto* sl = dynamic_cast<ui::Slider*>(it.c)) {
            SDL_FRect track = place(sl->size);
            float radius = track.h * 0.5f;
            roundedRect(track, radius, sl->background);
            float f = sl->normalizedValue();
            if (f > 0) {
                // The fill never gets narrower than its own round ends.
                SDL_FRect fill = track;
                fill.w = std::max(track.h, track.w * f);
                if (flip == SDL_FLIP_HORIZONTAL) fill.x = track.x + track.w - fill.w;  // a mirrored bar fills from the right
                roundedRect(fill, radius, sl->fill);
            }
        } else if (auto* field = dynamic_cast<ui::InputField*>(it.c)) {
            SDL_FRect box = place(field->size);
            float pxScale = scale * std::abs(ls.y) * shrink;
            int px = std::max(6, static_cast<int>(std::lround(field->fontSize * pxScale)));
            bool empty = field->text().empty();
            const std::string& shown = empty ? field->placeholder : field->text();
            float pad = box.h * 0.25f;
            float x = box.x + pad;
            if (const CachedTexture* ct = shown.empty() ? nullptr : text(shown, px, 0, ui::Text::Align::Left)) {
                float w = std::min(static_cast<float>(ct->w), box.w - 2 * pad), h = static_cast<float>(ct->h);
                SDL_Rect src{std::max(0, ct->w - static_cast<int>(w)), 0, static_cast<int>(w), ct->h};
                SDL_FRect dst{x, box.y + (box.h - h) * 0.5f, w, h};
                tinted(ct->texture.get(), empty ? field->placeholderColor : field->textColor);
                SDL_RenderCopyF(r(), ct->texture.get(), &src, &dst);
                if (!empty) x += w;
            }
            if (field->isFocused() && (SDL_GetTicks() / 500) % 2 == 0)
                fillRect({x + 2, box.y + box.h * 0.2f, std::max(2.0f, px * 0.08f), box.h * 0.6f}, field->textColor);
        }
    }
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
    if (impl_->pictures) impl_->pictures->clear();
}

}  // namespace engine
