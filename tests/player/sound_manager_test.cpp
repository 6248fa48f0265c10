// Footstep pacing and the hurt and death cries, with the player's sound set.
#include <algorithm>

#include "engine/audio/audio_source.h"
#include "support/player_fixture.h"

namespace {

using namespace engine;

// Checks when the player's sounds start, by reading the call log of the player's audio source.
// Steps repeat on a timer for as long as autoplaySteps is set, while the hurt and death cries are
// called directly. The body component is switched off so that the step fields hold what a test
// writes into them.
class SoundTest : public kvtest::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        BuildLevel();
        Frames(2);
        source = player->GetComponent<AudioSource>();
        body->SetEnabled(false);  // the locomotion would drive the step fields itself
    }
    // Picks one kind of call out of the log, so a Stop doesn't count as a sound. The copy stays
    // valid after ClearCalls.
    std::vector<AudioCall> Calls(AudioCall::Kind kind) const {
        std::vector<AudioCall> out;
        for (const auto& c : source->calls())
            if (c.kind == kind) out.push_back(c);
        return out;
    }
    // Belongs to the player object; the fixture only looks at it.
    AudioSource* source = nullptr;
};

TEST_F(SoundTest, StepsComeEveryDelayAtTheCombinedVolumeAndStopWhenCleared) {
    sounds->stepDelay = 0.4f;
    sounds->volumeChange = 0.5f;
    sounds->autoplaySteps = true;
    Seconds(2.0f);
    auto steps = Calls(AudioCall::Kind::PlayOneShot);
    // The timer counts from the game's start, so the first step comes at once.
    ASSERT_GE(steps.size(), 4u);
    ASSERT_LE(steps.size(), 6u);
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_FLOAT_EQ(steps[i].volume, 0.1f);
        if (i > 0) {
            // A step can only start on a frame, so the gap may miss the delay slightly.
            EXPECT_NEAR(steps[i].time - steps[i - 1].time, 0.4f, 0.02f);
        }
    }
    sounds->autoplaySteps = false;
    // Drops the steps already logged, so that anything found afterwards was played after the stop.
    source->ClearCalls();
    Seconds(1.0f);
    EXPECT_TRUE(Calls(AudioCall::Kind::PlayOneShot).empty());
}

TEST_F(SoundTest, AHurtCryComesAtMostOnceASecond) {
    // Carries the clock past the first second, so that a limit counted from zero can't swallow the
    // first cry.
    Seconds(1.5f);
    sounds->PlayerHitSound();
    Seconds(0.6f);
    sounds->PlayerHitSound();
    EXPECT_EQ(Calls(AudioCall::Kind::PlayOneShot).size(), 1u);
    // Now 1.2 s after the first cry but only 0.6 s after the refused one. The third is heard, so a
    // refused cry doesn't start the second over.
    Seconds(0.6f);
    sounds->PlayerHitSound();
    EXPECT_EQ(Calls(AudioCall::Kind::PlayOneShot).size(), 2u);
}

TEST_F(SoundTest, TheDeathCryCutsOffWhateverPlaysAndEmptyListsStaySilent) {
    sounds->PlayerDeathSound();
    auto calls = source->calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, AudioCall::Kind::Stop);
    EXPECT_EQ(calls[1].clip, "Death1");
    sounds->playerDeathSounds.clear();
    sounds->playerHurtSounds.clear();
    // Longer than the hurt cry's limit, so its silence can only come from the empty list.
    Seconds(1.5f);
    sounds->PlayerDeathSound();
    sounds->PlayerHitSound();
    // Still the two calls from before: with no clip to play, the death cry doesn't even send its
    // Stop.
    EXPECT_EQ(source->calls().size(), 2u);
}

TEST_F(SoundTest, AnEmptyStepListWarnsOnceInsteadOfFailing) {
    sounds->steps.clear();
    sounds->PlayRandomStep();
    sounds->PlayRandomStep();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << log.Dump();
    EXPECT_TRUE(source->calls().empty());
}

}  // namespace
