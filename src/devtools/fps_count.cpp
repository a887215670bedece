#include "devtools/fps_count.h"

#include <cmath>
#include <string>

#include "engine/core/clock.h"

namespace {
constexpr float kRoundingSliver = 0.001f;
}  // namespace

void FPScount::update() {
    deltaTime += (clock().deltaTime() - deltaTime) * 0.1f;
    if (!fpsText || !(deltaTime > 0)) return;
    // Rounded up, less a sliver: at a steady 60 the average settles a rounding error
    // under a 60th of a second, which would otherwise read 61 for ever.
    fpsText->text = std::to_string(static_cast<long long>(std::ceil(1.0f / deltaTime - kRoundingSliver)));
}
