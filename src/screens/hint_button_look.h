#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/widgets.h"

// Dims the hint button's pictures while the level in play has no hint to give.
class HintButtonLook : public engine::ComponentOf<HintButtonLook> {
public:
    std::vector<engine::Ref<engine::ui::Image>> images;
    float dimmedAlpha = 0.38f;

    bool dimmed() const { return dimmed_; }

    void lateUpdate() override;
    void remapReferences(const engine::CloneMap& map) override;

private:
    bool dimmed_ = false;
};
