/*
 * Keeps a running game in step with a level file while it is being edited. A background thread
 * compares file stamps, reads the text once the files have settled and leaves it in a single slot
 * guarded by a mutex. The reloader component empties that slot from its update, parses and checks
 * the text, and only then replaces the level in the catalogue and the level manager. The watch,
 * the catalogue and the fault text are held by pointer, so they have to outlive the scene that
 * uses them.
 */
#include "app/level_watch.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"
#include "game/data_manager.h"
#include "game/level_components.h"
#include "game/level_manager.h"
#include "game/ui_manager.h"
#include "screens/scene_widgets.h"

namespace fs = std::filesystem;

namespace {

using Stamp = LevelFileWatch::Stamp;

// Errors come back as codes, so a vanished file throws nothing on the watching thread. It gives
// the default stamp instead: two polls of a missing file compare equal, while its removal or
// return shows as a change.
Stamp stampOf(const fs::path& p) {
    std::error_code ec;
    Stamp s;
    s.written = fs::last_write_time(p, ec);
    if (ec) return {};
    s.size = fs::file_size(p, ec);
    s.exists = !ec;
    return s;
}

// Only a file that cannot be opened leaves the text unset; an empty file gives an empty text,
// which is left to the level reader to judge.
LevelFileWatch::Change readChange(const std::string& file) {
    LevelFileWatch::Change change;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        change.readError = fs::path(file).filename().string() + ": cannot be read";
        return change;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    change.text = ss.str();
    return change;
}

// Looks at every depth of the document. A "sprite" or "glow" that is not a string is searched like
// any other value, and a picture named twice is listed twice.
void collectPictures(const nlohmann::json& node, std::vector<std::string>& out) {
    if (node.is_object()) {
        for (auto& [key, value] : node.items()) {
            if ((key == "sprite" || key == "glow") && value.is_string()) out.push_back(value.get<std::string>());
            else collectPictures(value, out);
        }
    } else if (node.is_array()) {
        for (auto& v : node) collectPictures(v, out);
    }
}

}  // namespace

std::vector<std::string> picturesNamedIn(const std::string& levelText) {
    std::vector<std::string> out;
    // Parsing without exceptions: broken JSON comes back as discarded and yields no pictures, so a
    // half-edited level leaves just the level file itself to watch.
    auto doc = nlohmann::json::parse(levelText, nullptr, false);
    if (!doc.is_discarded()) collectPictures(doc, out);
    return out;
}

LevelFileWatch::LevelFileWatch(std::string levelFile, std::string contentDir, std::chrono::milliseconds interval)
    : file_(std::move(levelFile)), contentDir_(std::move(contentDir)), interval_(interval) {
    // The files as they stand now, before the game plays them: from here on only changes count.
    std::vector<fs::path> watched{file_};
    std::vector<Stamp> stamps{stampOf(file_)};
    if (auto first = readChange(file_); first.text)
        for (auto& p : picturesNamedIn(*first.text)) {
            watched.push_back(fs::path(contentDir_) / p);
            stamps.push_back(stampOf(watched.back()));
        }
    try {
        // The lambda is mutable so that its captured lists can be moved on into run().
        thread_ = std::thread([this, watched = std::move(watched), stamps = std::move(stamps)]() mutable {
            run(std::move(watched), std::move(stamps));
        });
    } catch (const std::system_error& e) {
        // No thread (a browser page has none): the level plays, only without reloading.
        engine::logError(std::string("level file watch: no thread to watch on (") + e.what() +
                         "); changes to the file are not picked up");
    }
}

LevelFileWatch::~LevelFileWatch() {
    {
        // Set under the lock, so the thread cannot check the flag, miss the wake-up and then sleep
        // through another interval. The join below still waits for a poll already under way.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::optional<LevelFileWatch::Change> LevelFileWatch::takeChange() {
    std::lock_guard lock(mutex_);
    // Taking empties the slot, so each change is applied once.
    return std::exchange(pending_, std::nullopt);
}

// stamps describes the files as last read, lastPoll as last seen. With a 200 ms interval, the
// first poll after a save differs from both and does nothing; the next one equals lastPoll but
// still differs from stamps, and the file is read.
void LevelFileWatch::run(std::vector<fs::path> watched, std::vector<Stamp> stamps) {
    std::vector<Stamp> lastPoll = stamps;
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, interval_, [this] { return stop_; })) {
        // The disk is touched only with the lock released, so a frame calling takeChange() never
        // waits for a slow file.
        lock.unlock();
        std::vector<Stamp> now;
        for (const fs::path& p : watched) now.push_back(stampOf(p));
        // An editor may still be writing: read only once the files held still for a whole poll.
        const bool changed = now != stamps && now == lastPoll;
        lastPoll = std::move(now);
        std::optional<Change> change;
        if (changed) {
            // Stamps first, then the text: a write after this read shows as the next change.
            std::vector<fs::path> nowWatched{file_};
            std::vector<Stamp> nowStamps{stampOf(file_)};
            change = readChange(file_);
            if (change->text)
                for (auto& p : picturesNamedIn(*change->text)) {
                    nowWatched.push_back(fs::path(contentDir_) / p);
                    nowStamps.push_back(stampOf(nowWatched.back()));
                }
            // The list follows the new text, so pictures added or dropped by the edit are watched
            // or forgotten. After a failed read only the level file remains, which is enough to
            // notice its return.
            watched = std::move(nowWatched);
            stamps = std::move(nowStamps);
            lastPoll = stamps;
        }
        lock.lock();
        // Replaces a change not yet taken: of two edits between frames only the later one is
        // played.
        if (change) pending_ = std::move(change);
    }
}

