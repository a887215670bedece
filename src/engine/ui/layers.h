#pragma once

#include <string_view>

namespace engine::ui {

// The engine's layer number of the layer named "UI".
constexpr int kUiLayer = 5;

// The layer numbers of the engine's named layers; -1 for a name it does not have.
constexpr int layerNamed(std::string_view name) {
    if (name == "Default") return 0;
    if (name == "TransparentFX") return 1;
    if (name == "Ignore Raycast") return 2;
    if (name == "Water") return 4;
    if (name == "UI") return kUiLayer;
    return -1;
}

}  // namespace engine::ui
