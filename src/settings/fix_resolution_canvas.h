#pragma once

#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/canvas_scaler.h"
#include "settings/screen_template.h"

// Picks, among its screen templates, the one whose shape is nearest to the screen's
// and gives the canvas scaler its match; measures again every frame and re-applies
// when the size changes (a rotation, a window resize).
class FixResolutionCanvas : public engine::ComponentOf<FixResolutionCanvas> {
public:
    bool isDebug = true;
    std::vector<ScreenTemplate> screenTemplates;  // sorted by aspect at creation
    engine::Ref<engine::ui::CanvasScaler> canvasScaler;
    engine::Vec2 currentScreenSize{0, 0};

    FixResolutionCanvas() = default;
    // The templates are scene data: they must be there before the creation step reads them.
    explicit FixResolutionCanvas(std::vector<ScreenTemplate> templates) : screenTemplates(std::move(templates)) {}

    // The template for the current screen size; -1 when none fits (no templates,
    // a screen wider than all of them, or no size at all).
    int FindTemplateIndex() const;

    void awake() override;
    void update() override;
    void remapReferences(const engine::CloneMap& map) override;

private:
    engine::Vec2 measureScreen() const;
    void sortTemplates();
    void apply();
    void applyTemplate(const ScreenTemplate& t, bool setMatch);
};
