/*
 * Brings up the whole game screen for the tests and stands in for the rules that would normally
 * solve a level. The constructor waits for the first level and hands the game a configuration
 * object that the fixture keeps, so setPrompts can change it while the game runs. Tests call
 * setPrompts before solveLevel, then step the clock and look at objects or log lines.
 */
#include "ui_manager_fixture.h"

#include <gtest/gtest.h>

#include "gallery/gallery_information.h"
#include "game/data_manager.h"
#include "game/loading_scene.h"
#include "game/ui_manager.h"
#include "net/remote_config_manager.h"
#include "platform/cc_interface.h"

GameScreen::GameScreen() {
    // Configuration left by an earlier test in the same process must be gone before the scene
    // starts.
    RemoteConfigManager::forgetForNewRun();
    game.startGameScene({makePictureLevel("Level A", "TITLE_A"), makePictureLevel("Level B", "TITLE_B"),
                         makePictureLevel("Level C", "TITLE_C")});
    if (auto* loading = game.rt->world.findComponent<LoadingScene>()) loading->loadTime = 0.05f;
    holder = game.rt->world.find("LevelManager");
    // Waits at most 600 frames for the first level to hang under the holder.
    EXPECT_TRUE(game.runUntil([&] { return holder && holder->childCount() == 1; }, 600));
    ui = game.rt->world.findComponent<UIManager>();
    EXPECT_NE(ui, nullptr);
    EXPECT_NE(CC_Interface::current, nullptr);
    // EXPECT does not stop the constructor, so the pointer is tested again before use.
    if (CC_Interface::current) CC_Interface::current->dataRemote = remote;
}

void GameScreen::setPrompts(int rateLevelStartShow, int rateIndexShow, int pushLevelStartShow, int pushIndexShow) {
    remote->Rate_levelStartShow = rateLevelStartShow;
    remote->Rate_indexShow = rateIndexShow;
    remote->Push_levelStartShow = pushLevelStartShow;
    remote->Push_indexShow = pushIndexShow;
}

void GameScreen::solveLevel() {
    // Both counters move before the end sequence starts, since the ad record names the new level
    // and the gifts go by the number of levels played.
    DataManager::setCurrentLevel(DataManager::currentLevel() + 1);
    DataManager::setLevelPlayed(DataManager::levelPlayed() + 1);
    ui->WinGameUIEnable();
}

// Adding 0.5 rounds to the nearest frame, so 2.6 seconds give 156 frames even if the product falls
// just below that.
void GameScreen::seconds(double s) { game.frames(static_cast<int>(s * 60 + 0.5)); }

void GameScreen::tap(engine::GameObject* o) { game.tap(o); }

// An object under a hidden parent counts as not shown, and so does a null pointer.
bool GameScreen::shown(engine::GameObject* o) const { return o && o->activeInHierarchy(); }

engine::GameObject* GameScreen::find(const std::string& name) const {
    for (engine::GameObject* root : game.rt->world.rootObjects())
        if (engine::GameObject* o = root->findInTree(name)) return o;
    return nullptr;
}

int GameScreen::count(const std::string& text) const {
    int n = 0;
    for (auto& line : game.logLines())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

std::vector<std::string> GameScreen::lines(const std::string& text) const {
    std::vector<std::string> out;
    for (auto& line : game.logLines())
        if (line.find(text) != std::string::npos) out.push_back(line);
    return out;
}

void GameScreen::hidePopups() {
    for (auto* popup :
         {ui->ratingPopUp.get(), ui->moregamesPopUp.get(), ui->giftOfferPopUp.get(), ui->successGiftOfferPopUp.get()})
        if (popup) popup->setActive(false);
}

void GameScreen::keepFirstGifts(size_t n) {
    GalleryInformation* gallery = GalleryInformation::instance;
    ASSERT_NE(gallery, nullptr);
    // Without this check a larger n would make resize add empty gifts. The loop after it removes
    // at once, since it ends only when the child count falls.
    ASSERT_LE(n, gallery->giftList.size());
    while (ui->galleryContent->childCount() > n) game.rt->world.destroyImmediate(ui->galleryContent->child(n));
    gallery->giftList.resize(n);
    // Loaded last, when tiles and list have the same length again.
    gallery->LoadData();
}
