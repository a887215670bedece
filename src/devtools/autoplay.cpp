/*
 * Plays the game unattended by feeding events to the runtime's pointer. beforeFrame() starts and
 * then resumes a chain of coroutines: play() runs playLevel() for the wanted number of levels,
 * which takes the hint, makes a deliberate miss, erases the planned strokes, answers the popups
 * and presses on. The routines share one deadline in game time, one slot for a requested
 * screenshot and the finished_ flag. fail() only records the failure, so a routine that awaits
 * another must test finished_ afterwards and return.
 */
#include "devtools/autoplay.h"

#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "devtools/solution_planner.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_system.h"
#include "engine/ui/widgets.h"
#include "gallery/big_picture_popup.h"
#include "gallery/gallery_information.h"
#include "gallery/gallery_popup.h"
#include "gallery/gift_offer.h"
#include "game/data_manager.h"
#include "game/help_button.h"
#include "game/level_manager.h"
#include "game/rules/rule_set.h"
#include "game/ui_manager.h"
#include "platform/ads_manager.h"
#include "platform/cc_ads.h"
#include "platform/cc_push.h"
#include "platform/internet_popup.h"
#include "platform/rating_popup.h"
#include "platform/review_sheet.h"
#include "platform/simulated_video_screen.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// An object already marked for destruction counts as gone, although it may still be active in the
// hierarchy.
bool shown(const GameObject* o) { return o && o->activeInHierarchy() && !o->pendingDestroy(); }

GameObject* findNamed(GameObject* root, const std::string& name) { return root ? root->findInTree(name) : nullptr; }

// The star that asks for the store review: the highest one.
GameObject* topStar(GameObject* ratingPopup) {
    RatePopUp* best = nullptr;
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        if (auto* star = o.getComponent<RatePopUp>(); star && (!best || star->ID > best->ID)) best = star;
        for (auto& c : o.children()) visit(*c);
    };
    if (ratingPopup) visit(*ratingPopup);
    return best ? best->gameObject() : nullptr;
}

// The panel is reached through the top star's component, so the result is null when the popup, a
// star or the panel is missing.
GameObject* thankYouOf(GameObject* ratingPopup) {
    GameObject* star = topStar(ratingPopup);
    RatePopUp* rate = star ? star->getComponent<RatePopUp>() : nullptr;
    return rate ? rate->thankyouPopup.get() : nullptr;
}

GameObject* galleryOf(GameObject* successPopup) {
    auto* popup = successPopup ? successPopup->getComponent<SuccessEarnGiftPopup>() : nullptr;
    return popup && popup->galleryPopup ? popup->galleryPopup->gameObject() : nullptr;
}

// World units the finger moves per frame when the strokes are to be watched.
constexpr float kVisibleStep = 18;
constexpr double kVisiblePause = 0.35;
// After a check that ends with the notice still up, the pause before the next press.
constexpr double kNoticeRetryPause = 1.0;

// The loading icon's own active flag stands for a connection check in progress; without a popup or
// an icon the answer is no.
bool checking(const InternetPopup* popup) { return popup && popup->loadNetIcon && popup->loadNetIcon->activeSelf(); }

}  // namespace

// Links are written to the log instead of being opened while the bot exists. The destructor puts
// the earlier handler back, so the runtime must outlive the bot.
Autoplay::Autoplay(engine::Runtime& rt, Options options) : rt_(rt), options_(options) {
    openLinkBefore_ = rt_.openLink;
    rt_.openLink = [&rt](const std::string& link) { rt.log.info("open-link: " + link); };
}

Autoplay::~Autoplay() { rt_.openLink = openLinkBefore_; }

// The first call only creates the routine and ties it to the clock. A routine that ends without
// setting finished_ left by an unplanned path, which is turned into a failure here.
void Autoplay::beforeFrame() {
    if (finished_) return;
    if (!started_) {
        started_ = true;
        routine_ = play();
        routine_.begin(rt_.clock);
        return;
    }
    routine_.resumeIfDue();
    if (routine_.done() && !finished_) fail("the bot stopped unexpectedly");
}

// Taking the request clears it, so each one is handed out once.
std::optional<std::string> Autoplay::takeShotRequest() { return std::exchange(shotRequest_, std::nullopt); }

