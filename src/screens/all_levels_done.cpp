/*
 * Recognises the end of the level catalogue and shows how much of the gallery has been collected.
 * buildAllLevelsDone creates the panel hidden and hands its widgets to the component. Show reads
 * the gallery afresh, fills the gift row, count and bar, and only then reveals the panel. The
 * button hides it again and calls goOn.
 */
#include "screens/all_levels_done.h"

#include <string>

#include "engine/ui/building.h"
#include "gallery/gallery_information.h"
#include "game/data_manager.h"
#include "game/level_manager.h"
#include "screens/scene_widgets.h"

using engine::GameObject;
namespace palette = scene::palette;
using scene::art;
using scene::uiObject;

namespace {
constexpr int kDoneOrder = 60;  // over the win effects and the popups
constexpr int kGiftsPerRow = 6;
}  // namespace

// The current level is the one to play next, so one less is solved. With 30 levels, a current
// level of 31 or 61 gives true and 32 gives false. At level 1 nothing is solved and 0 % 30 is 0,
// which is why solved must also reach count; count > 0 keeps the remainder from dividing by zero.
bool AllLevelsDone::CatalogueJustFinished() {
    if (!LevelManager::instance) return false;
    const auto count = static_cast<long long>(LevelManager::instance->level.size());
    const long long solved = static_cast<long long>(DataManager::currentLevel()) - 1;
    return count > 0 && solved >= count && solved % count == 0;
}

void AllLevelsDone::Show() {
    int all = 0;
    collected_ = 0;
    if (GalleryInformation* gallery = GalleryInformation::instance) {
        all = static_cast<int>(gallery->giftList.size());
        // Every gift counts towards the totals, even one past the last picture slot; only the
        // drawing stops at the slots.
        for (size_t i = 0; i < gallery->giftList.size(); ++i) {
            const bool have = gallery->giftList[i].giftStatus == GiftStatus::unlocked;
            collected_ += have;
            if (i < gifts.size() && gifts[i]) {
                gifts[i]->gameObject()->setActive(true);
                gifts[i]->sprite = have ? openGiftPicture : giftPicture;
                gifts[i]->color.a = have ? 1.0f : 0.45f;
            }
        }
    }
    // Slots without a gift are hidden. With no gallery all is 0, so the whole row goes and the
    // text reads "0 / 0".
    for (size_t i = static_cast<size_t>(all); i < gifts.size(); ++i)
        if (gifts[i]) gifts[i]->gameObject()->setActive(false);
    if (progress) progress->text = std::to_string(collected_) + " / " + std::to_string(all);
    if (bar) {
        // At least 1, so the bar keeps a real range when there are no gifts.
        bar->maxValue = static_cast<float>(all > 0 ? all : 1);
        bar->setValue(static_cast<float>(collected_));
    }
    if (panel) panel->setActive(true);
}

// Points a cloned screen at its own widgets; the picture names are plain strings and need no
// remapping.
void AllLevelsDone::remapReferences(const engine::CloneMap& map) {
    map.remap(panel);
    map.remap(progress);
    map.remap(bar);
    map.remapAll(gifts);
}

AllLevelsDone* buildAllLevelsDone(engine::World& world, GameObject* screen, std::function<void()> goOn) {
    GameObject* holder = uiObject(world, screen, "AllLevelsDone", {0, 0, 0});
    auto* done = holder->addComponent<AllLevelsDone>();
    GameObject* panel = uiObject(world, holder, "Panel", {0, 0, 0});
    scene::addImage(panel, art("gallery_bg.svg"), {1080, 1920}, palette::white, kDoneOrder, true);
    scene::addImage(uiObject(world, panel, "Cheer", {0, 560, 0}), art("star.svg"), {220, 220}, palette::sun,
                    kDoneOrder + 1);
    auto* title = scene::caption(world, panel, "Title", {0, 360, 0}, "All levels done", 84, {960, 130}, palette::white,
                                 kDoneOrder + 1);
    title->wrap = true;
    auto* text = scene::caption(world, panel, "Text", {0, 210, 0}, "All levels done text", 46, {900, 130},
                                palette::white, kDoneOrder + 1);
    text->wrap = true;

    GameObject* gifts = uiObject(world, panel, "Gifts", {0, -10, 0});
    // Two centred rows of six: slot 0 is at x -375 and slot 5 at 375, then slot 6 starts again at
    // -375 in the lower row.
    for (int i = 0; i < 12; ++i) {
        const float x = -375 + 150 * static_cast<float>(i % kGiftsPerRow);
        const float y = i < kGiftsPerRow ? 70.0f : -70.0f;
        done->gifts.push_back(scene::addImage(uiObject(world, gifts, "Gift", {x, y, 0}), art("gift.svg"), {110, 110},
                                              palette::white, kDoneOrder + 1));
    }
    done->giftPicture = art("gift.svg");
    done->openGiftPicture = art("gift_open.svg");

    GameObject* barObject = uiObject(world, panel, "Progress", {0, -220, 0});
    auto* bar = barObject->addComponent<engine::ui::Slider>();
    bar->size = {640, 40};
    bar->minValue = 0;
    bar->background = {0.87f, 0.83f, 0.93f, 1};
    bar->fill = palette::sun;
    bar->order = kDoneOrder + 1;
    bar->raycastTarget = false;
    done->bar = bar;
    done->progress = scene::addText(uiObject(world, panel, "Count", {0, -300, 0}), "", 60, {600, 90}, palette::white,
                                    kDoneOrder + 1);

    // The panel is hidden before goOn runs, so showing() is already false for whatever goOn does.
    engine::Ref<GameObject> panelRef(panel);
    scene::pillButton(world, panel, "PlayAgainButton", {0, -520, 0}, {520, 150}, palette::mint, "Play again",
                      kDoneOrder + 2, [panelRef, goOn = std::move(goOn)] {
                          if (panelRef) panelRef->setActive(false);
                          if (goOn) goOn();
                      });
    done->panel = panel;
    // Only the panel is switched off; the holder with the component stays active.
    panel->setActive(false);
    return done;
}
