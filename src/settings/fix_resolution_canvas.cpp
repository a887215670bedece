/*
 * Sets the canvas scaler's match from the template whose aspect is nearest to the screen's. At
 * creation the templates are sorted once and applied; after that, update applies again only when
 * the measured size differs. The search relies on ascending aspects, so templates added or changed
 * later must be put in order by whoever does it.
 */
#include "settings/fix_resolution_canvas.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"

engine::Vec2 FixResolutionCanvas::measureScreen() const {
    const engine::Camera* camera = engine::serviceFor<engine::Camera>(*this);
    if (!camera) return {0, 0};
    return {static_cast<float>(camera->screenWidth()), static_cast<float>(camera->screenHeight())};
}

void FixResolutionCanvas::awake() {
    // The scaler must already be on the object; fitCanvasToScreen adds it first for this reason.
    canvasScaler = gameObject()->getComponent<engine::ui::CanvasScaler>();
    currentScreenSize = measureScreen();
    sortTemplates();
    apply();
}

void FixResolutionCanvas::update() {
    if (screenTemplates.empty()) return;
    const engine::Vec2 size = measureScreen();
    if (size.x == currentScreenSize.x && size.y == currentScreenSize.y) return;
    currentScreenSize = size;
    apply();
}

// Adjacent swaps only when the first is strictly wider, so templates of equal aspect keep their order.
void FixResolutionCanvas::sortTemplates() {
    const size_t n = screenTemplates.size();
    for (size_t pass = 1; pass < n; ++pass)
        for (size_t k = 0; k + 1 < n; ++k)
            if (screenTemplates[k].ScreenAspect() > screenTemplates[k + 1].ScreenAspect())
                std::swap(screenTemplates[k], screenTemplates[k + 1]);
}

int FixResolutionCanvas::FindTemplateIndex() const {
    // A size of 0 by 0 gives NaN here. Both comparisons below then fail for every template, and
    // the result is -1.
    const float a = currentScreenSize.x / currentScreenSize.y;
    for (size_t k = 0; k < screenTemplates.size(); ++k) {
        const float t = screenTemplates[k].ScreenAspect();
        if (a == t) return static_cast<int>(k);
        // The first wider template ends the search, and the nearer of it and its predecessor wins.
        // With aspects 0.46, 0.56 and 0.75, a screen of 0.5 stops at index 1 and takes index 0,
        // being 0.04 from one and 0.06 from the other.
        if (a < t) {
            if (k == 0) return 0;
            const float below = screenTemplates[k - 1].ScreenAspect();
            // A tie goes to the wider template.
            return a - below < t - a ? static_cast<int>(k) - 1 : static_cast<int>(k);
        }
    }
    return -1;
}

void FixResolutionCanvas::apply() {
    const int i = FindTemplateIndex();
    if (i >= 0) return applyTemplate(screenTemplates[static_cast<size_t>(i)], true);
    // Nothing fits: name the screen itself and keep the match the scaler has.
    const engine::Vec2 screen = measureScreen();
    applyTemplate(ScreenTemplate(screen.x, screen.y, canvasScaler ? canvasScaler->matchWidthOrHeight() : 0), false);
}

void FixResolutionCanvas::applyTemplate(const ScreenTemplate& t, bool setMatch) {
    if (setMatch && canvasScaler) canvasScaler->setMatchWidthOrHeight(t.canvasScalerMatch);
    if (isDebug) engine::logInfo("ResolutionFactor selected: " + t.Name());
}

void FixResolutionCanvas::remapReferences(const engine::CloneMap& map) { map.remap(canvasScaler); }
