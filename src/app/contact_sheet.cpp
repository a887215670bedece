#include "app/contact_sheet.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <tuple>

#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/erase/erasable_surface.h"
#include "engine/erase/picture_raster.h"
#include "engine/i18n/localization.h"
#include "engine/render/font_chain.h"
#include "engine/render/screen_orientation.h"
#include "engine/render/sprite.h"
#include "engine/render/text_surface.h"
#include "engine/ui/widgets.h"
#include "game/erasable_part.h"
#include "game/level_catalogue.h"
#include "game/level_check.h"
#include "game/level_components.h"
#include "game/prefab_level_controller_level27.h"
#include "game/prefab_level_controller_level40.h"

namespace fs = std::filesystem;
using engine::Color;
using engine::GameObject;

namespace {

constexpr float kScale = 0.24f;  // sheet pixels per world unit
// The middle of the portrait screen, where levels draw; the header and buttons are left out.
constexpr int kCellW = static_cast<int>(1080 * kScale);
constexpr int kCellH = static_cast<int>(1400 * kScale);
constexpr int kGap = 10;
constexpr int kMargin = 24;
constexpr int kLabelH = 60;
constexpr int kLevelsPerRow = 5;
constexpr int kPairW = 2 * kCellW + kGap;

// A straight-alpha RGBA picture to draw from: a decoded picture or a rendered text.
struct Source {
    const std::uint8_t* rgba;
    int width, height, pitch;
};

// The sheet: RGBA bytes in memory order, as IMG_SavePNG takes them.
class Canvas {
public:
    Canvas(int w, int h) : surface_(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)) {}
    ~Canvas() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    bool ok() const { return surface_ != nullptr; }
    SDL_Surface* surface() const { return surface_; }

    void fill(int x, int y, int w, int h, Color c) {
        SDL_Rect r{x, y, w, h};
        SDL_FillRect(surface_, &r, SDL_MapRGBA(surface_->format, byte(c.r), byte(c.g), byte(c.b), byte(c.a)));
    }

    // Draws src w×h pixels large around a centre, turned clockwise by angle degrees and tinted,
    // clipped to the cell. Nearest sampling is plenty at the sheet's scale.
    void draw(const Source& src, float cx, float cy, float w, float h, float angle, bool mirrored, Color tint,
              const SDL_Rect& clip) {
        if (w < 0.5f || h < 0.5f || tint.a <= 0) return;
        const float rad = angle * 3.14159265f / 180.0f, c = std::cos(rad), s = std::sin(rad);
        const float ex = (std::abs(w * c) + std::abs(h * s)) / 2, ey = (std::abs(w * s) + std::abs(h * c)) / 2;
        const int x0 = std::max(clip.x, static_cast<int>(std::floor(cx - ex)));
        const int x1 = std::min(clip.x + clip.w, static_cast<int>(std::ceil(cx + ex)));
        const int y0 = std::max(clip.y, static_cast<int>(std::floor(cy - ey)));
        const int y1 = std::min(clip.y + clip.h, static_cast<int>(std::ceil(cy + ey)));
        auto* pixels = static_cast<std::uint8_t*>(surface_->pixels);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
                const float lx = dx * c + dy * s, ly = -dx * s + dy * c;
                float u = (lx / w + 0.5f) * src.width, v = (ly / h + 0.5f) * src.height;
                if (u < 0 || v < 0 || u >= src.width || v >= src.height) continue;
                if (mirrored) u = src.width - 1 - u;
                const std::uint8_t* p = src.rgba + static_cast<int>(v) * src.pitch + static_cast<int>(u) * 4;
                const float a = p[3] / 255.0f * tint.a;
                if (a <= 0) continue;
                std::uint8_t* d = pixels + y * surface_->pitch + x * 4;
                const float rgb[3] = {p[0] * tint.r, p[1] * tint.g, p[2] * tint.b};
                for (int k = 0; k < 3; ++k) d[k] = static_cast<std::uint8_t>(rgb[k] * a + d[k] * (1 - a));
                d[3] = static_cast<std::uint8_t>(255 * a + d[3] * (1 - a));
            }
    }

private:
    static std::uint8_t byte(float f) { return static_cast<std::uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255 + 0.5f); }
    SDL_Surface* surface_;
};

class SheetPainter {
public:
    SheetPainter(Canvas& canvas, std::string contentDir)
        : canvas_(canvas), contentDir_(std::move(contentDir)), fonts_(engine::FontChain::defaultFiles(contentDir_)) {}

