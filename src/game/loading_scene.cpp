#include "game/loading_scene.h"

#include <cmath>

#include "engine/core/math.h"
#include "engine/runtime/runtime.h"
#include "game/data_manager.h"
#include "game/level_manager.h"

void LoadingScene::start() {
    if (loadingPopup) loadingPopup->setActive(true);
    loadTimeRemain = loadTime;
    startRoutine(loading());
}

engine::Routine LoadingScene::loading() {
    auto value = [this] { return slider ? slider->value() : 1.0f; };
    // A zero or negative load time would divide by zero: treat it as already full.
    auto fill = [this] { return loadTime > 0 ? 1 - loadTimeRemain / loadTime : 1.0f; };
    // The catalogue is read while the bar fills, never waited for in a frame. Once it is in,
    // the pictures ahead are asked for where the platform decodes them beside the frames.
    bool levelsIn = false;
    auto takeLevels = [&levelsIn] {
        LevelManager* levels = LevelManager::instance;
        if (levelsIn || !levels) return true;
        if (!levels->levelsArrived()) return false;
        levels->preparePicturesFrom(DataManager::currentLevel());
        levelsIn = true;
        return true;
    };
    while (value() < 1) {
        slider->setValue(fill());
        loadTimeRemain -= clock().deltaTime();
        if (loadingText) {
            long percent = engine::roundHalfEven(static_cast<double>(slider->value()) * 100.0);
            const auto* localization = engine::serviceFor<engine::Localization>(*this);
            const std::string words = localization ? localization->translate("LOADING") : std::string("LOADING");
            loadingText->text = words + " " + std::to_string(percent) + "%";
        }
        co_await engine::NextFrame{};
        takeLevels();
        if (value() >= 1) {
            // The full bar waits for the catalogue, then for the first level's pictures, never drawn half-decoded.
            // On a fixed step game time owes nothing to the wall clock, so the reading is waited for
            // there: a headless run then plays the same frames on a quick machine and on a loaded one.
            if (clock().isFixedStep() && LevelManager::instance && !takeLevels())
                LevelManager::instance->waitForLevels();
            while (!takeLevels()) co_await engine::NextFrame{};
            while (LevelManager::instance && !LevelManager::instance->picturesReady(DataManager::currentLevel()))
                co_await engine::NextFrame{};
            if (LevelManager::instance) LevelManager::instance->LoadLevel(DataManager::currentLevel());
            if (loadingPopup) loadingPopup->setActive(false);
        }
    }
}