// A name is requested once per run, and repeats are ignored. There is a single slot, and a second
// name would overwrite one not yet taken, which is why callers tend to let a frame pass before
// they go on.
void Autoplay::requestShot(const std::string& name) {
    if (shotsTaken_.insert(name).second) shotRequest_ = name;
}

void Autoplay::fail(const std::string& why) {
    if (finished_) return;  // the first failure is the cause; what follows from it adds nothing
    failure_ = why;
    exitCode_ = 1;
    finished_ = true;
    engine::logError("autoplay: " + why);
}

// The limit is shared by nested routines and is set anew at each stage of a level. Their waits
// include this test so that they end, and the code after a wait must find out which condition
// ended it.
bool Autoplay::pastDeadline() const { return rt_.clock.time() > deadline_; }

GameObject* Autoplay::levelHolder() const {
    return LevelManager::instance ? LevelManager::instance->gameObject() : nullptr;
}

GameObject* Autoplay::levelRoot() const {
    GameObject* holder = levelHolder();
    return holder ? solution::currentLevelRoot(*holder) : nullptr;
}

// Casts at the centre of the target and compares the first hit with the target itself, so a child
// object that takes the hit there makes this false.
bool Autoplay::topmostAt(GameObject* target) const {
    engine::ui::EventSystem* events = engine::ui::EventSystem::current;
    if (!events || !shown(target)) return false;
    auto hits = events->raycastAll(rt_.camera.worldToScreen(target->position()));
    return !hits.empty() && hits.front()->gameObject() == target;
}

engine::Routine Autoplay::play() {
    for (int i = 0; i < options_.levels; ++i) {
        co_await playLevel();
        if (finished_) co_return;
    }
    // The next level in place, and every record on its way, before the bot is done.
    deadline_ = rt_.clock.time() + options_.levelTimeLimit;
    engine::WaitUntil nextLevelUp{[this] {
        GameObject* root = levelRoot();
        return (root && solution::judging(*root)) || pastDeadline();
    }};
    co_await nextLevelUp;
    if (pastDeadline()) {
        // The counter has already moved on: when it stands at 4, the message speaks of the level
        // after level 3.
        fail("the level after level " + std::to_string(static_cast<long long>(DataManager::currentLevel()) - 1) +
             " did not appear");
        co_return;
    }
    engine::WaitUntil requestsDone{[this] { return rt_.requestsInFlight() == 0; }};
    co_await requestsDone;
    engine::logInfo("autoplay: " + std::to_string(solved_) + " levels solved");
    finished_ = true;
}

