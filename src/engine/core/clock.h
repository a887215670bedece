#pragma once

#include <cstdint>

namespace engine {

// Game time, sampled once per frame. In fixed-step mode every frame lasts
// exactly the step; otherwise the frontend feeds the measured frame time.
class Clock {
public:
    void setFixedStep(double seconds) { fixedStep_ = seconds; }
    double fixedStep() const { return fixedStep_; }
    bool isFixedStep() const { return fixedStep_ > 0; }

    // Starts a new frame lasting dt seconds (ignored in fixed-step mode).
    void beginFrame(double measuredDt) {
        deltaTime_ = isFixedStep() ? fixedStep_ : measuredDt;
        time_ += deltaTime_;
        sceneTime_ += deltaTime_;
        ++frameCount_;
    }
    void restartSceneClock() { sceneTime_ = 0; }

    float deltaTime() const { return static_cast<float>(deltaTime_); }
    double time() const { return time_; }            // seconds since the engine started
    double sceneTime() const { return sceneTime_; }  // seconds since the scene finished loading
    uint64_t frameCount() const { return frameCount_; }

private:
    double fixedStep_ = 0;
    double deltaTime_ = 0;
    double time_ = 0;
    double sceneTime_ = 0;
    uint64_t frameCount_ = 0;
};

}  // namespace engine
