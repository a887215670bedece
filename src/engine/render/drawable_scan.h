#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/drawer.h"

namespace engine {

// One thing drawn this frame, with the signature of how it looks.
struct Drawable {
    const Drawer* drawer = nullptr;
    Component* component = nullptr;
    Pose pose;
    DrawGroup group = DrawGroup::World;
    int order = 0;
    std::size_t placement = 0;  // where it lies: its pose and its box (its cover follows from them)
    std::size_t look = 0;       // everything else that shows, its place among the others included
    std::uint64_t content = 0;  // the drawer's content version
    SDL_Rect cover{};           // the screen area it may cover, shadows and turns included
    bool fillsWindow = false;   // grown over the whole window, bars included (its pose says how far)
};

// Everything the world shows, in drawing order: pictures of the world, then the UI,
// each by order, then by tree position. Needs no window.
std::vector<Drawable> scanDrawables(const World& world, const SceneView& view);
// The same for one tree, which need not be in a world (then its enabled components draw).
std::vector<Drawable> scanDrawables(GameObject& root, const SceneView& view);

}  // namespace engine
