/*
 * Builds a headless game around a simulated ad network and brings it to the point where the first
 * level exists, then lets a test solve levels, tap objects and let time pass. runWith plugs the
 * network into the game's adapters and hands a raw pointer to it back to the scene. The
 * constructor's steps build on each other: the scene starts, frames run until the level is there,
 * and only then is the UI looked up. The gallery lookups go through one global instance and give
 * null while there is none.
 */
#include "support/reward_scene.h"

#include <gtest/gtest.h>

#include "gallery/gallery_information.h"
#include "gallery/gallery_popup.h"
#include "game/data_manager.h"
#include "game/loading_scene.h"
#include "game/ui_manager.h"
#include "net/remote_config_data.h"
#include "net/remote_config_manager.h"
#include "platform/cc_interface.h"

SimulatedAdNetwork::Options RewardScene::quickAds() {
    SimulatedAdNetwork::Options o;
    o.loadSeconds = 0;
    o.videoSeconds = 1;
    o.headless = true;
    o.headlessWatchesToEnd = true;
    o.seed = 7;
    return o;
}

engine::BuildSettings RewardScene::adSettings() {
    engine::BuildSettings s;
    // 40 + 40 + 6 characters make a key of 86.
    s.ads.sdkKey = std::string(40, 'A') + std::string(40, '9') + "-_-_zz";
    s.ads.rewardedAdUnitId = "0123456789abcdef";
    return s;
}

namespace {
GameRun runWith(SimulatedAdNetwork::Options ads, engine::BuildSettings settings, SimulatedAdNetwork*& network) {
    GameRun run = HeadlessGame::headlessRun();
    run.settings = std::move(settings);
    run.adapters.adNetwork = [ads, &network](engine::Runtime& rt) {
        auto made = std::make_unique<SimulatedAdNetwork>(rt, ads);
        // The runtime owns the network through the returned pointer; this raw copy is valid only
        // as long as the game keeps it.
        network = made.get();
        return made;
    };
    return run;
}
}  // namespace

// network is declared before game, so its null initialiser has run before the factory can fill it.
// In the reverse order that initialiser could wipe the pointer.
RewardScene::RewardScene(SimulatedAdNetwork::Options ads, engine::BuildSettings settings,
                         std::vector<LoadedLevel> levels)
    : game(runWith(ads, std::move(settings), network)) {
    RemoteConfigManager::forgetForNewRun();
    game.loadShippedTranslations();
    if (levels.empty()) levels = {makePictureLevel("Level A", "TITLE_A"), makePictureLevel("Level B", "TITLE_B")};
    game.startGameScene(std::move(levels));
    if (auto* loading = game.rt->world.findComponent<LoadingScene>()) loading->loadTime = 0.05f;
    engine::GameObject* holder = game.rt->world.find("LevelManager");
    // A missing holder makes the condition false, so it shows up as a failed expectation here and
    // not as a null access.
    EXPECT_TRUE(game.runUntil([&] { return holder && holder->childCount() == 1; }, 600));
    ui = game.rt->world.findComponent<UIManager>();
    EXPECT_NE(ui, nullptr);
    // Prompts far away, so that only gift popups come.
    auto remote = std::make_shared<DataRemote>();
    remote->Rate_levelStartShow = remote->Push_levelStartShow = 100000;
    remote->Rate_indexShow = remote->Push_indexShow = 100000;
    if (CC_Interface::current) CC_Interface::current->dataRemote = remote;
    DataManager::setCountMatchShowAds(100000);
    DataManager::setCountMatchShowPush(100000);
}

void RewardScene::solveLevel() {
    DataManager::setCurrentLevel(DataManager::currentLevel() + 1);
    DataManager::setLevelPlayed(DataManager::levelPlayed() + 1);
    ui->WinGameUIEnable();
}

// Time is counted at 60 frames a second and rounded to the nearest frame: 1.5 gives 90, 0.05 gives
// 3.
void RewardScene::seconds(double s) { game.frames(static_cast<int>(s * 60 + 0.5)); }

void RewardScene::tap(engine::GameObject* o) { game.tap(o); }

int RewardScene::count(const std::string& text) const {
    int n = 0;
    // Counts lines, not occurrences: a line that holds the text twice adds one.
    for (auto& line : game.logLines())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

GiftDisplay* RewardScene::tile(size_t i) const {
    GalleryInformation* g = GalleryInformation::instance;
    return g && i < g->giftList.size() ? g->giftList[i].giftDisplay.get() : nullptr;
}

engine::GameObject* RewardScene::gallery() const {
    GalleryInformation* g = GalleryInformation::instance;
    return g && g->galleryPopup ? g->galleryPopup->gameObject() : nullptr;
}