LevelReadResult readWatchedLevel(const std::string& text, const std::string& fileName, const std::string& contentDir) {
    ComponentRegistry registry;
    registerGameComponents(registry);
    LevelReadResult r = readLevelText(text, fileName, contentDir, registry);
    if (!r) return r;
    if (engine::Result<void> rules = checkLevelRules(r.value()); !rules) {
        // Its trees may still name one another; they go with it.
        releaseLevel(r.value());
        return rules.failure();
    }
    return r;
}

void LevelReloader::start() {
    // A restart builds a new banner, but the fault text lives outside the scene, so a file that is
    // still broken is reported again.
    if (banner) banner->setActive(fault && !fault->empty());
    if (bannerText && fault) bannerText->text = *fault;
}

void LevelReloader::update() {
    if (!watch) return;
    if (auto change = watch->takeChange()) apply(*change);
}

void LevelReloader::apply(const LevelFileWatch::Change& change) {
    const std::string name = fs::path(watch->file()).filename().string();
    // The new level is read in full before anything is replaced, so a fault leaves the catalogue
    // and the level manager as they were.
    LevelReadResult read = change.text ? readWatchedLevel(*change.text, name, watch->contentDir())
                                       : LevelReadResult{engine::Failure{change.readError}};
    if (!read) {
        engine::logError("level file broken, the last good version stays: " + read.error());
        if (fault) *fault = read.error();
        if (bannerText) bannerText->text = read.error();
        if (banner) banner->setActive(true);
        return;
    }
    // Called before the level is loaded, so that pictures held from the old files can be dropped
    // before the new level needs them.
    if (onReloaded) onReloaded();
    if (catalogue) *catalogue = {read.value()};
    if (fault) fault->clear();
    if (banner) banner->setActive(false);
    LevelManager* levels = LevelManager::instance;
    if (levels) {
        levels->level = {read->entry};
        // Still on the loading screen: it loads the new level itself when its bar is full.
        if (levels->gameObject()->childCount() > 0) {
            // A reload in the middle of a win starts the level afresh: the win's pending steps are dropped.
            if (levels->uiManager) {
                levels->uiManager->stopAllRoutines();
                levels->uiManager->HideWinUI();
            }
            levels->LoadLevel(DataManager::currentLevel());
        }
    }
    engine::logInfo("level reloaded: " + name);
}

void addLevelReloader(engine::World& world, LevelFileWatch& watch, std::vector<LoadedLevel>& catalogue,
                      std::string& fault, std::function<void()> onReloaded) {
    // Over everything, the loading panel included, so a fault is seen whatever the game shows.
    engine::GameObject* canvas = world.find("Canvas");
    engine::GameObject* banner = scene::uiObject(world, canvas, "LevelFault", {0, 330, 0});
    // Orders 150 and 151 lie above the loading panel, which uses 100 and 101.
    scene::addImage(banner, "", {1000, 300}, {0.55f, 0.08f, 0.12f, 0.92f}, 150)->cornerRadius = 28;
    engine::ui::Text* text = scene::addText(scene::uiObject(world, banner, "Text", {0, 0, 0}), fault, 36, {940, 260},
                                            scene::palette::white, 151);
    text->wrap = true;
    banner->setActive(!fault.empty());
    auto* reloader = world.createObject("LevelReloader")->addComponent<LevelReloader>();
    reloader->watch = &watch;
    reloader->catalogue = &catalogue;
    reloader->banner = banner;
    reloader->bannerText = text;
    reloader->fault = &fault;
    reloader->onReloaded = std::move(onReloaded);
}

std::string contentDirOfLevelFile(const std::string& levelFile) {
    // Made absolute first, so a bare "x.json" opened from inside data/levels still leads to data.
    return fs::absolute(fs::path(levelFile)).lexically_normal().parent_path().parent_path().string();
}

// Goes through the same reading and rule checks as a later reload, so a fault reads the same at
// start as during play.
engine::Result<LoadedLevel> loadWatchedLevel(const std::string& levelFile) {
    LevelFileWatch::Change first = readChange(levelFile);
    const std::string name = fs::path(levelFile).filename().string();
    if (!first.text) return engine::Failure{first.readError};
    return readWatchedLevel(*first.text, name, contentDirOfLevelFile(levelFile));
}
