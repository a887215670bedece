/*
 * Builds the small game screen that the rule tests play on and gives them the means to drive it.
 * The constructor creates the objects, links them to the UI manager and runs a frame. A test then
 * loads a level from JSON text, erases pixels directly in a part's mask and releases the pointer,
 * and the frame run by the release lets the rules judge. Results are read from the object tree or
 * counted in the log.
 */
#include "rules_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/erase/erasable_surface.h"
#include "engine/ui/event_system.h"
#include "engine/ui/widgets.h"
#include "game/level_components.h"
#include "game/tick_container.h"
#include "game/time_manager.h"
#include "game/ui_manager.h"

using engine::GameObject;

namespace {
GameObject* uiObject(engine::World& w, GameObject* parent, const std::string& name) {
    GameObject* o = w.createObject(name, parent);
    o->setLayer(engine::ui::kUiLayer);
    return o;
}
}  // namespace

RulesScene::RulesScene() {
    // Written first, because levels name this picture and are read against the content folder.
    content.write("art/square.svg", kSquareSvg);
    registerGameComponents(registry);
    engine::World& w = game.rt->world;
    w.createObject("EventSystem")->addComponent<engine::ui::EventSystem>();
    w.createObject("TimeManager")->addComponent<TimeManager>();
    holder = w.createObject("LevelManager");
    GameObject* canvas = uiObject(w, nullptr, "Canvas");
    GameObject* board = uiObject(w, canvas, "Board");
    ticks = uiObject(w, board, "Ticks")->addComponent<TickContainer>();
    GameObject* uiRoot = uiObject(w, canvas, "UIManager");
    ui = uiRoot->addComponent<UIManager>();
    helpButton = uiObject(w, uiRoot, "Help Button");
    helpButton->setLocalPosition({400, -800, 0});
    helpButton->addComponent<engine::ui::Image>()->size = {180, 180};
    hand = uiObject(w, helpButton, "Hand");
    hand->setActive(false);
    nextButton = uiObject(w, uiRoot, "NextLevelButton");
    nextButton->setActive(false);
    ui->helpButton = helpButton;
    ui->NextLevelButton = nextButton;
    // Run only after the buttons are linked, so the UI manager has them in its first frame.
    game.frame();
}

// Uses EXPECT because ASSERT cannot return from a function with a result. Text that cannot be read
// gives an empty level, while one that only breaks the level rules is still returned.
LoadedLevel RulesScene::read(const std::string& json) {
    LevelReadResult r = readLevelText(json, "fixture.json", content.str(), registry);
    EXPECT_TRUE(r) << r.error();
    if (!r) return {};
    engine::Result<void> rules = checkLevelRules(r.value());
    EXPECT_TRUE(rules) << rules.error();
    return std::move(r).value();
}

GameObject* RulesScene::load(const std::string& json) {
    // Stored before it is instantiated, so the template is already held when its clone starts.
    kept.push_back(read(json));
    if (!kept.back().entry.levelPrefab) return nullptr;
    GameObject* root = game.rt->world.instantiate(*kept.back().entry.levelPrefab, holder, true);
    game.frame();
    return root;
}

GameObject* RulesScene::levelRoot() const { return holder->child(0); }

// Searches the trees under the holder in order and returns the first match, or null when no object
// has that name.
GameObject* RulesScene::find(const std::string& name) const {
    for (auto& child : holder->children())
        if (GameObject* o = child->findInTree(name)) return o;
    return nullptr;
}

ErasablePart* RulesScene::part(const std::string& name) const {
    GameObject* o = find(name);
    return o ? o->getComponent<ErasablePart>() : nullptr;
}

// Pixels already gone are skipped, so repeated calls add up: 40 and then 30 on a 10x10 square
// clear its first seven rows. Asking for more than is left fails the test.
void RulesScene::erasePixels(ErasablePart& part, int pixels) {
    engine::CoverageMask* mask = part.surface()->mask();
    ASSERT_NE(mask, nullptr);
    int done = 0;
    for (int y = 0; y < mask->height() && done < pixels; ++y)
        for (int x = 0; x < mask->width() && done < pixels; ++x)
            if (mask->wasVisible(x, y) && mask->remainingAlpha(x, y) > 0) {
                // Stamps at the pixel's centre with a radius of half a pixel, to leave its
                // neighbours alone.
                mask->stampPoint(x + 0.5f, y + 0.5f, 0.5f);
                ++done;
            }
    ASSERT_EQ(done, pixels) << "the picture has fewer pixels left";
    part.UpdateFraction();
}

void RulesScene::eraseShare(ErasablePart& part, double share) {
    const int visible = part.surface()->mask()->visiblePixels();
    // Halves round away from zero: a share of 0.5 of 25 visible pixels erases 13.
    erasePixels(part, static_cast<int>(std::lround(share * visible)));
}

// Press and release both come before the single frame, so one call is one complete release.
void RulesScene::releaseAway() {
    game.rt->pointer.pushDown({20, 20});
    game.rt->pointer.pushUp({20, 20});
    game.frame();
}

void RulesScene::releaseOnHelpButton() {
    // Worked out from the button's current position, so the press still hits after the button has
    // moved.
    engine::Vec2 at = game.rt->camera.worldToScreen(helpButton->position());
    game.rt->pointer.pushDown(at);
    game.rt->pointer.pushUp(at);
    game.frame();
}

// Counts lines, not occurrences: a line that holds the text twice adds one.
int RulesScene::count(const std::string& text) const {
    int n = 0;
    for (auto& line : game.logLines())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

// This count and the next rest on the exact wording of the log, so a changed message would make
// them read zero.
int RulesScene::pulses() const { return count("haptic pulse: Success"); }

int RulesScene::failRecords() const { return count(R"("status":"fail")"); }
