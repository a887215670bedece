#include "platform/simulated_video_screen.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/building.h"

namespace ui = engine::ui;
using engine::GameObject;

namespace {
// Above every screen of the game, the loading panel and notices too.
constexpr int kVideoOrder = 200;

// A rectangle, rounded or a picture, that lets the finger through.
ui::Image* rect(GameObject* o, engine::Vec2 size, engine::Color color, int order, float radius = 0,
                const std::string& picture = "") {
    ui::Image* img = ui::addImage(o, picture, size, color, order);
    img->cornerRadius = radius;
    return img;
}

// White text, as on a video.
ui::Text* label(GameObject* o, const std::string& text, float fontSize, engine::Vec2 size, int order) {
    return ui::addText(o, text, fontSize, size, engine::Color{1, 1, 1, 1}, order);
}
}  // namespace

// The flag is set before the callback and the destroy, so a second Close from inside onClosed, or
// the onDestroy that follows, does not report the end again.
void SimulatedVideoScreen::Close() {
    if (closed_) return;
    closed_ = true;
    if (onClosed) onClosed();
    if (world()) world()->destroy(gameObject());
}

void SimulatedVideoScreen::Click() {
    if (!closed_ && onClicked) onClicked();
}

void SimulatedVideoScreen::onDestroy() {
    // Gone without a close (a scene reload): the showing ends all the same.
    if (!closed_) {
        closed_ = true;
        if (onClosed) onClosed();
    }
}

void SimulatedVideoScreen::update() {
    if (closed_) return;
    // Tested before the clock moves, so even a video of zero length closes without a reward.
    if (closesAtOnce) {
        Close();
        return;
    }
    elapsed_ += clock().deltaTime();
    // finished() stays true on later frames, so earned_ keeps the reward to one report. It comes
    // before the close at the bottom, which puts onRewardEarned ahead of onClosed.
    if (finished() && !earned_) {
        earned_ = true;
        if (onRewardEarned) onRewardEarned();
    }
    if (reel) {
        // A ball rolling to and fro across the screen, bouncing as it goes.
        const float t = elapsed_;
        // x swings between -320 and 320. The absolute cosine keeps y between -60 and 80 and gives
        // the sharp turn of a bounce at the bottom.
        reel->setLocalPosition({320 * std::sin(t * 1.7f), -60 + 140 * std::abs(std::cos(t * 3.1f)), 0});
        reel->setLocalEulerAngles({0, 0, -t * 200});
    }
    showCountdown();
    if (earned_ && closesItselfAtEnd) Close();
}

void SimulatedVideoScreen::showCountdown() {
    if (!countdown) return;
    // Rounded up, so with a length of 5 and 4.2 seconds played it still says 1; 0 appears only
    // when the reward is due. shownSeconds_ starts at -1, which makes the first pass write the
    // text.
    const int left = finished() ? 0 : static_cast<int>(std::ceil(length - elapsed_));
    if (left == shownSeconds_) return;
    shownSeconds_ = left;
    countdown->text = left > 0 ? "Reward in " + std::to_string(left) + " s" : "Reward earned - close the video";
}

SimulatedVideoScreen* buildSimulatedVideoScreen(engine::World& world, float length) {
    GameObject* root = ui::uiObject(world, nullptr, "RewardedVideo", {0, 0, 0});
    // Takes the whole screen and every press on it.
    engine::ui::Image* cover = rect(root, {1080, 1920}, {0.05f, 0.04f, 0.1f, 1}, kVideoOrder);
    cover->raycastTarget = true;
    cover->fillsWindow = true;
    GameObject* stage = ui::uiObject(world, root, "Stage", {0, 80, 0});
    // The layers rise from the cover: stage +1, scenery and texts +2, ball +3, buttons +4 and what
    // is drawn on them +5.
    rect(stage, {1000, 1000}, {0.36f, 0.72f, 0.98f, 1}, kVideoOrder + 1, 40);
    rect(ui::uiObject(world, stage, "Ground", {0, -380, 0}), {1000, 240}, {0.36f, 0.8f, 0.45f, 1}, kVideoOrder + 2, 40);
    rect(ui::uiObject(world, stage, "Sun", {330, 330, 0}), {170, 170}, {1, 0.82f, 0.3f, 1}, kVideoOrder + 2, 85);
    GameObject* ball = ui::uiObject(world, stage, "Ball", {0, 0, 0});
    rect(ball, {200, 200}, {1, 1, 1, 1}, kVideoOrder + 3, 0, "art/ui/star.svg");
    label(ui::uiObject(world, root, "Sponsor", {0, 700, 0}), "Sample video ad", 56, {800, 90}, kVideoOrder + 2);
    auto* countdown = label(ui::uiObject(world, root, "Countdown", {0, -600, 0}), "", 52, {900, 90}, kVideoOrder + 2);

    GameObject* close = ui::uiObject(world, root, "CloseVideoButton", {440, 860, 0});
    rect(close, {110, 110}, {0.97f, 0.45f, 0.42f, 1}, kVideoOrder + 4, 0, "art/ui/disc.svg")->raycastTarget = true;
    rect(ui::uiObject(world, close, "Icon", {0, 3, 0}), {60, 60}, {1, 1, 1, 1}, kVideoOrder + 5, 0, "art/ui/close.svg");
    auto* button = close->addComponent<ui::Button>();
    button->size = {110, 110};
    button->order = kVideoOrder + 4;
    button->raycastTarget = false;

    GameObject* learnMore = ui::uiObject(world, root, "LearnMoreButton", {0, -760, 0});
    rect(learnMore, {420, 110}, {1, 0.82f, 0.3f, 1}, kVideoOrder + 4, 55)->raycastTarget = true;
    label(ui::uiObject(world, learnMore, "Caption", {0, 2, 0}), "Learn more", 46, {380, 80}, kVideoOrder + 5);
    auto* learnButton = learnMore->addComponent<ui::Button>();
    learnButton->size = {420, 110};
    learnButton->order = kVideoOrder + 4;
    learnButton->raycastTarget = false;

    auto* screen = root->addComponent<SimulatedVideoScreen>();
    screen->learnMoreButton = learnMore;
    screen->length = length;
    screen->countdown = countdown;
    screen->closeButton = close;
    screen->reel = ball;
    // The listeners hold a Ref and test it, so a press does not go through a pointer to a screen
    // that is gone.
    engine::Ref<SimulatedVideoScreen> self(screen);
    button->addListener([self] {
        if (self) self->Close();
    });
    learnButton->addListener([self] {
        if (self) self->Click();
    });
    return screen;
}
