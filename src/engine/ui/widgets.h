#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/erase/pixel_image.h"
#include "engine/ui/layers.h"

namespace engine::ui {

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
    // A picture made at run time (one downloaded, say); drawn instead of sprite when set.
    std::shared_ptr<const PixelImage> pixels;
    Color color{1, 1, 1, 1};
    float cornerRadius = 0;    // of a plain rectangle, world units
    bool fillsWindow = false;  // grown, its shape kept, over the bars around the play area too
};

class Text : public ComponentOf<Text, Widget> {
public:
    enum class Align { Left, Center, Right };
    Text() { raycastTarget = false; }
    std::string text;  // UTF-8, drawn as it stands (right-to-left texts come prepared)
    float fontSize = 48;
    Color color{1, 1, 1, 1};
    Align align = Align::Center;
    bool wrap = false;  // break into lines at the widget's width instead of shrinking to fit
};

// A progress bar; its value stays inside [minValue, maxValue] whichever way
// the bounds are set, also when they change after the value.
class Slider : public ComponentOf<Slider, Widget> {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Color background{0.15f, 0.15f, 0.2f, 1};
    Color fill{0.3f, 0.8f, 0.45f, 1};

    float value() const;
    void setValue(float v) { value_ = v; }
    float normalizedValue() const;

private:
    float value_ = 0;
};

// A widget that takes presses; one that is not interactable still covers
// what lies under it but does nothing.
class Selectable : public Widget {
public:
    bool interactable = true;
    bool isInteractable() const { return interactable && isActiveAndEnabled(); }
    // A press and release on it.
    virtual void onPointerClick() {}
};

// A pressable widget. Its click actions run in the order they were added.
class Button : public ComponentOf<Button, Selectable> {
public:
    int addListener(std::function<void()> action);
    void removeListener(int id);
    void removeAllListeners() { actions_.clear(); }
    size_t listenerCount() const { return actions_.size(); }
    void click();
    void onPointerClick() override { click(); }
    // Runs first on every click (the click sound); the listener calls leave it alone.
    std::function<void()> clickFeedback;

private:
    std::vector<std::pair<int, std::function<void()>>> actions_;
    int nextId_ = 1;
};

// An on/off switch; its listeners hear every change of the state.
class Toggle : public ComponentOf<Toggle, Selectable> {
public:
    Ref<GameObject> checkmark;  // shown while on

    bool isOn() const { return on_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    int addListener(std::function<void(bool)> action);
    void removeListener(int id);
    void onPointerClick() override;
    void remapReferences(const CloneMap& map) override { map.remap(checkmark); }

private:
    void showCheckmark() const;
    bool on_ = false;
    std::vector<std::pair<int, std::function<void(bool)>>> actions_;
    int nextId_ = 1;
};

}  // namespace engine::ui
