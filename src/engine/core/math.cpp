/*
 * Converts between Euler degrees and quaternions and rotates vectors. fromEuler and toEuler rely
 * on the same Y * X * Z product, so a change of order in one needs the same change in the other.
 */
#include "engine/core/math.h"

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

float normaliseDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // Rounding noise such as -0.0001 has just become 359.9999; this turns it back into 0.
    if (d >= 359.9995f) d = 0;
    return d;
}
}  // namespace

Quat Quat::axisAngle(Vec3 axis, float degrees) {
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {std::cos(half), axis.x * s, axis.y * s, axis.z * s};
}

Quat Quat::fromEuler(Vec3 d) {
    return axisAngle({0, 1, 0}, d.y) * axisAngle({1, 0, 0}, d.x) * axisAngle({0, 0, 1}, d.z);
}

Vec3 Quat::toEuler() const {
    // Inverse of Y * X * Z.
    float sinX = 2.0f * (w * x - y * z);
    // Rounding can push the sine just past 1, where asin would return NaN.
    sinX = std::fmax(-1.0f, std::fmin(1.0f, sinX));
    float ex = std::asin(sinX);
    float ey, ez;
    if (std::fabs(sinX) < 0.99999f) {
        ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    } else {
        // With X at 90 or -90 degrees, Y and Z turn about the same axis, so Y takes the whole
        // turn: (90, 30, 10) comes back as about (90, 20, 0).
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        ez = 0;
    }
    return {normaliseDegrees(ex * kRadToDeg), normaliseDegrees(ey * kRadToDeg), normaliseDegrees(ez * kRadToDeg)};
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
}

Vec3 Quat::rotate(Vec3 v) const {
    Quat p{0, v.x, v.y, v.z};
    Quat r = (*this) * p * inverse();
    return {r.x, r.y, r.z};
}

}  // namespace engine
