#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/result.h"

// What a component parser may ask while a level file is read.
// How far a read goes with an erasable part's picture: its header only, or a
// small trial drawing too, which shows whether the picture has any visible
// pixels to erase. The drawing costs most of a level's read.
enum class PictureCheck { HeaderOnly, Drawn };

// What the reads of one catalogue learn of its data folder, so that a picture
// (or a folder on the way to one) that many trees name is looked at once.
struct PictureVerdicts {
    std::filesystem::path root;                    // the data folder as the system resolves it
    std::string rootText;                          // the same as text
    std::unordered_set<std::string> plainFolders;  // folders under it that are no links (as text: quicker to compare)
    std::map<std::string, engine::Result<void>> byPath;  // picture path -> verdict
};

// How a level file is read.
struct LevelReading {
    PictureCheck pictureCheck = PictureCheck::Drawn;
    PictureVerdicts* pictureVerdicts = nullptr;  // shared across files when set
};

class LevelParseContext {
public:
    LevelParseContext(std::string file, std::string dataDir, LevelReading reading = {})
        : file_(std::move(file)), dataDir_(std::move(dataDir)), reading_(reading) {}

    const std::string& file() const { return file_; }
    const std::string& dataDir() const { return dataDir_; }
    PictureCheck pictureCheck() const { return reading_.pictureCheck; }

    // Objects of the tree being read (the level or one of its templates), by name.
    engine::GameObject* object(const std::string& name) const;
    // A named template of the same file (win objects, next phases, ticks...).
    std::shared_ptr<engine::GameObject> templateNamed(const std::string& name) const;
    // A picture path under the data folder that exists and is SVG or PNG; else why not.
    engine::Result<void> pictureUsable(const std::string& path) const;

    // Records a fault; the file is then skipped. The first fault is the one reported.
    void fail(const std::string& field, const std::string& what);
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    // Field helpers: each reports a missing or mistyped field through fail().
    engine::GameObject* objectField(const nlohmann::json& spec, const std::string& field, bool required = true);
    std::vector<engine::GameObject*> objectListField(const nlohmann::json& spec, const std::string& field);
    std::shared_ptr<engine::GameObject> templateField(const nlohmann::json& spec, const std::string& field,
                                                      bool required = false);
    std::string textField(const nlohmann::json& spec, const std::string& field, const std::string& fallback);
    double numberField(const nlohmann::json& spec, const std::string& field, double fallback);
    // A whole number within [lo, hi].
    int wholeNumberField(const nlohmann::json& spec, const std::string& field, int fallback, int lo, int hi);
    bool boolField(const nlohmann::json& spec, const std::string& field, bool fallback);

    // Set by the loader.
    std::map<std::string, engine::GameObject*>* currentTree = nullptr;
    std::map<std::string, std::shared_ptr<engine::GameObject>>* templates = nullptr;
    std::string where;  // path of the node being read, for messages

private:
    std::string file_;
    std::string dataDir_;
    engine::Result<void> checkPicture(const std::string& path, PictureVerdicts& known) const;

    LevelReading reading_;
    std::string error_;
    mutable PictureVerdicts ownVerdicts_;  // when the reading shares none
};

// Component types that level files may name, by their "type" text.
class ComponentRegistry {
public:
    // Adds the parsed component to the object itself, so that it may also add children or siblings.
    using Parser = std::function<void(const nlohmann::json& spec, engine::GameObject& owner, LevelParseContext& ctx)>;
    void add(const std::string& type, Parser parser) { parsers_[type] = std::move(parser); }
    const Parser* find(const std::string& type) const {
        auto it = parsers_.find(type);
        return it == parsers_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, Parser> parsers_;
};
