#include "engine/render/sdl_frontend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <tuple>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/runtime.h"
#include "engine/ui/widgets.h"

namespace engine {

namespace {
struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

struct FontDeleter {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

Uint8 channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

const char* kFontCandidates[] = {
    "fonts/NotoSans-Regular.ttf",
    "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
}  // namespace

struct SdlFrontend::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::string contentDir;
    std::string fontPath;
    std::map<std::string, TexturePtr> pictures;
    std::map<int, std::unique_ptr<TTF_Font, FontDeleter>> fonts;
    struct CachedText {
        TexturePtr texture;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
    };
    std::map<std::tuple<std::string, int, uint32_t>, CachedText> texts;
    uint64_t frame = 0;
    size_t lastSignature = 0;
    int lastWidth = 0, lastHeight = 0;

    ~Impl() {
        texts.clear();
        fonts.clear();
        pictures.clear();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        TTF_Quit();
        IMG_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    SDL_Texture* picture(const std::string& path) {
        auto it = pictures.find(path);
        if (it != pictures.end()) return it->second.get();
        std::string full = (std::filesystem::path(contentDir) / path).string();
        SDL_Texture* t = IMG_LoadTexture(renderer, full.c_str());
        if (!t) logWarning("picture " + full + " cannot be drawn: " + IMG_GetError());
        pictures[path] = TexturePtr(t);
        return t;
    }

    TTF_Font* font(int size) {
        auto it = fonts.find(size);
        if (it != fonts.end()) return it->second.get();
        TTF_Font* f = fontPath.empty() ? nullptr : TTF_OpenFont(fontPath.c_str(), size);
        fonts[size].reset(f);
        return f;
    }

    void fillRect(const SDL_FRect& r, Color c) {
        SDL_SetRenderDrawColor(renderer, channel(c.r), channel(c.g), channel(c.b), channel(c.a));
        SDL_RenderFillRectF(renderer, &r);
    }

    void drawText(const ui::Text& t, const SDL_FRect& box, float scale) {
        if (t.text.empty()) return;
        int px = std::max(6, static_cast<int>(t.fontSize * scale));
        TTF_Font* f = font(px);
        if (!f) return;
        uint32_t rgba = (channel(t.color.r) << 24) | (channel(t.color.g) << 16) | (channel(t.color.b) << 8) | channel(t.color.a);
        auto key = std::make_tuple(t.text, px, rgba);
        auto it = texts.find(key);
        if (it == texts.end()) {
            SDL_Color col{channel(t.color.r), channel(t.color.g), channel(t.color.b), channel(t.color.a)};
            SDL_Surface* s = TTF_RenderUTF8_Blended(f, t.text.c_str(), col);
            if (!s) return;
            CachedText ct;
            ct.w = s->w;
            ct.h = s->h;
            ct.texture.reset(SDL_CreateTextureFromSurface(renderer, s));
            SDL_FreeSurface(s);
            if (texts.size() > 256) texts.clear();  // texts change rarely; a bound is enough
            it = texts.emplace(key, std::move(ct)).first;
        }
        it->second.lastUsed = frame;
        float w = static_cast<float>(it->second.w), h = static_cast<float>(it->second.h);
        if (w > box.w && w > 0) {  // shrink to fit the box
            h *= box.w / w;
            w = box.w;
        }
        float x = box.x + (box.w - w) * 0.5f;
        if (t.align == ui::Text::Align::Left) x = box.x;
        if (t.align == ui::Text::Align::Right) x = box.x + box.w - w;
        SDL_FRect dst{x, box.y + (box.h - h) * 0.5f, w, h};
        SDL_RenderCopyF(renderer, it->second.texture.get(), nullptr, &dst);
    }
};

SdlFrontend::SdlFrontend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlFrontend::~SdlFrontend() = default;

std::unique_ptr<SdlFrontend> SdlFrontend::open(const std::string& title, const std::string& contentDir, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display for a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->contentDir = contentDir;
    IMG_Init(IMG_INIT_PNG);
    TTF_Init();
    impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl->window) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->renderer) {
        error = std::string("cannot draw in the window (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(impl->renderer, SDL_BLENDMODE_BLEND);
    for (const char* candidate : kFontCandidates) {
        std::filesystem::path p(candidate);
        if (p.is_relative()) p = std::filesystem::path(contentDir) / p;
        if (std::filesystem::exists(p)) {
            impl->fontPath = p.string();
            break;
        }
    }
    if (impl->fontPath.empty()) logWarning("no font found: texts will not be drawn");
    return std::unique_ptr<SdlFrontend>(new SdlFrontend(std::move(impl)));
}

bool SdlFrontend::pumpEvents(Runtime& rt) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    rt.camera.setScreenSize(w, h);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(impl_->window, &ww, &wh);
    float sx = ww > 0 ? static_cast<float>(w) / ww : 1, sy = wh > 0 ? static_cast<float>(h) / wh : 1;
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
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) rt.world.sendApplicationPause(true);
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) rt.world.sendApplicationPause(false);
                break;
            default: break;
        }
    }
    return open;
}

