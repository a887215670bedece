#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/level_catalogue.h"

// Watches one level file and the pictures it names on a thread of its own, so that no frame
// waits for the disk. Each change hands over the file's text as it was read after the change.
class LevelFileWatch {
public:
    LevelFileWatch(std::string levelFile, std::string contentDir,
                   std::chrono::milliseconds interval = std::chrono::milliseconds(200));
    ~LevelFileWatch();
    LevelFileWatch(const LevelFileWatch&) = delete;
    LevelFileWatch& operator=(const LevelFileWatch&) = delete;

    // The text read after the latest change not yet taken (an unreadable file gives no text
    // and a reason); nothing when nothing changed.
    struct Change {
        std::optional<std::string> text;
        std::string readError;
    };
    std::optional<Change> takeChange();

    const std::string& file() const { return file_; }
    const std::string& contentDir() const { return contentDir_; }

    // What tells a changed file from an unchanged one without reading it.
    struct Stamp {
        bool exists = false;
        std::filesystem::file_time_type written{};
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };

private:
    void run(std::vector<std::filesystem::path> watched, std::vector<Stamp> stamps);

    std::string file_;
    std::string contentDir_;
    std::chrono::milliseconds interval_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::optional<Change> pending_;
    std::thread thread_;
};

// Picture paths (under the content folder) that a level text names.
std::vector<std::string> picturesNamedIn(const std::string& levelText);

// Reads a level text the way the catalogue does at start: the level, or the fault that would skip it.
LevelReadResult readWatchedLevel(const std::string& text, const std::string& fileName, const std::string& contentDir);

// In the scene of rubout --level: takes the watch's changes at the start of a frame, puts the new
// level in place (the level number stays) and shows a broken file's fault on screen and in the log,
// leaving the last good level playable.
class LevelReloader : public engine::ComponentOf<LevelReloader> {
public:
    LevelFileWatch* watch = nullptr;
    std::vector<LoadedLevel>* catalogue = nullptr;  // the scene builder's, so a restart plays the new level too
    engine::GameObject* banner = nullptr;           // shown while the file is broken
    engine::ui::Text* bannerText = nullptr;
    std::string* fault = nullptr;      // the fault shown now, "" while the file is sound; kept across restarts
    std::function<void()> onReloaded;  // e.g. the window forgets the pictures it holds

    void start() override;
    void update() override;

private:
    void apply(const LevelFileWatch::Change& change);
};

// Adds the reloader and its fault banner to a built game scene.
void addLevelReloader(engine::World& world, LevelFileWatch& watch, std::vector<LoadedLevel>& catalogue,
                      std::string& fault, std::function<void()> onReloaded = {});

// The content folder of a level file: the one above its folder (data/ for data/levels/x.json).
std::string contentDirOfLevelFile(const std::string& levelFile);
// The level of rubout --level, or what is wrong with its file.
engine::Result<LoadedLevel> loadWatchedLevel(const std::string& levelFile);
