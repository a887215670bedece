#include "app/contact_sheet.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <sstream>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/erase/erasable_surface.h"
#include "engine/i18n/localization.h"
#include "engine/render/canvas.h"
#include "engine/render/drawable_scan.h"
#include "engine/render/offscreen_canvas.h"
#include "engine/render/sprite.h"
#include "game/level_catalogue.h"
#include "game/level_check.h"
#include "game/level_components.h"
#include "game/rules/rule_set.h"

namespace fs = std::filesystem;
using engine::Color;
using engine::GameObject;

namespace {

// Positions, picture sizes and the level's own font sizes are multiplied by this, so cells and
// contents grow together. Gaps, margins and label heights are in sheet pixels and stay as they
// are.
constexpr float kScale = 0.24f;  // sheet pixels per world unit
// The middle of the portrait screen, where levels draw; the header and buttons are left out.
constexpr int kCellW = static_cast<int>(1080 * kScale);
constexpr int kCellH = static_cast<int>(1400 * kScale);
constexpr int kGap = 10;
constexpr int kMargin = 24;
constexpr int kLabelH = 60;
constexpr int kLevelsPerRow = 5;
// A start and win picture with the gap between them: 1080 units become 259.2, cut to 259 pixels,
// so a pair is 2 * 259 + 10 = 528 wide.
constexpr int kPairW = 2 * kCellW + kGap;

// The middle rows of a portrait screen kScale pixels per world unit: the camera sees the
// whole screen, the cell shows its middle.
constexpr int kScreenH = static_cast<int>(engine::Camera::kReferenceHeight * kScale + 0.5f);
constexpr int kCellTop = (kScreenH - kCellH) / 2;

// Draws level trees and labels onto the sheet with the window's own drawers.
class SheetPainter {
public:
    explicit SheetPainter(engine::OffscreenCanvas& sheet) : sheet_(sheet) { camera_.setScreenSize(kCellW, kScreenH); }

    void fill(const SDL_Rect& box, Color c) {
        sheet_.canvas().fillRect(SDL_FRect{static_cast<float>(box.x), static_cast<float>(box.y),
                                           static_cast<float>(box.w), static_cast<float>(box.h)},
                                 c);
    }

    // A level tree (or the backdrop) into the cell whose top-left corner is at x, y, as the
    // window would draw it. The tree is drawn from a copy whose erasable parts show as their
    // untouched pictures: only a part in play keeps a mask to draw from.
    void drawTree(const GameObject& root, int x, int y) {
        std::unique_ptr<GameObject> copy = root.cloneTree();
        showPartsWhole(*copy);
        const engine::SceneView view{camera_};
        SDL_Renderer* r = sheet_.renderer();
        const SDL_Rect viewport{x, y - kCellTop, kCellW, kScreenH};
        const SDL_Rect clip{0, kCellTop, kCellW, kCellH};
        SDL_RenderSetViewport(r, &viewport);
        SDL_RenderSetClipRect(r, &clip);
        for (const engine::Drawable& d : engine::scanDrawables(*copy, view))
            d.drawer->draw(sheet_.canvas(), *d.component, d.pose, view);
        SDL_RenderSetViewport(r, nullptr);
        SDL_RenderSetClipRect(r, nullptr);
    }

    // Centred on cx, cy and shrunk to fit the width of clip, within which it is drawn.
    void drawText(const std::string& text, float px, float cx, float cy, Color color, const SDL_Rect& clip,
                  int wrapWidth) {
        if (text.empty()) return;
        const engine::Canvas::Texture* t = sheet_.canvas().text(text, std::max(6, static_cast<int>(std::lround(px))),
                                                                wrapWidth, engine::TextAlign::Center);
        if (!t) return;
        const float w = static_cast<float>(t->w), h = static_cast<float>(t->h);
        const float fit = std::min(1.0f, (clip.w - 4) / w);
        const SDL_FRect box{cx - w * fit / 2, cy - h * fit / 2, w * fit, h * fit};
        SDL_Renderer* r = sheet_.renderer();
        SDL_RenderSetClipRect(r, &clip);
        sheet_.canvas().tint(t->texture.get(), color);
        SDL_RenderCopyF(r, t->texture.get(), nullptr, &box);
        SDL_RenderSetClipRect(r, nullptr);
    }

private:
    static void showPartsWhole(GameObject& o) {
        if (auto* surface = o.getComponent<engine::ErasableSurface>(); surface && surface->enabled()) {
            auto* picture = o.addComponent<engine::Sprite>();
            picture->picture = surface->picture;
            picture->size = surface->size;
            picture->color = surface->color;
            picture->order = surface->order;
            surface->setEnabled(false);
        }
        for (auto& child : o.children()) showPartsWhole(*child);
    }

    engine::OffscreenCanvas& sheet_;
    engine::Camera camera_;
};

// A level with no win template that finishes in place (a pick-one or a poll): the picture
// as its rule leaves it once the first choice is taken (the way the level tests solve it).
std::unique_ptr<GameObject> solvedInPlace(const GameObject& root) {
    auto solved = root.cloneTree();
    RuleSet::Judging rule = gameRules().judgingRuleOn(*solved);
    if (!rule || !rule.descriptor->showSolvedInPlace(*rule.component, *solved)) return nullptr;
    return solved;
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
    // Without translations the titles show their terms; the sheet is still worth drawing.
    if (engine::Result<void> loaded = translations.loadFolder((fs::path(contentDir) / "i18n").string()); !loaded) {
        std::istringstream faults(loaded.error());
        for (std::string fault; std::getline(faults, fault);)
            err << "rubout: --contact-sheet: titles left untranslated: " << engine::escapeForLog(fault) << "\n";
    }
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
    engine::Result<std::unique_ptr<engine::OffscreenCanvas>> sheet =
        engine::OffscreenCanvas::open(width, height, contentDir);
    if (!sheet) {
        err << "rubout: --contact-sheet: " << sheet.error() << "\n";
        return 2;
    }
    SheetPainter painter(*sheet.value());
    painter.fill({0, 0, width, height}, {0.93f, 0.92f, 0.95f, 1});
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
            painter.fill({x, y + kLabelH, kPairW, kCellH}, {0.55f, 0.08f, 0.12f, 1});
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
    if (engine::Result<void> saved = sheet.value()->savePng(outPng); !saved) {
        err << "rubout: --contact-sheet: " << saved.error() << "\n";
        return 2;
    }
    err << "contact sheet of " << count << " levels written to " << outPng;
    if (faulty) err << " (" << faulty << " faulty, drawn as their fault)";
    err << "\n";
    return 0;
}
