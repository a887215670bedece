#pragma once

#include <string>

// The round that kills the game itself in the wait between a win that brings a
// gift and the gift's offer, then starts it again and checks that every gift
// the solved count has reached is granted or offered.
namespace killharness {

struct GiftRoundResult {
    long kills = 0;         // kills that left a due gift unwritten, as the round wants them
    long killsTooLate = 0;  // kills after the gift was written; tried again nearer the win
    long giftsChecked = 0;  // due gifts looked at after a restart
    long giftsLost = 0;     // due gifts still locked after a restart
    long failedRuns = 0;    // game runs that did not get as far as the round needs
};

// Plays in dataDir with the game binary at `game`; `kills` kills in the window.
GiftRoundResult runGiftRound(const std::string& game, const std::string& dataDir, long kills, unsigned long seed);

}  // namespace killharness