    // A level tree (or the backdrop) into the cell whose top-left corner is at x, y.
    void drawTree(const GameObject& root, int x, int y) {
        const SDL_Rect clip{x, y, kCellW, kCellH};
        struct Item {
            int order, index;
            const GameObject* object;
            const engine::Component* what;
        };
        std::vector<Item> items;
        std::function<void(const GameObject&)> walk = [&](const GameObject& o) {
            if (!o.activeSelf()) return;
            for (auto& c : o.components()) {
                if (!c->enabled()) continue;
                if (auto* s = dynamic_cast<const engine::Sprite*>(c.get())) {
                    if (s->color.a > 0) items.push_back({s->order, static_cast<int>(items.size()), &o, s});
                } else if (auto* e = dynamic_cast<const engine::ErasableSurface*>(c.get())) {
                    items.push_back({e->order, static_cast<int>(items.size()), &o, e});
                } else if (auto* t = dynamic_cast<const engine::ui::Text*>(c.get())) {
                    items.push_back({t->order, static_cast<int>(items.size()), &o, t});
                }
            }
            for (auto& child : o.children()) walk(*child);
        };
        walk(root);
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            return std::tie(a.order, a.index) < std::tie(b.order, b.index);
        });
        for (const Item& it : items) {
            engine::Vec3 p = it.object->position(), ls = it.object->lossyScale();
            engine::ScreenOrientation turn = engine::screenOrientation(*it.object);
            const float cx = x + kCellW / 2.0f + p.x * kScale, cy = y + kCellH / 2.0f - p.y * kScale;
            if (auto* s = dynamic_cast<const engine::Sprite*>(it.what)) {
                drawPicture(s->picture, cx, cy, s->size.x * std::abs(ls.x), s->size.y * std::abs(ls.y), turn, s->color,
                            clip);
            } else if (auto* e = dynamic_cast<const engine::ErasableSurface*>(it.what)) {
                drawPicture(e->picture, cx, cy, e->size.x * std::abs(ls.x), e->size.y * std::abs(ls.y), turn, e->color,
                            clip);
            } else if (auto* t = dynamic_cast<const engine::ui::Text*>(it.what)) {
                drawText(t->text, t->fontSize * std::abs(ls.y) * kScale, cx, cy, t->color, clip, 0);
            }
        }
    }

    void drawText(const std::string& text, float px, float cx, float cy, Color color, const SDL_Rect& clip,
                  int wrapWidth) {
        if (text.empty()) return;
        engine::SurfacePtr s = engine::renderTextSurface(fonts_, text, std::max(6, static_cast<int>(std::lround(px))),
                                                         wrapWidth, engine::TextAlign::Center);
        if (!s) return;
        // Text surfaces come as ARGB8888; the canvas takes RGBA bytes.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_RGBA32, 0);
        if (!rgba) return;
        float w = static_cast<float>(rgba->w), h = static_cast<float>(rgba->h);
        const float fit = std::min(1.0f, (clip.w - 4) / w);
        canvas_.draw({static_cast<const std::uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch}, cx, cy, w * fit,
                     h * fit, 0, false, color, clip);
        SDL_FreeSurface(rgba);
    }

private:
    void drawPicture(const std::string& picture, float cx, float cy, float worldW, float worldH,
                     engine::ScreenOrientation turn, Color tint, const SDL_Rect& clip) {
        const int w = std::max(1, static_cast<int>(std::lround(worldW * kScale)));
        const int h = std::max(1, static_cast<int>(std::lround(worldH * kScale)));
        auto key = std::make_tuple(picture, w, h);
        auto it = pictures_.find(key);
        if (it == pictures_.end()) {
            engine::PictureResult r = engine::rasterisePicture((fs::path(contentDir_) / picture).string(), w, h);
            it = pictures_.emplace(key, r ? std::optional<engine::PixelImage>(std::move(r).value()) : std::nullopt)
                     .first;
        }
        if (!it->second) return;
        const engine::PixelImage& img = *it->second;
        canvas_.draw({img.rgba.data(), img.width, img.height, img.width * 4}, cx, cy, static_cast<float>(w),
                     static_cast<float>(h), turn.angle, turn.mirrored, tint, clip);
    }

    Canvas& canvas_;
    std::string contentDir_;
    engine::FontChain fonts_;
    std::map<std::tuple<std::string, int, int>, std::optional<engine::PixelImage>> pictures_;
};

// A pick-one or poll level with no win template finishes in place: the picture as its rule
// leaves it once the first choice is taken (the way the level tests solve it).
std::unique_ptr<GameObject> solvedInPlace(const GameObject& root) {
    auto solved = root.cloneTree();
    if (auto* pick = solved->getComponent<PrefabLevelControllerLevel27>()) {
        for (size_t i = 0; i < pick->deleteOneOfThis.size(); ++i) {
            ErasablePart* candidate = pick->deleteOneOfThis[i].get();
            if (!candidate) continue;
            if (i > 0 && pick->go) {
                auto stand = pick->go->cloneTree();
                stand->setLocalPosition(solved->inverseTransformPoint(candidate->gameObject()->position()));
                solved->adoptChild(std::move(stand));
            }
            candidate->gameObject()->setActive(false);
        }
        if (pick->emojiParticle) pick->emojiParticle->setActive(true);
        return solved;
    }
    if (auto* poll = solved->getComponent<PrefabLevelControllerLevel40>()) {
        if (!poll->deleteThis.empty() && poll->deleteThis[0]) poll->deleteThis[0]->gameObject()->setActive(false);
        if (poll->emojiParticalSystem) poll->emojiParticalSystem->setActive(true);
        return solved;
    }
    return nullptr;
}

}  // namespace