engine::Routine Autoplay::playLevel() {
    // The first level waits for the loading bar as well.
    deadline_ = rt_.clock.time() + options_.levelTimeLimit;
    // The next-level button must be hidden as well, since one left from the previous win would end
    // the wait for this level's button too early.
    engine::WaitUntil levelPlayable{[this] {
        GameObject* root = levelRoot();
        UIManager* screen = rt_.world.findComponent<UIManager>();
        return (root && solution::judging(*root) && screen && !shown(screen->NextLevelButton.get())) || pastDeadline();
    }};
    co_await levelPlayable;
    // Read only after the wait, because this is the number the stroke loop compares with to notice
    // the win.
    const int level = DataManager::currentLevel();
    const std::string title = LevelManager::instance ? LevelManager::instance->currentTerm : std::string();
    const std::string name = "level " + std::to_string(level) + (title.empty() ? "" : " (" + title + ")");
    levelName_ = name;
    if (pastDeadline()) {
        fail(name + " did not appear within " + std::to_string(static_cast<int>(options_.levelTimeLimit)) +
             " seconds of game time");
        co_return;
    }
    const double startedAt = rt_.clock.time();
    // The limit starts again here, so time spent loading is not taken from the time for solving.
    deadline_ = startedAt + options_.levelTimeLimit;
    UIManager* screen = rt_.world.findComponent<UIManager>();

    // The hint, once; from level 4 on it plays a video first.
    {
        // Without an AdsManager a video is expected too. If no videos can be had,
        // awaitVideoReady() returns at once and the hint is pressed anyway.
        const bool video = level >= 4 && !(AdsManager::instance && AdsManager::instance->noAdsOn());
        if (video) {
            co_await awaitVideoReady("the hint on " + name);
            if (finished_) co_return;
        }
        co_await tap(screen->helpButton.get());
        if (options_.forShots && HelpButton::instance && HelpButton::instance->LevelWithoutHint()) {
            co_await engine::WaitSeconds{0.3};
            requestShot("hint-unavailable");
        }
        // Called whether or not a video was expected; it costs one frame when no video screen is
        // up.
        co_await watchVideo();
        if (finished_) co_return;
    }
    if (options_.forShots)
        if (GameObject* root = levelRoot()) {
            co_await wrongLift(*root);
        }
    // A deliberate miss: a tap on the picture away from every part (under the notice every spot is covered).
    co_await waitOutNotice();
    if (finished_) co_return;
    if (GameObject* root = levelRoot()) {
        if (std::optional<Vec3> spot = solution::missSpot(*root)) {
            co_await tapAt(*spot);
        } else {
            engine::logWarning("autoplay: " + name + " has no spot off its parts for the miss");
        }
    }
    // The solution, stroke by stroke, until the counters move.
    engine::Ref<GameObject> lastRoot;
    std::string lastWhat;
    // Each turn plans a fresh stroke from the level as it stands now, so a level of several phases
    // needs no special case: the new root is picked up on the next turn.
    while (DataManager::currentLevel() == level && !pastDeadline()) {
        co_await waitOutNotice();  // a stroke under the notice erases nothing
        if (finished_) co_return;
        GameObject* root = levelRoot();
        std::optional<solution::Stroke> stroke = root ? solution::nextStroke(*root) : std::nullopt;
        if (!stroke) {
            co_await engine::NextFrame{};  // a next phase takes its place at the end of the frame
            continue;
        }
        // Both the root and the description must match. A stroke of the same name in a new phase
        // has another root and is not taken for a failed try.
        if (lastRoot == root && stroke->what == lastWhat) {
            // The same stroke again: it did not work. A pause between tries keeps the fail records few.
            engine::logWarning("autoplay: " + name + ": erasing " + stroke->what + " did not work; trying again");
            co_await engine::WaitSeconds{1.0};
            // The level may have been won or its phase replaced during the pause, and then the
            // planned stroke is out of date.
            if (DataManager::currentLevel() != level || levelRoot() != root) continue;
        }
        lastRoot = root;
        lastWhat = stroke->what;
        co_await drag(std::move(stroke->points));
        co_await engine::NextFrame{};
    }
    // Tests the counter and not the clock, so a win that arrives just as the time runs out still
    // counts.
    if (DataManager::currentLevel() == level) {
        fail(name + " was not solved within " + std::to_string(static_cast<int>(options_.levelTimeLimit)) +
             " seconds of game time");
        co_return;
    }
    ++solved_;
    engine::logInfo("autoplay: " + name + " solved after " +
                    std::to_string(static_cast<int>(std::lround(rt_.clock.time() - startedAt))) + " s");

    // Only the first three wins are photographed, as win-1 to win-3.
    if (options_.forShots && solved_ <= 3) {
        co_await engine::WaitSeconds{0.6};
        requestShot("win-" + std::to_string(solved_));
    }

    // The end of the level: the popups that came due, then the next-level button.
    deadline_ = rt_.clock.time() + options_.levelTimeLimit;
    engine::WaitUntil nextButtonShown{
        [this, screen] { return shown(screen->NextLevelButton.get()) || pastDeadline(); }};
    co_await nextButtonShown;
    if (!shown(screen->NextLevelButton.get())) {
        fail("no next-level button appeared after " + name + " within " +
             std::to_string(static_cast<int>(options_.levelTimeLimit)) + " seconds of game time");
        co_return;
    }
    { co_await answerPopups(); }
    if (finished_) co_return;
    checkGiftUnlocked(name);
    if (finished_) co_return;
    { co_await tap(screen->NextLevelButton.get()); }
    // tap() gives up silently when time runs out or its target is destroyed, so success is judged
    // by the button having gone.
    if (shown(screen->NextLevelButton.get()) || pastDeadline()) {
        fail("the next-level button after " + name + " did not take");
        co_return;
    }
    // After the catalogue's last level its moment comes first; its button goes on.
    GameObject* done = findNamed(rt_.world.find("AllLevelsDone"), "Panel");
    // The panel lookup gives null when there is no such panel, and shown() takes that as not
    // shown, so the routine simply ends.
    if (shown(done)) {
        engine::logInfo("autoplay: all levels done after " + name);
        if (options_.forShots) {
            co_await engine::WaitSeconds{0.3};
            requestShot("all-levels-done");
        }
        { co_await tap(findNamed(done, "PlayAgainButton")); }
        if (shown(done)) fail("the all-levels-done button after " + name + " did not take");
    }
}

