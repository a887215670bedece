#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/game_scene.h"
#include "engine/render/sprite.h"
#include "game/level_components.h"

std::string shippedDataDir() { return std::string(RUBOUT_SOURCE_DIR) + "/data"; }

HeadlessGame::HeadlessGame(double step, const std::string& dir) : HeadlessGame(step, dir, engine::BuildSettings{}) {}

HeadlessGame::HeadlessGame(double step, const std::string& dir, const engine::BuildSettings& settings) {
    if (dir.empty()) {
        ownDir = std::make_unique<TempDir>();
        dataDir = ownDir->str();
    } else {
        dataDir = dir;
    }
    engine::Runtime::Options o;
    o.dataDir = dataDir;
    o.headless = true;
    o.fixedStep = step;
    o.settings = settings;
    rt = std::make_unique<engine::Runtime>(o);
    rt->log.setEchoToStderr(false);
    rt->log.setCapture(true);
}

HeadlessGame::~HeadlessGame() { rt.reset(); }

void HeadlessGame::loadShippedTranslations() {
    rt->localization.loadFolder(shippedDataDir() + "/i18n");
}

void HeadlessGame::startGameScene(std::vector<LoadedLevel> levels) {
    catalogue = std::move(levels);
    rt->world.setSceneBuilder([this](engine::World& w) { assembleGameScene(w, catalogue); });
    rt->world.loadScene();
}

void HeadlessGame::startShippedGame() {
    loadShippedTranslations();
    ComponentRegistry registry;
    registerGameComponents(registry);
    startGameScene(loadLevelCatalogue(shippedDataDir() + "/levels", shippedDataDir(), registry));
}

bool HeadlessGame::runUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        rt->frame();
    }
    return condition();
}

bool HeadlessGame::logContains(const std::string& text) const {
    for (auto& l : rt->log.captured())
        if (l.find(text) != std::string::npos) return true;
    return false;
}

void HeadlessGame::tap(engine::GameObject* o) {
    ASSERT_NE(o, nullptr);
    const engine::Vec2 at = rt->camera.worldToScreen(o->position());
    rt->pointer.pushDown(at);
    frame();
    rt->pointer.pushUp(at);
    frame();
}

std::vector<std::string> openedLinks(const engine::Log& log) {
    const std::string opened = "open-link: ";
    std::vector<std::string> links;
    for (const auto& line : log.captured())
        if (line.rfind(opened, 0) == 0 && line.rfind("open-link: refused", 0) != 0)
            links.push_back(line.substr(opened.size()));
    return links;
}

LoadedLevel makePictureLevel(const std::string& name, const std::string& title) {
    LoadedLevel l;
    l.file = name + ".json";
    auto root = engine::GameObject::create(name);
    root->createChild("Picture")->addComponent<engine::Sprite>()->picture = "art/l01/sky.svg";
    l.entry.levelPrefab = std::shared_ptr<engine::GameObject>(std::move(root));
    l.entry.titleTerm = title;
    return l;
}