int runContactSheet(const std::string& outPng, const std::string& contentDir, std::ostream& err) {
    engine::Log quiet;  // faults are drawn on the sheet and summed up below
    quiet.setEchoToStderr(false);
    engine::Log::setCurrent(&quiet);
    struct Restore {
        ~Restore() { engine::Log::setCurrent(nullptr); }
    } restore;

    engine::Localization translations;
    translations.loadFolder((fs::path(contentDir) / "i18n").string());
    translations.setCurrentLanguage("English");
    ComponentRegistry registry;
    registerGameComponents(registry);
    engine::Result<std::vector<std::string>> listed = levelFilesIn((fs::path(contentDir) / "levels").string());
    if (!listed || listed->empty()) {
        err << "rubout: --contact-sheet: "
            << engine::escapeForLog(listed ? "no level files in " + contentDir + "/levels" : listed.error()) << "\n";
        return 2;
    }
    const std::vector<std::string>& files = listed.value();

    const int count = static_cast<int>(files.size());
    const int columns = std::min(count, kLevelsPerRow), rows = (count + kLevelsPerRow - 1) / kLevelsPerRow;
    const int width = 2 * kMargin + columns * kPairW + (columns - 1) * kMargin;
    const int height = 2 * kMargin + rows * (kLabelH + kCellH) + (rows - 1) * kMargin;
    Canvas canvas(width, height);
    if (!canvas.ok()) {
        err << "rubout: --contact-sheet: no memory for a " << width << "x" << height << " sheet\n";
        return 2;
    }
    canvas.fill(0, 0, width, height, {0.93f, 0.92f, 0.95f, 1});
    SheetPainter painter(canvas, contentDir);
    auto backdrop = GameObject::create("Backdrop");
    auto* sprite = backdrop->addComponent<engine::Sprite>();
    sprite->picture = "art/ui/background.svg";
    sprite->size = {1080, 1920};

    int faulty = 0;
    for (int i = 0; i < count; ++i) {
        const int x = kMargin + (i % kLevelsPerRow) * (kPairW + kMargin);
        const int y = kMargin + (i / kLevelsPerRow) * (kLabelH + kCellH + kMargin);
        const std::string name = fs::path(files[i]).filename().string();
        const SDL_Rect label{x, y, kPairW, kLabelH};
        const Color ink{0.22f, 0.19f, 0.33f, 1};
        LevelReadResult read = readLevelFile(files[i], contentDir, registry);
        const engine::Result<void> usable = read ? checkLevelRules(read.value()) : read.failure();
        if (!usable) {
            const std::string& fault = usable.error();
            ++faulty;
            painter.drawText(name, 20, x + kPairW / 2.0f, y + 18, ink, label, 0);
            canvas.fill(x, y + kLabelH, kPairW, kCellH, {0.55f, 0.08f, 0.12f, 1});
            painter.drawText(fault, 18, x + kPairW / 2.0f, y + kLabelH + kCellH / 2.0f, {1, 1, 1, 1},
                             {x, y + kLabelH, kPairW, kCellH}, kPairW - 20);
            continue;
        }
        const GameObject& root = *read->entry.levelPrefab;
        std::string title = translations.translate(read->entry.titleTerm);
        painter.drawText(name, 20, x + kPairW / 2.0f, y + 16, ink, label, 0);
        painter.drawText(title.empty() ? "(" + read->entry.titleTerm + ")" : title, 17, x + kPairW / 2.0f, y + 42, ink,
                         label, 0);
        for (int side = 0; side < 2; ++side) {
            const int cx = x + side * (kCellW + kGap), cy = y + kLabelH;
            painter.drawTree(*backdrop, cx, cy);
            std::unique_ptr<GameObject> finished;
            const GameObject* tree = side == 0 ? &root : winPictureOf(root);
            if (side == 1 && !tree) tree = (finished = solvedInPlace(root)).get();
            if (tree) {
                painter.drawTree(*tree, cx, cy);
            } else {
                painter.drawText("no win picture", 18, cx + kCellW / 2.0f, cy + kCellH / 2.0f, ink,
                                 {cx, cy, kCellW, kCellH}, 0);
            }
        }
    }
    if (IMG_SavePNG(canvas.surface(), outPng.c_str()) != 0) {
        err << "rubout: --contact-sheet: cannot write " << outPng << ": " << IMG_GetError() << "\n";
        return 2;
    }
    err << "contact sheet of " << count << " levels written to " << outPng;
    if (faulty) err << " (" << faulty << " faulty, drawn as their fault)";
    err << "\n";
    return 0;
}
