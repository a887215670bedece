/*
 * Opens the game without a window for tests and gives them short ways to start a scene, run
 * frames, tap and read the log. All constructors end in the one that takes a GameRun, where
 * openHeadless fills in what the run leaves unset. Opening does not start a scene: startGameScene
 * and startShippedGame do that, in a fixed order of levels, catalogue and start.
 */
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "engine/render/sprite.h"

std::string shippedDataDir() { return std::string(RUBOUT_SOURCE_DIR) + "/data"; }

namespace {
// Headless mode, the captured log and the data folder are forced on each run, while the other
// values are filled in only where the caller gave none. A step of 0 or less counts as not given
// and becomes a sixtieth of a second.
std::unique_ptr<GameAssembly> openHeadless(GameRun run, const std::string& dataDir) {
    run.dataDir = dataDir;
    run.headless = true;
    run.captureLog = true;
    if (run.fixedStep <= 0) run.fixedStep = 1.0 / 60.0;
    if (!run.settings && run.settingsFile.empty()) run.settings = engine::BuildSettings{};
    // A run that names its own level file or content folder keeps it; the shipped data serve only
    // when both are empty.
    if (run.contentDir.empty() && run.levelFile.empty()) run.contentDir = shippedDataDir();
    if (!run.device) run.device = engine::DeviceInfo{};
    if (!run.offline && !run.reachability)
        run.reachability = [] { return engine::NetworkReachability::ReachableViaLocalAreaNetwork; };
    GameAssembly::Opened opened = GameAssembly::open(std::move(run));
    // Throwing stops the test at once, since a constructor has no other way to report that there
    // is no game.
    if (!opened) throw std::runtime_error("the headless game cannot start: " + opened.error());
    return std::move(opened).value();
}
}  // namespace

GameRun HeadlessGame::headlessRun(double step, const std::string& dataDir) {
    GameRun run;
    run.fixedStep = step;
    run.dataDir = dataDir;
    return run;
}

HeadlessGame::HeadlessGame(double step, const std::string& dir) : HeadlessGame(headlessRun(step, dir)) {}

// The lambda builds the changed run inside the initializer, because a delegating constructor must
// have its argument ready before its body runs.
HeadlessGame::HeadlessGame(double step, const std::string& dir, const engine::BuildSettings& settings)
    : HeadlessGame([&] {
          GameRun run = headlessRun(step, dir);
          run.settings = settings;
          return run;
      }()) {}

// The members are set in the order of their declaration, and this relies on it: run.dataDir is
// read twice before run is moved into openHeadless, and rt needs the finished assembly. A
// temporary folder is made only when the run names none.
HeadlessGame::HeadlessGame(GameRun run)
    : ownDir(run.dataDir.empty() ? std::make_unique<TempDir>() : nullptr),
      dataDir(ownDir ? ownDir->str() : run.dataDir),
      assembly(openHeadless(std::move(run), dataDir)),
      rt(&assembly->runtime()) {}

// The assembly is closed first, while the data folder it works in still exists.
HeadlessGame::~HeadlessGame() { assembly.reset(); }

void HeadlessGame::loadShippedTranslations() { assembly->loadTranslations(); }

void HeadlessGame::startGameScene(std::vector<LoadedLevel> levels) {
    assembly->chooseLevels(std::move(levels));
    assembly->buildCatalogue();
    assembly->start();
}

void HeadlessGame::startShippedGame() {
    // The translations are in place before the scene starts, so captions have their texts from the
    // first frame.
    loadShippedTranslations();
    assembly->buildCatalogue();
    assembly->start();
}

bool HeadlessGame::runUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        rt->frame();
    }
    // The last frame may have met the condition, so it is checked once more. With a limit of 2
    // there are up to three checks and two frames, and a limit of 0 still checks once.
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
    // A line counts when it begins with this prefix, which is then cut off, so "open-link: abc"
    // gives "abc". Refused links share the prefix and are left out.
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
    // The level entry holds its template by shared pointer, so the unique owner is handed over
    // here, after the picture child has been added.
    l.entry.levelPrefab = std::shared_ptr<engine::GameObject>(std::move(root));
    l.entry.titleTerm = title;
    return l;
}
