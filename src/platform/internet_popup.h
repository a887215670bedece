#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"

// The no-connection notice. The game screen shows it while the network is
// unreachable and hides it otherwise; the player cannot close it. Its OK
// button only runs a short check: the waiting indicator for three seconds,
// then the no-connection picture again.
class InternetPopup : public engine::ComponentOf<InternetPopup> {
public:
    static constexpr double kCheckSeconds = 3;

    engine::Ref<engine::GameObject> noNetIcon;    // shown while idle
    engine::Ref<engine::GameObject> loadNetIcon;  // shown during a check

    // The OK button: starts a check unless one is running.
    void OkInternetPopupOnclick();
    engine::Routine Stayfor3Seconds();

    // A check cut off by the notice being hidden must not leave the indicator up
    // (and the button inert) at the next showing: every showing starts idle.
    void onEnable() override;
    void remapReferences(const engine::CloneMap& map) override;

private:
    void showIdle();
};
