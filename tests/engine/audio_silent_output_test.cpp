#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/silent_audio.h"

namespace {
engine::ClipRef clip(const std::string& name, double length) {
    return std::make_shared<engine::AudioClip>(engine::AudioClip{name, name, length, false});
}
}  // namespace

// The silent output keeps the time a clip has played across pauses, runs it out at its
// length, and keeps looping clips and one-shots to their own rules.
TEST(SilentAudio, FollowsPlayPauseResumeStopAndTheEndOfEachClip) {
    double now = 0;
    engine::SilentAudio out([&now] { return now; });
    const int voice = out.openVoice(), loop = out.openVoice();
    out.play(voice, clip("song", 1.0), false, 1);
    out.play(loop, clip("rub", 0.2), true, 1);
    now = 0.4;
    out.pause(voice);
    now = 3;
    out.update();
    EXPECT_FALSE(out.isPlaying(voice));
    EXPECT_EQ(out.sounding(), std::vector<std::string>{"rub"}) << "a looping clip never runs out";
    out.resume(voice);
    now = 3.59;
    EXPECT_TRUE(out.isPlaying(voice)) << "0.4 s before the pause and 0.59 s after it";
    now = 3.6;
    out.update();
    EXPECT_FALSE(out.isPlaying(voice));

    out.playOneShot(voice, clip("tap", 0.1), 1);
    EXPECT_EQ(out.sounding().size(), 2u);
    now = 3.75;
    out.update();
    out.stop(loop);
    EXPECT_TRUE(out.sounding().empty());

    using K = engine::SilentAudio::Kind;
    std::vector<K> kinds;
    for (auto& e : out.events()) kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector<K>{K::Play, K::Play, K::Pause, K::Resume, K::End, K::OneShot, K::Stop}));
    EXPECT_EQ(out.events()[4].time, 3.6);

    // A closed voice or one never opened is ignored.
    out.closeVoice(voice);
    out.play(voice, clip("song", 1), false, 1);
    out.pause(99);
    EXPECT_FALSE(out.isPlaying(voice));
    EXPECT_EQ(out.events().size(), 7u);
}
