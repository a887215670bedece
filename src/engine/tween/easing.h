#pragma once

namespace engine::tween {

enum class Ease {
    Linear,
    OutQuad,
    InOutCubic,
};

// What a tween uses when it is not told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased value of the elapsed fraction t; t is clamped to 0..1 first.
float ease(Ease curve, float t);

}  // namespace engine::tween
