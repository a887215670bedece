#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/adapters/ad_mediation_sdk.h"

namespace engine {
class Runtime;
class GameObject;
}  // namespace engine

// The desktop's ad network. It behaves like a real one: it answers its
// initialisation a frame later, a load takes a moment and can fail, a video
// is ready only after a load succeeded and is used up by one showing. A shown
// video covers the whole screen with a countdown and a close button; closing
// it before the end earns nothing. Without a window it watches to the end
// and closes itself, or closes at once, as the settings say. Every event is
// delivered inside pump(), on the main loop.
class SimulatedAdNetwork : public AdMediationSdk {
public:
    struct Options {
        double fillRate = 1;
        double loadFailureRate = 0;
        double displayFailureRate = 0;
        double loadSeconds = 1;
        double videoSeconds = 5;
        bool headless = false;
        bool headlessWatchesToEnd = true;
        uint32_t seed = 0;  // 0: a random one
    };
    static Options optionsFor(const engine::Runtime& rt);

    SimulatedAdNetwork(engine::Runtime& rt, Options options);
    ~SimulatedAdNetwork() override;
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    void SetSdkKey(const std::string& sdkKey) override;
    void InitializeSdk() override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId) override;
    void pump() override;

    // For tests and tools: when each load was asked for (game time), and the video on screen now.
    const std::vector<double>& loadRequestTimes() const;
    engine::GameObject* videoScreen() const;

    struct Core;

private:
    std::shared_ptr<Core> core_;
};