engine::Routine Autoplay::answerPopups() {
    UIManager* screen = rt_.world.findComponent<UIManager>();
    co_await engine::NextFrame{};  // the popups of this win are laid out
    // Each pass answers the first popup found on screen, in the order of the branches, and then
    // looks again, because one answer can bring up the next popup. The routine returns once none
    // of them is shown.
    while (!pastDeadline()) {
        GameObject* rating = screen->ratingPopUp.get();
        GameObject* thanks = thankYouOf(rating);
        GameObject* moreGames = screen->moregamesPopUp.get();
        GameObject* offer = screen->giftOfferPopUp.get();
        GameObject* success = screen->successGiftOfferPopUp.get();
        GameObject* gallery = galleryOf(success);
        std::vector<GameObject*> presses;
        std::string what;
        if (std::vector<GameObject*> sheet = reviewSheetPresses(); !sheet.empty()) {
            presses = sheet;
            what = "review sheet: five stars, then send";
        } else if (shown(rating)) {
            // A star or button that cannot be found enters the list as null, and the press loop
            // below turns that into a failure.
            presses = {topStar(rating)};
            what = "rating popup: the top star";
        } else if (shown(thanks)) {
            presses = {findNamed(thanks, "OkButton")};
            what = "thank-you panel: OK";
        } else if (shown(moreGames)) {
            presses = moreGamesPresses(moreGames);
            what = presses.size() > 1 ? "more-games popup: its button, then close" : "more-games popup: close";
        } else if (shown(offer)) {
            co_await awaitVideoReady("the gift offer");
            if (finished_) co_return;
            co_await engine::WaitSeconds{0.4};  // grown into place for the frame
            requestShot("gift-offer");
            // Gives the request a frame to be taken before the claim starts a video, whose own
            // screenshot would use the same slot.
            co_await engine::NextFrame{};
            presses = {findNamed(offer, "ClaimButton")};
            what = "gift offer: claim, through its video";
        } else if (shown(success)) {
            co_await engine::WaitSeconds{0.4};
            requestShot("gift-collected");
            co_await engine::NextFrame{};
            presses = {findNamed(success, "ClaimButton")};
            what = "gift popup: claim";
        } else if (shown(gallery)) {
            // Grown into place, then a look at the collected gifts before it closes.
            co_await engine::WaitSeconds{0.5};
            requestShot("gallery");
            co_await engine::NextFrame{};
            co_await engine::NextFrame{};
            // The gift just collected, full screen, then back to the tiles.
            co_await viewCollectedGift();
            if (finished_) co_return;
            presses = {findNamed(gallery, "CloseButton")};
            what = "gallery: close";
        } else {
            co_return;
        }
        engine::logInfo("autoplay: " + what);
        for (GameObject* button : presses) {
            if (!button) {
                fail("a popup after a win has no button to answer it with");
                co_return;
            }
            co_await tap(button);
            // Any press may have started a video, and it has to be watched and closed before the
            // next button can be reached.
            co_await watchVideo();
            if (finished_) co_return;
        }
        co_await engine::NextFrame{};  // what the answer brings (the thank-you panel) shows a frame later
        co_await engine::NextFrame{};  // a video's outcome reaches the game a frame after it closed
    }
    fail("the popups after a win were still up when the time ran out");
}

std::vector<GameObject*> Autoplay::moreGamesPresses(GameObject* moreGames) {
    // A promoted game is followed once; a popup that comes again for it is only closed.
    const std::string game = CC_Push::instance ? CC_Push::instance->GetPackageName() : std::string();
    std::vector<GameObject*> presses;
    // insert() reports whether the name is new: the first popup for a game gives two presses, play
    // and then close, and a later one for the same game gives close alone.
    if (promotedGamesFollowed_.insert(game).second) presses.push_back(findNamed(moreGames, "PlayButton"));
    presses.push_back(findNamed(moreGames, "CloseButton"));
    return presses;
}

