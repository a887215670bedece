#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace engine {
class Runtime;
class GameObject;
}  // namespace engine

// A tester's bot that plays levels through the real input path and the real
// buttons. On each level it presses the hint button once (watching the video
// it asks for from level 4 on to the end), taps a spot of the picture that
// lies on no part (a deliberate miss), then erases the solution part by part.
// After a win it answers every popup that is up, claiming each gift offered
// through its video and opening and closing the gallery after each claim, and
// presses the next-level button; a gift that comes due and is not unlocked is
// a failure. While the no-connection notice covers the game it presses the
// notice's OK, as often as the notice comes back, and plays on once the
// connection is back; a notice that stays up for the level's time limit
// ends the run with status 1 naming it. After the last level it waits for the next level and for
// the HTTP requests in flight, then finishes with status 0; a level it cannot
// solve within the time limit of game time finishes it with status 1.
// While it lives, the links it follows (the store page of the fifth star, the
// promoted game) only reach the log as "open-link: " and the link: a bot run
// never opens a browser, in a window neither.
class Autoplay {
public:
    struct Options {
        int levels = 1;
        bool visiblePace = false;     // in a window: strokes at a pace the eye can follow
        double levelTimeLimit = 120;  // seconds of game time per level
        // With --shots: one wrong lift over a part that must stay, and a pause at each
        // moment worth a look, so the frames show them.
        bool forShots = false;
    };

    Autoplay(engine::Runtime& rt, Options options);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // Before each frame: the bot's next move, queued as pointer input.
    void beforeFrame();
    bool finished() const { return finished_; }
    int exitCode() const { return exitCode_; }
    const std::string& failure() const { return failure_; }
    int levelsSolved() const { return solved_; }
    // A moment worth a look has just been drawn ("video", "gallery", "picture", "gift-offer", "gift-collected",
    // "no-connection", "no-connection-check";
    // with forShots also "wrong-lift", "hint-unavailable", "win-1" to "win-3", "all-levels-done"): the
    // window saves the frame under that name. Each moment is asked for once.
    std::optional<std::string> takeShotRequest();

private:
    engine::Routine play();
    engine::Routine playLevel();
    engine::Routine answerPopups();
    // What to press on the more-games popup: its button once per promoted game, then close.
    std::vector<engine::GameObject*> moreGamesPresses(engine::GameObject* moreGames);
    // The store's review sheet, when a review flow shows it: the fifth star, then send.
    std::vector<engine::GameObject*> reviewSheetPresses() const;
    // Waits until a rewarded video can be shown, when the run has videos at all.
    engine::Routine awaitVideoReady(std::string why);
    // The video on screen, if any, watched to its end and closed.
    engine::Routine watchVideo();
    // In the gallery: the newest collected gift in sight opened full screen, then closed.
    engine::Routine viewCollectedGift();
    // Once the target has stopped growing: a frame saved under the name, then a press.
    engine::Routine tapWhenStill(engine::GameObject* target, std::string shot);
    // After a fifth win: the gift it brought is collected by now.
    void checkGiftUnlocked(const std::string& level);
    // A press and release at the object's middle once it is shown, settled and on top;
    // while the no-connection notice covers it, the notice is answered first.
    engine::Routine tap(engine::GameObject* target);
    // While the no-connection notice is up: its OK pressed, and pressed again each time
    // its check ends with the notice still up, until the connection is back.
    engine::Routine waitOutNotice();
    // The no-connection notice when it is shown and lies over the object (or over the picture).
    engine::GameObject* noticeOver(const engine::GameObject* target) const;
    engine::Routine tapAt(engine::Vec3 world);
    engine::Routine drag(std::vector<engine::Vec3> points);
    // With forShots: rubs a part that must stay once in the run and asks for the frame 0.2 s after the lift.
    engine::Routine wrongLift(engine::GameObject& root);
    bool pastDeadline() const;
    bool topmostAt(engine::GameObject* target) const;
    engine::GameObject* levelHolder() const;
    engine::GameObject* levelRoot() const;
    void fail(const std::string& why);

    engine::Runtime& rt_;
    Options options_;
    engine::Routine routine_;
    bool started_ = false;
    bool finished_ = false;
    int exitCode_ = 0;
    int solved_ = 0;
    double deadline_ = 0;
    std::string failure_;
    std::string levelName_;  // the level being played, for the failures that name it
    std::set<std::string> promotedGamesFollowed_;
    std::function<void(const std::string&)> openLinkBefore_;
    std::optional<std::string> shotRequest_;
    std::set<std::string> shotsTaken_;
    // Asks for a frame under this name, once per run.
    void requestShot(const std::string& name);
};
