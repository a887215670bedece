/*
 * Plays the shipped game for 600 frames, notes how often the preference store has read its file,
 * and expects 600 idle frames more to leave that count unchanged, with music off and on.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/prefs/preference_store.h"
#include "game/data_manager.h"
#include "support/game_fixture.h"

namespace {

TEST(IdleFrames, TheWholeGameReadsNothingFromTheStoreWhileNothingHappens) {
    for (const bool musicOn : {false, true}) {
        SCOPED_TRACE(musicOn ? "music on" : "music off");
        HeadlessGame game;
        DataManager::setBackgroundMusicStatus(musicOn);
        game.startShippedGame();
        game.frames(60 * 10);  // past the loading screen, the level up
        const std::uint64_t reads = game.rt->prefs().fileReads();
        game.frames(60 * 10);
        EXPECT_EQ(game.rt->prefs().fileReads(), reads);
    }
}

}  // namespace