std::vector<GameObject*> Autoplay::reviewSheetPresses() const {
    ReviewSheet* review = ReviewSheet::current;
    if (!review || !review->isOpen()) return {};
    GameObject* sheet = review->sheet.get();
    return {findNamed(sheet, "Star5"), findNamed(sheet, "SendButton")};
}

engine::Routine Autoplay::awaitVideoReady(std::string why) {
    CC_Ads* ads = CC_Ads::Current;
    if (!ads || !ads->videosAvailable()) co_return;  // the log has said why; the press asks in vain
    // Looks the ads object up again at each test instead of keeping the pointer from above across
    // frames.
    engine::WaitUntil ready{
        [this] { return (CC_Ads::Current && CC_Ads::Current->isRewardedAdReady()) || pastDeadline(); }};
    co_await ready;
    if (pastDeadline()) fail("no rewarded video became ready for " + why);
}

engine::Routine Autoplay::watchVideo() {
    co_await engine::NextFrame{};  // a video asked for by a press is up by the next frame
    SimulatedVideoScreen* video = rt_.world.findComponent<SimulatedVideoScreen>();
    if (!video) co_return;
    // The reference goes null when the video screen is destroyed. Each wait below tests that
    // first, since the screen may vanish at any stage.
    engine::Ref<SimulatedVideoScreen> ref(video);
    engine::logInfo("autoplay: watching a rewarded video to its end");
    engine::WaitUntil halfway{[this, ref] { return !ref || ref->elapsed() >= ref->length / 2 || pastDeadline(); }};
    co_await halfway;
    if (ref) requestShot("video");
    engine::WaitUntil played{[this, ref] { return !ref || ref->finished() || pastDeadline(); }};
    co_await played;
    // Past the deadline the press is left out, and the failure is reported at the end of the
    // routine.
    if (ref && !pastDeadline()) {
        co_await tap(ref->closeButton.get());
    }
    // The video counts as closed only when its screen no longer exists; pressing the button is not
    // enough.
    engine::WaitUntil gone{[this, ref] { return !ref || pastDeadline(); }};
    co_await gone;
    if (pastDeadline()) fail("a rewarded video did not close");
}

engine::Routine Autoplay::viewCollectedGift() {
    GalleryInformation* gallery = GalleryInformation::instance;
    BigPicturePopup* view = BigPicturePopup::instance;
    // Looking at a gift is optional: with no gallery, view or close button the routine returns
    // without a failure.
    if (!gallery || !view || !view->closeButton) co_return;
    // The newest collected gift whose tile is in sight.
    GiftDisplay* tile = nullptr;
    // The loop does not stop at the first match, so the last one in the list wins. Tiles that are
    // covered or out of view fail the topmost test and are passed over.
    for (const Gift& g : gallery->giftList)
        if (g.giftStatus == GiftStatus::unlocked && g.giftDisplay && g.giftDisplay->mainImage &&
            topmostAt(g.giftDisplay->mainImage->gameObject()))
            tile = g.giftDisplay.get();
    if (!tile) co_return;
    engine::logInfo("autoplay: viewing a collected gift full screen");
    { co_await tap(tile->mainImage->gameObject()); }
    // tap() waits for the close button to stop growing.
    co_await tapWhenStill(view->closeButton->gameObject(), "picture");
}

engine::Routine Autoplay::tapWhenStill(GameObject* target, std::string shot) {
    engine::Ref<GameObject> ref(target);
    // Waits for the tween to end so that the screenshot shows the full-grown picture. If the
    // target is destroyed meanwhile, neither the shot nor the press happens.
    engine::WaitUntil grown{
        [this, ref] { return !ref || pastDeadline() || (shown(ref.get()) && !engine::tween::isTweening(*ref)); }};
    co_await grown;
    if (!ref || pastDeadline()) co_return;
    requestShot(shot);
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    co_await tap(ref.get());
}

void Autoplay::checkGiftUnlocked(const std::string& level) {
    const int played = DataManager::levelPlayed();
    GalleryInformation* gallery = GalleryInformation::instance;
    // A gift is due after each fifth solved level, so other counts have nothing to check.
    if (played <= 0 || played % 5 != 0 || !gallery) return;
    // After 10 levels k is 2, so the entry at index 1 must be unlocked, and a failure names it
    // gift 1.
    const int k = played / 5;
    // Once the list is used up there is no further gift to expect, and that is not a failure.
    if (k > static_cast<int>(gallery->giftList.size())) return;
    if (gallery->giftList[static_cast<size_t>(k - 1)].giftStatus != GiftStatus::unlocked)
        fail("gift " + std::to_string(k - 1) + " was not unlocked after " + level + " (" + std::to_string(played) +
             " levels solved)");
}

