/*
 * Lists the picture files that levels need, so that they can be decoded ahead. levelPictureFiles
 * walks a level's tree and then its templates, parents before children, and leaves out repeats.
 * picturesInPlayOrder joins the lists stored in the catalogue entries and keeps a file that
 * several levels share.
 */
#include "game/level_pictures.h"

#include <algorithm>
#include <filesystem>

#include "engine/render/sprite.h"

namespace {

void collect(const engine::GameObject& root, const std::string& contentDir, std::vector<std::string>& files) {
    std::vector<const engine::GameObject*> todo{&root};
    while (!todo.empty()) {
        const engine::GameObject* node = todo.back();
        todo.pop_back();
        if (const auto* sprite = node->getComponent<engine::Sprite>(); sprite && !sprite->picture.empty()) {
            std::string file = (std::filesystem::path(contentDir) / sprite->picture).string();
            // The search covers files from trees collected earlier too, so a picture used by both
            // the level and a template is listed once, at its first place.
            if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(std::move(file));
        }
        // Reversed onto the stack, so that the first child comes out first.
        for (auto it = node->children().rbegin(); it != node->children().rend(); ++it) todo.push_back(it->get());
    }
}

}  // namespace

std::vector<std::string> levelPictureFiles(const LoadedLevel& level, const std::string& contentDir) {
    std::vector<std::string> files;
    if (level.entry.levelPrefab) collect(*level.entry.levelPrefab, contentDir, files);
    for (const auto& [name, tree] : level.templates)
        if (tree) collect(*tree, contentDir, files);
    return files;
}

std::vector<std::string> picturesInPlayOrder(const std::vector<Level>& catalogue, int fromLevel) {
    std::vector<std::string> files;
    const size_t first = LevelManager::catalogueIndex(fromLevel, catalogue.size());
    for (size_t i = 0; i < catalogue.size(); ++i) {
        // With 4 levels and fromLevel 3, first is 2 and the entries come as 2, 3, 0, 1. An empty
        // catalogue never enters the loop, so the divisor is not zero.
        const Level& entry = catalogue[(first + i) % catalogue.size()];
        files.insert(files.end(), entry.pictures.begin(), entry.pictures.end());
    }
    return files;
}
