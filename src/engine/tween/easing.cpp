/*
 * Turns an elapsed fraction into an eased one; the curves run from 0 to 1.
 */
#include "engine/tween/easing.h"

#include <algorithm>

namespace engine::tween {

float ease(Ease curve, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (curve) {
        case Ease::Linear: return t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            // At t = 0.75, u is 0.5 and the result 0.9375.
            const float u = 2 - 2 * t;
            return 1 - u * u * u / 2;
        }
    }
    return t;
}

}  // namespace engine::tween