// Waits until the target can really be pressed, then presses its centre. A null target, one that
// is destroyed or a passed deadline ends it without a press and without a failure, so callers
// check the effect themselves.
engine::Routine Autoplay::tap(GameObject* target) {
    if (!target) co_return;
    engine::Ref<GameObject> ref(target);
    // The no-connection notice can come up during the wait. It is then answered first, and the
    // target has to settle again from the start.
    for (;;) {
        // Shown, grown to its size (it does not move between two frames) and on top.
        Vec3 lastPosition{std::numeric_limits<float>::max(), 0, 0};
        Vec3 lastScale{};
        // Compares the target with its state at the previous test. The starting position is out of
        // reach, so the first test cannot pass and at least two are needed. The two locals live in
        // the coroutine's frame, which keeps the captured references valid across the wait.
        engine::WaitUntil settledOnTop{[this, ref, &lastPosition, &lastScale] {
            if (pastDeadline()) return true;
            GameObject* o = ref.get();
            if (!o || !shown(o)) return false;
            // Ends the wait early, because a target under the notice would not come out on top
            // until the notice has been answered.
            if (noticeOver(o)) return true;
            const Vec3 position = o->position(), scale = o->lossyScale();
            const bool still = position == lastPosition && scale == lastScale;
            lastPosition = position;
            lastScale = scale;
            return still && topmostAt(o);
        }};
        co_await settledOnTop;
        if (!ref || pastDeadline()) co_return;
        if (!noticeOver(ref.get())) break;
        co_await waitOutNotice();
        if (finished_) co_return;
    }
    if (options_.visiblePace) co_await engine::WaitSeconds{kVisiblePause};
    // The pause above spans frames in which the target may have been destroyed.
    if (!ref) co_return;
    co_await tapAt(ref->position());
}

// Returns the notice when it covers the target, and null when it is down or the target belongs to
// the notice itself. A null target asks whether the notice is up at all.
GameObject* Autoplay::noticeOver(const GameObject* target) const {
    UIManager* screen = rt_.world.findComponent<UIManager>();
    GameObject* notice = screen ? screen->internetPopUp.get() : nullptr;
    if (!shown(notice) || (target && target->isDescendantOf(notice))) return nullptr;
    return notice;
}

// Returns at once when no notice is up, so it can be called before any action. Otherwise it
// presses OK until the notice goes or the time runs out, and only the latter is a failure.
engine::Routine Autoplay::waitOutNotice() {
    GameObject* notice = noticeOver(nullptr);
    if (!notice) co_return;
    engine::Ref<GameObject> up(notice);
    // The notice, its component and its button are held as references because each may be
    // destroyed during the waits below.
    engine::Ref<InternetPopup> popup(notice->getComponent<InternetPopup>());
    engine::Ref<GameObject> ok(findNamed(notice, "OkButton"));
    if (!popup || !ok) {
        fail("the no-connection notice over " + levelName_ + " has no OK button to answer it with");
        co_return;
    }
    engine::logInfo("autoplay: the no-connection notice is up; pressing its OK until the connection is back");
    const double since = rt_.clock.time();
    requestShot("no-connection");
    co_await engine::NextFrame{};
    int presses = 0;
    while (shown(up.get()) && !pastDeadline()) {
        // While a check is running OK is not pressed again; the loop just waits for the outcome.
        if (!checking(popup.get())) {
            // Not tap(): the connection may come back, and the button go, before the press.
            engine::WaitUntil okOnTop{
                [this, up, ok] { return !shown(up.get()) || pastDeadline() || topmostAt(ok.get()); }};
            co_await okOnTop;
            if (!shown(up.get()) || pastDeadline()) break;
            if (options_.visiblePace) co_await engine::WaitSeconds{kVisiblePause};
            if (!ok) break;
            co_await tapAt(ok->position());
            // Only the first press is followed by a screenshot, half a second later, of the check
            // under way.
            if (++presses == 1) {
                co_await engine::WaitSeconds{0.5};
                requestShot("no-connection-check");
            }
        }
        engine::WaitUntil checkOver{
            [this, up, popup] { return !shown(up.get()) || !checking(popup.get()) || pastDeadline(); }};
        co_await checkOver;
        // Keeps the presses apart when a check ends with the notice still up.
        if (shown(up.get()) && !pastDeadline()) co_await engine::WaitSeconds{kNoticeRetryPause};
    }
    const int seconds = static_cast<int>(std::lround(rt_.clock.time() - since));
    // The loop ends either because the notice went or because time ran out; a notice still shown
    // here means the latter.
    if (shown(up.get())) {
        fail("the no-connection notice stayed over " + levelName_ + " for " + std::to_string(seconds) +
             " seconds of game time (OK pressed " + std::to_string(presses) +
             " times); the game cannot be played while the network is unreachable");
        co_return;
    }
    engine::logInfo("autoplay: the connection is back after " + std::to_string(seconds) + " s (OK pressed " +
                    std::to_string(presses) + " times); playing on");
}

