#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/widgets.h"

// The simulated network's video: covers the screen, plays for its length with
// a countdown, and reports what the viewer did. Closing it, or losing it to a
// scene reload, ends the showing.
class SimulatedVideoScreen : public engine::ComponentOf<SimulatedVideoScreen> {
public:
    float length = 5;
    bool closesItselfAtEnd = false;  // no viewer: closed as soon as it has played
    bool closesAtOnce = false;       // no viewer who watches: closed before anything was earned
    std::function<void()> onRewardEarned;
    std::function<void()> onClosed;
    std::function<void()> onClicked;  // the viewer pressed the advert's own button

    engine::Ref<engine::GameObject> learnMoreButton;

    engine::Ref<engine::ui::Text> countdown;
    engine::Ref<engine::GameObject> closeButton;
    engine::Ref<engine::GameObject> reel;  // the moving picture

    float elapsed() const { return elapsed_; }
    bool finished() const { return elapsed_ >= length; }
    // The close button.
    void Close();
    // The advert's button: the advertiser is told; the video plays on.
    void Click();

    void update() override;
    void onDestroy() override;

private:
    void showCountdown();
    float elapsed_ = 0;
    bool earned_ = false;
    bool closed_ = false;
    int shownSeconds_ = -1;
};

// Builds the video's screen as a root object of the scene.
SimulatedVideoScreen* buildSimulatedVideoScreen(engine::World& world, float length);
