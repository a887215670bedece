#include "devtools/fps_count.h"

#include <cmath>
#include <string>

#include "engine/core/clock.h"

void FPScount::update() {
    deltaTime += (clock().deltaTime() - deltaTime) * 0.1f;
    if (!fpsText || !(deltaTime > 0)) return;
    fpsText->text = std::to_string(static_cast<long long>(std::ceil(1.0f / deltaTime)));
}
