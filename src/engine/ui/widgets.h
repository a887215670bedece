#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine::ui {

// The engine's layer number of the layer named "UI".
constexpr int kUiLayer = 5;

// A rectangle of the UI centred on its object, in world units.
class Widget : public Component {
public:
    Vec2 size{100, 100};
    bool raycastTarget = true;
    int order = 0;  // drawn above lower orders among UI widgets

    bool contains(Vec3 worldPoint) const;
};

class Image : public ComponentOf<Image, Widget> {
public:
    std::string sprite;  // picture path under the data folder; empty: a plain rectangle
    Color color{1, 1, 1, 1};
    float cornerRadius = 0;
};

class Text : public ComponentOf<Text, Widget> {
public:
    enum class Align { Left, Center, Right };
    Text() { raycastTarget = false; }
    std::string text;
    float fontSize = 48;
    Color color{1, 1, 1, 1};
    Align align = Align::Center;
};

// A progress bar; its value is clamped into [minValue, maxValue].
class Slider : public ComponentOf<Slider, Widget> {
public:
    float minValue = 0;
    float maxValue = 1;
    Color background{0.15f, 0.15f, 0.2f, 1};
    Color fill{0.3f, 0.8f, 0.45f, 1};

    float value() const { return value_; }
    void setValue(float v) { value_ = std::clamp(v, minValue, maxValue); }
    float normalizedValue() const { return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0; }

private:
    float value_ = 0;
};

// A pressable widget. Its click actions run in the order they were added.
class Button : public ComponentOf<Button, Widget> {
public:
    bool interactable = true;

    int addListener(std::function<void()> action);
    void removeListener(int id);
    void removeAllListeners() { actions_.clear(); }
    size_t listenerCount() const { return actions_.size(); }
    void click();

private:
    std::vector<std::pair<int, std::function<void()>>> actions_;
    int nextId_ = 1;
};

}  // namespace engine::ui