namespace {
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
size_t signatureOf(Component* c) {
    size_t h = reinterpret_cast<size_t>(c);
    GameObject* o = c->gameObject();
    Vec3 p = o->position(), s = o->lossyScale(), e = o->eulerAngles();
    for (float v : {p.x, p.y, p.z, s.x, s.y, e.z}) mix(h, v);
    if (auto* sp = dynamic_cast<Sprite*>(c)) {
        mix(h, std::hash<std::string>{}(sp->picture));
        mix(h, sp->color);
        mix(h, sp->size.x);
        mix(h, sp->size.y);
    } else if (auto* img = dynamic_cast<ui::Image*>(c)) {
        mix(h, std::hash<std::string>{}(img->sprite));
        mix(h, img->color);
    } else if (auto* t = dynamic_cast<ui::Text*>(c)) {
        mix(h, std::hash<std::string>{}(t->text));
        mix(h, t->color);
    } else if (auto* sl = dynamic_cast<ui::Slider*>(c)) {
        mix(h, sl->value());
    }
    return h;
}
}  // namespace

void SdlFrontend::draw(Runtime& rt) {
    Impl& im = *impl_;
    ++im.frame;
    size_t signature = 0;
    {
        std::function<void(GameObject&)> walk = [&](GameObject& o) {
            if (!o.activeSelf()) return;
            for (auto& c : o.components())
                if (c->isActiveAndEnabled() && (dynamic_cast<Sprite*>(c.get()) || dynamic_cast<ui::Widget*>(c.get())))
                    mix(signature, signatureOf(c.get()));
            for (auto& ch : o.children()) walk(*ch);
        };
        for (GameObject* root : rt.world.rootObjects()) walk(*root);
    }
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(im.renderer, &outW, &outH);
    if (signature == im.lastSignature && outW == im.lastWidth && outH == im.lastHeight && im.frame > 2) return;
    im.lastSignature = signature;
    im.lastWidth = outW;
    im.lastHeight = outH;
    SDL_SetRenderDrawColor(im.renderer, 12, 14, 24, 255);
    SDL_RenderClear(im.renderer);
    const Camera& cam = rt.camera;
    float scale = cam.scale();
    // The reference area, on the letterbox.
    Vec2 tl = cam.worldToScreen({-Camera::kReferenceWidth / 2, Camera::kReferenceHeight / 2, 0});
    im.fillRect({tl.x, tl.y, Camera::kReferenceWidth * scale, Camera::kReferenceHeight * scale}, {0.96f, 0.93f, 0.86f, 1});

    struct Item {
        int group, order, index;
        Component* c;
    };
    std::vector<Item> items;
    int index = 0;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (!o.activeSelf()) return;
        for (auto& c : o.components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* s = dynamic_cast<Sprite*>(c.get())) items.push_back({0, s->order, index++, s});
            else if (auto* w = dynamic_cast<ui::Widget*>(c.get())) items.push_back({1, w->order, index++, w});
        }
        for (auto& ch : o.children()) walk(*ch);
    };
    for (GameObject* root : rt.world.rootObjects()) walk(*root);
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return std::tie(a.group, a.order, a.index) < std::tie(b.group, b.order, b.index);
    });
    for (const Item& it : items) {
        GameObject* o = it.c->gameObject();
        Vec3 p = o->position();
        Vec3 ls = o->lossyScale();
        Vec2 centre = cam.worldToScreen(p);
        float angle = -o->eulerAngles().z;
        auto box = [&](Vec2 size) {
            float w = size.x * std::abs(ls.x) * scale, h = size.y * std::abs(ls.y) * scale;
            return SDL_FRect{centre.x - w / 2, centre.y - h / 2, w, h};
        };
        if (auto* s = dynamic_cast<Sprite*>(it.c)) {
            SDL_Texture* tex = s->picture.empty() ? nullptr : im.picture(s->picture);
            SDL_FRect dst = box(s->size);
            if (!tex) continue;
            SDL_SetTextureColorMod(tex, channel(s->color.r), channel(s->color.g), channel(s->color.b));
            SDL_SetTextureAlphaMod(tex, channel(s->color.a));
            SDL_RenderCopyExF(im.renderer, tex, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
        } else if (auto* img = dynamic_cast<ui::Image*>(it.c)) {
            SDL_FRect dst = box(img->size);
            if (img->sprite.empty()) {
                im.fillRect(dst, img->color);
            } else if (SDL_Texture* tex = im.picture(img->sprite)) {
                SDL_SetTextureColorMod(tex, channel(img->color.r), channel(img->color.g), channel(img->color.b));
                SDL_SetTextureAlphaMod(tex, channel(img->color.a));
                SDL_RenderCopyExF(im.renderer, tex, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
            }
        } else if (auto* t = dynamic_cast<ui::Text*>(it.c)) {
            im.drawText(*t, box(t->size), scale * std::abs(ls.y));
        } else if (auto* sl = dynamic_cast<ui::Slider*>(it.c)) {
            SDL_FRect dst = box(sl->size);
            im.fillRect(dst, sl->background);
            SDL_FRect fill = dst;
            fill.w *= sl->normalizedValue();
            im.fillRect(fill, sl->fill);
        }
    }
    SDL_RenderPresent(im.renderer);
}

bool SdlFrontend::saveScreenshot(const std::string& path) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, s->pixels, s->pitch) == 0 &&
              IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine
