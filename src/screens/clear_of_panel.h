#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

// While the panel is open, its object stands higher, at raisedY, so that it is drawn beside
// the panel rather than over it; back at its own place once the panel closes.
class ClearOfPanel : public engine::ComponentOf<ClearOfPanel> {
public:
    engine::Ref<engine::GameObject> panel;
    float raisedY = 0;

    void awake() override { restY_ = gameObject()->localPosition().y; }
    void lateUpdate() override;
    void remapReferences(const engine::CloneMap& map) override { map.remap(panel); }

private:
    float restY_ = 0;
};
