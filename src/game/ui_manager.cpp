#include "game/ui_manager.h"

#include <climits>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "game/data_manager.h"
#include "game/end_of_level_services.h"
#include "game/level_manager.h"
#include "game/mouse_hover_ui.h"
#include "game/remote_config_in_force.h"
#include "net/remote_config_data.h"

namespace {
// Widgets are optional here: an empty reference is skipped, so callers need no check of their own.
void setShown(const engine::Ref<engine::GameObject>& o, bool shown) {
    if (o) o->setActive(shown);
}

// The countdowns fall for ever; a stored value at the bottom of the range stays there.
int minusOne(int value) { return value == INT_MIN ? value : value - 1; }

// The level just solved: the counters were advanced before the sequence starts.
int64_t solvedLevel() { return static_cast<int64_t>(DataManager::currentLevel()) - 1; }

}  // namespace

void UIManager::start() { UpdateTextAndUI(); }

void UIManager::update() {
    EraserVisible();
    ShowInternetPopUp();
}

void UIManager::EraserVisible() {
    if (!eraser) return;
    engine::Runtime* rt = engine::serviceFor<engine::Runtime>(*this);
    if (!rt) return;
    engine::Vec3 world = rt->camera.screenToWorld(rt->pointer.position(), 0);
    eraser->setPosition(world - engine::Vec3{0, 0, rt->camera.position().z});
    eraser->setActive(rt->pointer.held() && !MouseHoverUI::IsPointerOverUIElement());
}

void UIManager::ShowInternetPopUp() {
    engine::Runtime* rt = engine::serviceFor<engine::Runtime>(*this);
    setShown(internetPopUp, rt && !rt->networkReachable());
}

void UIManager::WinGameUIEnable() {
    showingWin_ = true;
    // The order matters: each countdown step reads what the one before it stored.
    startRoutine(nextLevelRoutine());
    setShown(confettiParicle, true);
    setShown(tickIcon, true);
    setShown(helpButton, false);
    if (soundManager) soundManager->PlayWinSound();
    if (giftProgessSlider) giftProgessSlider->setValue(giftProgessSlider->value() + 1);
    if (DataManager::levelPlayed() % 5 == 0 || (DueGiftOffer::current && DueGiftOffer::current->hasCaughtUpGift()))
        startRoutine(WaitThenShowOfferGift());

    const DataRemote& config = remoteConfigInForce();
    if (DataManager::currentLevel() > config.Rate_levelStartShow)
        DataManager::setCountMatchShowAds(minusOne(DataManager::CountMatchShowAds()));
    ShowRatingPopUp();
    if (DataManager::CountMatchShowAds() == 0) DataManager::setCountMatchShowAds(config.Rate_indexShow);

    if (DataManager::currentLevel() > config.Push_levelStartShow)
        DataManager::setCountMatchShowPush(minusOne(DataManager::CountMatchShowPush()));
    // Both due at the next win: the more-games prompt waits one win more, so the two never come together.
    if (DataManager::CountMatchShowAds() == DataManager::CountMatchShowPush() && DataManager::CountMatchShowPush() == 1)
        DataManager::setCountMatchShowPush(2);
    ShowMoregamePopUp();
    if (DataManager::CountMatchShowPush() == 0) DataManager::setCountMatchShowPush(config.Push_indexShow);
}

// Prompts on solving exactly the start level, whatever the countdown says, and after that whenever
// the countdown stands at 0. A player who has rated is not asked again.
void UIManager::ShowRatingPopUp() {
    const int64_t solved = solvedLevel();
    if (!DataManager::ratedStatus() &&
        (solved == remoteConfigInForce().Rate_levelStartShow || DataManager::CountMatchShowAds() == 0))
        startRoutine(showAfterDelay(ratingPopUp));
}

void UIManager::ShowMoregamePopUp() {
    const int64_t solved = solvedLevel();
    // With no promoted game present this is false, so the prompt is not held back.
    const bool downloaded = PromotedGame::current && PromotedGame::current->IsGameDownloaded();
    if (!downloaded && (solved == remoteConfigInForce().Push_levelStartShow || DataManager::CountMatchShowPush() == 0))
        startRoutine(showAfterDelay(moregamesPopUp));
}

engine::Routine UIManager::nextLevelRoutine() {
    co_await engine::WaitSeconds{delayTime};
    // The ad call comes before the button appears, so the player cannot move on ahead of it.
    if (adsManager) adsManager->ShowShortAds();
    setShown(NextLevelButton, true);
}

// The popup is taken by value, so the suspended routine holds its own reference throughout the
// wait.
engine::Routine UIManager::showAfterDelay(engine::Ref<engine::GameObject> popup) {
    co_await engine::WaitSeconds{delayTime};
    setShown(popup, true);
}

engine::Routine UIManager::WaitThenShowOfferGift() {
    co_await engine::WaitSeconds{delayTime};
    const int played = DataManager::levelPlayed();
    if (DueGiftOffer::current)
        DueGiftOffer::current->showDueGift(played, giftOfferPopUp.get(), successGiftOfferPopUp.get());
    else if (played % 5 == 0) warnNoGiftCatalogue(played);
}

void UIManager::HideWinUI() {
    setShown(confettiParicle, false);
    setShown(tickIcon, false);
    setShown(NextLevelButton, false);
    setShown(helpButton, true);
}

void UIManager::UpdateTextAndUI() {
    engine::Localization* found = engine::serviceFor<engine::Localization>(*this);
    if (!found) return;
    auto& loc = *found;
    const std::string language = DataManager::languageStatus();
    loc.setCurrentLanguage(language);
    if (textLevel) {
        // The binding writes the word into the label; without one the word is looked up here.
        std::string word;
        if (textLevelLocalizeComp) {
            textLevelLocalizeComp->setTerm("Level");
            word = textLevel->text;
        } else {
            word = loc.translate("Level");
        }
        // The counter moved on at the win; a refresh on the end screen (a language change)
        // keeps the number of the level still shown, with its title and picture.
        const std::string number = std::to_string(DataManager::currentLevel() - (showingWin_ ? 1 : 0));
        textLevel->text = language == "Arabic" ? number + " " + word : word + " " + number;
    }
    if (LevelManager::instance) {
        const std::string& term = LevelManager::instance->currentTerm;
        if (textTitleLocalizeComp) textTitleLocalizeComp->setTerm(term);
        else if (textTitle) textTitle->text = loc.translate(term);
    }
    // The bar keeps what the win added until the next level comes.
    if (!showingWin_) refreshGiftProgress();
}

void UIManager::refreshGiftProgress() {
    if (!giftProgessSlider) return;
    const int64_t tiles = galleryContent ? static_cast<int64_t>(galleryContent->childCount()) : 0;
    const int played = DataManager::levelPlayed();
    // Each gallery tile stands for five levels. With 2 tiles, 9 played levels give 10 > 10, so the
    // bar stays; 10 played give 11 > 10 and it is hidden. No tiles hides it at once. The 64-bit
    // sum cannot overflow.
    if (static_cast<int64_t>(played) + 1 > 5 * tiles) {
        giftProgessSlider->gameObject()->setActive(false);
        return;
    }
    // Progress within the current group of five: 7 played levels show as 2.
    giftProgessSlider->setValue(static_cast<float>(played % 5));
}