// Press and release fall in different frames, so the game sees the finger down for at least one.
// The screen point is worked out once, so both happen at the same spot even if the camera moves.
engine::Routine Autoplay::tapAt(Vec3 world) {
    const engine::Vec2 at = rt_.camera.worldToScreen(world);
    rt_.pointer.pushDown(at);
    co_await engine::NextFrame{};
    if (options_.visiblePace) co_await engine::WaitSeconds{0.08};
    rt_.pointer.pushUp(at);
    co_await engine::NextFrame{};
}

engine::Routine Autoplay::wrongLift(GameObject& root) {
    // The shot's name doubles as the mark that this was done, so it happens on one level per run
    // at most.
    if (shotsTaken_.count("wrong-lift")) co_return;
    RuleSet::Judging rule = gameRules().judgingRuleOn(root);
    // Stays null when no rule judges this level or the rule offers no part for a wrong attempt,
    // and the level then goes on without one.
    engine::Ref<ErasablePart> wrong = rule ? rule.descriptor->partForAWrongAttempt(*rule.component) : nullptr;
    if (!wrong) co_return;
    co_await waitOutNotice();
    // Waiting out the notice can take many frames, so the part is tested again before its position
    // is read.
    if (finished_ || !wrong) co_return;
    const Vec3 at = wrong->gameObject()->position();
    // Three points make a zigzag over the part: for a centre at (100, 200) they are (30, 180),
    // (170, 220) and (30, 240).
    std::vector<Vec3> scribble{Vec3{at.x - 70, at.y - 20, 0}, Vec3{at.x + 70, at.y + 20, 0},
                               Vec3{at.x - 70, at.y + 40, 0}};
    co_await drag(std::move(scribble));
    co_await engine::WaitSeconds{0.2};
    requestShot("wrong-lift");
    co_await engine::NextFrame{};
}

// Presses at the first point, moves through the rest and lifts at the last. The visible pace
// spreads the moves over frames, and an empty list does nothing.
engine::Routine Autoplay::drag(std::vector<Vec3> points) {
    if (points.empty()) co_return;
    auto screen = [this](Vec3 p) { return rt_.camera.worldToScreen(p); };
    rt_.pointer.pushDown(screen(points.front()));
    if (!options_.visiblePace) {
        // Headless: the whole stroke in one frame; the surfaces sweep every segment of it.
        for (size_t i = 1; i < points.size(); ++i) rt_.pointer.pushMove(screen(points[i]));
        co_await engine::NextFrame{};
    } else {
        co_await engine::NextFrame{};
        Vec3 at = points.front();
        for (size_t i = 1; i < points.size(); ++i) {
            const Vec3 to = points[i];
            const float length = std::hypot(to.x - at.x, to.y - at.y);
            // A segment of 50 units takes 3 steps of about 16.7 each. At least one step is made,
            // so a segment of zero length does not lead to a division by zero below.
            const int steps = std::max(1, static_cast<int>(std::ceil(length / kVisibleStep)));
            for (int k = 1; k <= steps; ++k) {
                const float t = static_cast<float>(k) / static_cast<float>(steps);
                rt_.pointer.pushMove(screen({at.x + (to.x - at.x) * t, at.y + (to.y - at.y) * t, 0}));
                co_await engine::NextFrame{};
            }
            at = to;
        }
    }
    rt_.pointer.pushUp(screen(points.back()));
    co_await engine::NextFrame{};
}
