#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/i18n/localized_text.h"
#include "engine/ui/widgets.h"
#include "game/end_of_level_services.h"

// The game screen: the widgets over the level, the eraser cursor, the
// no-connection notice and the sequence that follows a solved level.
class UIManager : public engine::ComponentOf<UIManager> {
public:
    float delayTime = 2.5f;  // before the next-level button and each end-of-level popup
    engine::Ref<engine::GameObject> eraser;
    engine::Ref<engine::GameObject> confettiParicle;
    engine::Ref<engine::GameObject> tickIcon;
    engine::Ref<engine::ui::Slider> giftProgessSlider;
    engine::Ref<engine::GameObject> galleryContent;
    engine::Ref<engine::ui::Text> textLevel;
    engine::Ref<engine::LocalizedText> textLevelLocalizeComp;
    engine::Ref<engine::ui::Text> textTitle;
    engine::Ref<engine::LocalizedText> textTitleLocalizeComp;
    engine::Ref<engine::GameObject> NextLevelButton;
    engine::Ref<engine::GameObject> helpButton;
    engine::Ref<engine::GameObject> internetPopUp;
    engine::Ref<engine::GameObject> ratingPopUp;
    engine::Ref<engine::GameObject> moregamesPopUp;
    engine::Ref<engine::GameObject> giftOfferPopUp;
    engine::Ref<engine::GameObject> successGiftOfferPopUp;
    engine::Ref<WinSound> soundManager;    // the SoundManager
    engine::Ref<EndOfLevelAd> adsManager;  // the AdsManager

    // Called by the completion rule that solved the level, after it advanced the counters.
    void WinGameUIEnable();
    void ShowRatingPopUp();
    void ShowMoregamePopUp();
    // Per-frame steps.
    void EraserVisible();
    void ShowInternetPopUp();
    // Level label, title and gift progress bar in the current language.
    void UpdateTextAndUI();
    // The win effects and the next-level button go, the hint button comes back:
    // the next-level button runs this before the next level is loaded.
    void HideWinUI();
    // The next level is in place: the texts are of the level shown from now on.
    void LevelPlaced() { showingWin_ = false; }

    engine::Routine WaitThenShowOfferGift();

    void start() override;
    void update() override;

private:
    engine::Routine nextLevelRoutine();
    engine::Routine showAfterDelay(engine::Ref<engine::GameObject> popup);
    void refreshGiftProgress();
    // From a win until the next level is placed: the screen still shows the solved level.
    bool showingWin_ = false;
};
