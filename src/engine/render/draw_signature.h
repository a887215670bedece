#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>

#include "engine/core/math.h"

namespace engine {

// A running hash of what a drawable looks like; an unchanged screen is not drawn
// again, so an idle game costs next to nothing.
class DrawSignature {
public:
    std::size_t value() const { return value_; }

    template <class T>
    DrawSignature& add(const T& v) {
        if constexpr (std::is_same_v<T, float>) {
            mix(std::hash<float>{}(v));
        } else if constexpr (std::is_same_v<T, Color>) {
            add(v.r).add(v.g).add(v.b).add(v.a);
        } else if constexpr (std::is_same_v<T, Vec2>) {
            add(v.x).add(v.y);
        } else if constexpr (std::is_same_v<T, std::string>) {
            mix(std::hash<std::string>{}(v));
        } else if constexpr (IsSharedPtr<T>::value) {
            add(v.get());
        } else if constexpr (std::is_pointer_v<T>) {
            mix(reinterpret_cast<std::size_t>(v));
        } else if constexpr (std::is_enum_v<T>) {
            mix(static_cast<std::size_t>(v));
        } else {
            static_assert(std::is_integral_v<T>, "no way to sign this type");
            mix(static_cast<std::size_t>(v));
        }
        return *this;
    }

    // Every field of a tuple of references, as a look's fields() gives them.
    template <class... T>
    DrawSignature& addAll(const std::tuple<T...>& fields) {
        std::apply([this](const auto&... f) { (this->add(f), ...); }, fields);
        return *this;
    }

private:
    template <class T>
    struct IsSharedPtr : std::false_type {};
    template <class T>
    struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

    void mix(std::size_t v) {
        // Boost's hash_combine with the 64-bit golden ratio.
        value_ ^= v + 0x9e3779b97f4a7c15ULL + (value_ << 6) + (value_ >> 2);
    }
    std::size_t value_ = 0;
};

}  // namespace engine
