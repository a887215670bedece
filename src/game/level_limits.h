#pragma once

#include <cstddef>

// What a level file may ask for. Anything beyond is a fault of the file, refused when it
// is read, so that no level reaches the game that cannot be drawn, erased or solved.
namespace level_limits {

inline constexpr std::size_t kMaxFileBytes = 1u << 20;
// Brackets inside brackets, anywhere in the file (the parser and the tree walk recurse);
// room for the deepest object tree, whose every level takes two.
inline constexpr int kMaxJsonNesting = 128;
// Objects inside objects: the root is depth 1.
inline constexpr int kMaxNodeDepth = 32;

// World units; the screen is 1080 x 1920 around the origin.
inline constexpr double kMaxCoordinate = 20000;
inline constexpr double kMaxRotationDegrees = 360;
// A scale's size, either sign (a negative one mirrors).
inline constexpr double kMinScale = 0.01;
inline constexpr double kMaxScale = 100;
inline constexpr double kMaxSpriteSide = 8192;
inline constexpr int kMaxOrder = 10000;
inline constexpr int kMaxLayer = 31;

}  // namespace level_limits
