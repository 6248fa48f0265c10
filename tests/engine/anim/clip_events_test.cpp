/*
 * Plays short clips on an Animation and checks which handlers their events call, in what order and
 * in which frame. The probe component's handlers append a line with the game time to one shared
 * list, and each test compares that list, or its length, with what it expects. The fixture clears
 * the list and puts a probe on a fresh player. Tests that run a table or a range of cases reset
 * the engine for each case, so they must clear the list and build the player and probe again
 * before adding clips and playing them.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "engine/anim/animation.h"
#include "engine/base/time.h"
#include "engine/resources/resources.h"
#include "engine/scene/field_codec.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

using animtest::AnimTest;
using animtest::kStep;

// The list is static and outlives each test, so whatever was heard stays until someone clears it.
// Both receiver components write to it, which is what makes their relative order visible.
std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}

// The stamp is the game time of the frame in which the handler ran, not the event's place in the
// clip: an event at 0 heard in the first 0.125 s step reads "@0.125". Whole seconds print without
// a fraction, as in "@1".
void Note(const std::string& what) { Heard().push_back(fmt::format("{}@{}", what, Time::time())); }

// The receiver of clip events, as a game component would be.
class ClipEventProbe : public Component {
    KV_COMPONENT(ClipEventProbe, Component)
public:
    bool hideOnHurt = false;
    // Runs inside the event call, with the Animation of the same object, so a test can change
    // playback while a pass is still under way.
    std::function<void(Animation&)> onHurt;

    void AtStart() { Note("AtStart"); }
    void Mid() { Note("Mid"); }
    void AtEnd() { Note("AtEnd"); }
    // The call is noted before anything else happens, so it is on the list even when the hooks
    // below hide the object or stop the state.
    void HurtTarget() {
        Note("HurtTarget");
        if (hideOnHurt) gameObject()->SetActive(false);
        if (onHurt) onHurt(*GetComponent<Animation>());
    }
    void AnimationHurt(float amount) { Note(fmt::format("AnimationHurt {}", amount)); }
    void TurnLightOn(int index) { Note(fmt::format("TurnLightOn {}", index)); }
    void ShowText(const std::string& code) { Note("ShowText " + code); }
    void TurnCamera(bool on) { Note(fmt::format("TurnCamera {}", on)); }
    void Delayed() { Note("Delayed"); }

    // The frame markers carry no time, so Events() can drop them by comparing the whole string.
    void Update() override { Heard().push_back("Update"); }
    void LateUpdate() override { Heard().push_back("LateUpdate"); }
};

// A second receiver on the same object: events reach every component.
class ClipEventEcho : public Component {
    KV_COMPONENT(ClipEventEcho, Component)
public:
    void Mid() { Note("Echo.Mid"); }
};

// Events and Invoke look handlers up by these names, so a method missing here cannot be reached
// from a clip. "KillPlayer" is absent, and a test below relies on that.
KV_REGISTER(ClipEventProbe) {
    t.Method(Name("AtStart"), &ClipEventProbe::AtStart)
        .Method(Name("Mid"), &ClipEventProbe::Mid)
        .Method(Name("AtEnd"), &ClipEventProbe::AtEnd)
        .Method(Name("HurtTarget"), &ClipEventProbe::HurtTarget)
        .Method(Name("AnimationHurt"), &ClipEventProbe::AnimationHurt)
        .Method(Name("TurnLightOn"), &ClipEventProbe::TurnLightOn)
        .Method(Name("ShowText"), &ClipEventProbe::ShowText)
        .Method(Name("TurnCamera"), &ClipEventProbe::TurnCamera)
        .Method(Name("Delayed"), &ClipEventProbe::Delayed);
}
KV_REGISTER(ClipEventEcho) { t.Method(Name("Mid"), &ClipEventEcho::Mid); }

class ClipEventsTest : public AnimTest {
protected:
    // The base class sets up first, since the player is made in the engine it prepares. The probe
    // must sit on the player's own object to hear its events.
    void SetUp() override {
        AnimTest::SetUp();
        Heard().clear();
        anim = Player();
        probe = anim->gameObject()->AddComponent<ClipEventProbe>();
    }
    // Events at both ends and in the middle of a 1 s clip.
    AnimationClip* Cycle(WrapMode wrap) {
        // The events are listed out of time order, so the order AtStart, Mid, AtEnd in the results
        // comes from their times and not from the list.
        return Clip("Cycle", 1.0f, wrap, {Event(1.0f, "AtEnd"), Event(0.0f, "AtStart"), Event(0.5f, "Mid")});
    }
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const auto& h : Heard())
            if (h != "Update" && h != "LateUpdate") out.push_back(h);
        return out;
    }
    Animation* anim = nullptr;
    ClipEventProbe* probe = nullptr;
};

// Twenty steps of 0.125 s carry a 1 s clip through two and a half passes. A step that lands
// exactly on an event fires it, and the next step, which starts there, does not fire it again: Mid
// at 0.5 is heard at 0.5 and not at 0.625.
TEST_F(ClipEventsTest, EachEventFiresOncePerPassAtItsTime) {
    using V = std::vector<std::string>;
    struct Case {
        const char* what;
        WrapMode wrap;
        float speed;
        V expected;
        bool playingAfter;
    };
    // Where a loop wraps, both ends fire in the same frame, the end being left first: AtEnd@1 then
    // AtStart@1, or the reverse when played backwards. In a ping-pong the turn belongs to both
    // passes but counts once. Once and ClampForever fire the same events and differ only in
    // whether the state still plays afterwards.
    const Case cases[] = {
        {"loop", WrapMode::Loop, 1.0f,
         V{"AtStart@0.125", "Mid@0.5", "AtEnd@1", "AtStart@1", "Mid@1.5", "AtEnd@2", "AtStart@2", "Mid@2.5"}, true},
        {"once, the end event included", WrapMode::Once, 1.0f, V{"AtStart@0.125", "Mid@0.5", "AtEnd@1"}, false},
        {"clamp forever", WrapMode::ClampForever, 1.0f, V{"AtStart@0.125", "Mid@0.5", "AtEnd@1"}, true},
        {"ping-pong: a turn fires once", WrapMode::PingPong, 1.0f,
         V{"AtStart@0.125", "Mid@0.5", "AtEnd@1", "Mid@1.5", "AtStart@2", "Mid@2.5"}, true},
        {"loop played backwards", WrapMode::Loop, -1.0f,
         V{"AtEnd@0.125", "Mid@0.5", "AtStart@1", "AtEnd@1", "Mid@1.5", "AtStart@2", "AtEnd@2", "Mid@2.5"}, true},
        {"once played backwards", WrapMode::Once, -1.0f, V{"AtEnd@0.125", "Mid@0.5", "AtStart@1"}, false},
        {"ping-pong played backwards", WrapMode::PingPong, -1.0f,
         V{"AtEnd@0.125", "Mid@0.5", "AtStart@1", "Mid@1.5", "AtEnd@2", "Mid@2.5"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Get().Reset();
        Heard().clear();
        anim = Player();
        anim->gameObject()->AddComponent<ClipEventProbe>();
        anim->AddClip(Cycle(c.wrap));
        // The state exists only once its clip is added, and the speed is set before Play. At speed
        // -1 the first event heard is AtEnd, so play enters from the clip's end.
        anim->State(Name("Cycle")).SetSpeed(c.speed);
        anim->Play(Name("Cycle"));
        Steps(20);  // 2.5 s
        EXPECT_EQ(Events(), c.expected);
        EXPECT_EQ(anim->IsPlaying(Name("Cycle")), c.playingAfter);
    }
}

TEST_F(ClipEventsTest, EventsComeAfterUpdateAndDelayedCallsAndBeforeLateUpdate) {
    anim->AddClip(Clip("Tick", 1.0f, WrapMode::Loop, {Event(0.25f, "Mid")}));
    anim->Play(Name("Tick"));
    // A delay of 0.2 s falls between the first step (0.125) and the second (0.25), so the call
    // comes due in the same frame as the event at 0.25.
    probe->Invoke(Name("Delayed"), 0.2f);
    Steps(2);
    // The first frame leaves just two entries, Update and LateUpdate, and skipping them leaves the
    // second frame alone.
    const std::vector<std::string> frame2(Heard().begin() + 2, Heard().end());
    EXPECT_EQ(frame2, (std::vector<std::string>{"Update", "Delayed@0.25", "Mid@0.25", "LateUpdate"}));
}

TEST_F(ClipEventsTest, HandlersGetTheEventsValue) {
    anim->AddClip(Resources::Load<AnimationClip>("Anim/Test/Punch"));  // HurtTarget, AnimationHurt 12.5, TurnLightOn 1
    anim->AddClip(Clip("Cutscene", 0.5f, WrapMode::Once,
                       {Event(0.125f, "ShowText", std::string("GAMESAVED")), Event(0.25f, "TurnCamera", true)}));
    // On a layer of its own, the second Play does not stop Punch, so the events of both clips
    // interleave.
    anim->State(Name("Cutscene")).SetLayer(1);
    anim->Play(Name("Punch"));
    anim->Play(Name("Cutscene"));
    // Six steps reach 0.75 s, the time of the last event, TurnLightOn.
    Steps(6);
    EXPECT_EQ(Events(), (std::vector<std::string>{"ShowText GAMESAVED@0.125", "HurtTarget@0.25", "TurnCamera true@0.25",
                                                  "AnimationHurt 12.5@0.5", "TurnLightOn 1@0.75"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
}

TEST_F(ClipEventsTest, EveryComponentHearsAndAMissingReceiverIsAnError) {
    anim->gameObject()->AddComponent<ClipEventEcho>();
    // One clip holds three cases: Mid has two receivers, KillPlayer has none, and TurnLightOn
    // takes an int but is given 2.5. The failure at 0.5 does not keep the event at 0.75 from being
    // tried.
    anim->AddClip(Clip("Swing", 1.0f, WrapMode::Once,
                       {Event(0.25f, "Mid"), Event(0.5f, "KillPlayer"), Event(0.75f, "TurnLightOn", 2.5f)}));
    anim->Play(Name("Swing"));
    Steps(8);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Mid@0.25", "Echo.Mid@0.25"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AnimationEvent KillPlayer of clip Swing on Body has no receiver!"))
        << log.Dump();
    // A value of the wrong kind is refused by the handler's table, not passed on.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed to call function TurnLightOn")) << log.Dump();
}

TEST_F(ClipEventsTest, NoEventsWhileDisabledOrInactive) {
    anim->AddClip(Clip("Tick", 0.5f, WrapMode::Loop, {Event(0.25f, "Mid")}));
    anim->Play(Name("Tick"));
    anim->SetEnabled(false);  // the ragdoll switches the player off
    // Eight steps are 1 s, two whole passes of this clip, and the same again follows while the
    // object is inactive. None of those passes is made up for later: two steps after the object
    // returns, a single Mid is heard, at 2.25.
    Steps(8);
    anim->SetEnabled(true);
    anim->gameObject()->SetActive(false);
    Steps(8);
    EXPECT_TRUE(Events().empty());
    anim->gameObject()->SetActive(true);
    Steps(2);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Mid@2.25"}));
}

TEST_F(ClipEventsTest, AHandlerThatHidesTheObjectEndsTheFramesEvents) {
    probe->hideOnHurt = true;
    // Both events share the time 0.5 and so the same frame. HurtTarget is listed first and hides
    // the object, which must keep Mid from being called.
    anim->AddClip(Clip("Jab", 1.0f, WrapMode::Once, {Event(0.5f, "HurtTarget"), Event(0.5f, "Mid")}));
    anim->Play(Name("Jab"));
    Steps(4);
    EXPECT_EQ(Events(), (std::vector<std::string>{"HurtTarget@0.5"}));
}

// Events fire as a state's time passes them: once a handler has stopped,
// rewound or replaced a state, the rest of that pass is never reached.
TEST_F(ClipEventsTest, AHandlerThatStopsAStateEndsItsPass) {
    using V = std::vector<std::string>;
    // Each act runs from within HurtTarget, and heard is what the whole frame then yields.
    struct Case {
        const char* name;
        void (*act)(Animation&);
        V heard;
    };
    // The "nothing" row is the yardstick: Combo's events come first, then Other's, all at 0.5
    // because a single frame covers them. Acts that end Combo's pass lose AtEnd, acts that end
    // Other lose Mid, and stopping everything loses both.
    const Case cases[] = {
        {"nothing", [](Animation&) {}, {"HurtTarget@0.5", "AtEnd@0.5", "Mid@0.5"}},
        {"stop it", [](Animation& a) { a.Stop(Name("Combo")); }, {"HurtTarget@0.5", "Mid@0.5"}},
        {"stop the other", [](Animation& a) { a.Stop(Name("Other")); }, {"HurtTarget@0.5", "AtEnd@0.5"}},
        {"stop all", [](Animation& a) { a.Stop(); }, {"HurtTarget@0.5"}},
        {"play another on its layer", [](Animation& a) { a.Play(Name("Idle")); }, {"HurtTarget@0.5", "Mid@0.5"}},
        {"re-add it",
         [](Animation& a) { a.AddClip(a.GetClip(Name("Combo")), Name("Combo")); },
         {"HurtTarget@0.5", "Mid@0.5"}},
        {"rewind it", [](Animation& a) { a.Rewind(Name("Combo")); }, {"HurtTarget@0.5", "Mid@0.5"}},
        {"switch it off",
         [](Animation& a) { a.State(Name("Combo")).SetEnabled(false); },
         {"HurtTarget@0.5", "Mid@0.5"}},
        {"remove the other", [](Animation& a) { a.RemoveClip(Name("Other")); }, {"HurtTarget@0.5", "AtEnd@0.5"}},
        // A cross-fade keeps the old state playing while it fades out.
        {"cross-fade away",
         [](Animation& a) { a.CrossFade(Name("Idle"), 0.3f); },
         {"HurtTarget@0.5", "AtEnd@0.5", "Mid@0.5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Get().Reset();
        Time::state().maximumDeltaTime = 0.5f;  // the one long frame below is not cut short
        Heard().clear();
        anim = Player();
        probe = anim->gameObject()->AddComponent<ClipEventProbe>();
        probe->onHurt = c.act;
        anim->AddClip(Clip("Combo", 1.0f, WrapMode::Once, {Event(0.25f, "HurtTarget"), Event(0.375f, "AtEnd")}));
        anim->AddClip(Clip("Other", 1.0f, WrapMode::Loop, {Event(0.375f, "Mid")}));
        // Idle has no events, so switching to it adds nothing to the list. It stays on Combo's
        // layer, which is why playing it stops Combo but leaves Other alone.
        anim->AddClip(Clip("Idle", 1.0f, WrapMode::Loop));
        anim->State(Name("Other")).SetLayer(1);
        anim->Play(Name("Combo"));
        anim->Play(Name("Other"));
        // One 0.5 s frame passes 0.25 and 0.375 together, so AtEnd and Mid are still to come when
        // HurtTarget acts.
        Frames(1, 0.5f);
        EXPECT_EQ(Events(), c.heard);
    }
}

// A cross-fade ends in the frame its length is reached, at 60 and at 30
// frames a second, for the lengths the game uses: an attack faded out there
// never reaches an event just past it.
TEST_F(ClipEventsTest, AFadeEndsInTheFrameItsTimeIsReached) {
    const float lengths[] = {0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.4f, 0.5f, 0.6f, 0.75f, 1.0f};
    for (int fps : {60, 30}) {
        const float dt = 1.0f / static_cast<float>(fps);
        for (float length : lengths) {
            SCOPED_TRACE(fmt::format("{} s at {} fps", length, fps));
            // Lengths that are not a whole number of frames round up to the first frame at or past
            // them: 0.25 s at 30 fps is 7.5 frames, so 8. Rounding also keeps a product just under
            // a whole number from losing a frame.
            const int frames = static_cast<int>(std::lround(length * static_cast<float>(fps)));
            Engine::Get().Reset();
            Heard().clear();
            anim = Player();
            anim->gameObject()->AddComponent<ClipEventProbe>();
            // The event lies half a frame after the fade's last frame: for 8 frames at 30 fps, 8.5
            // / 30, or about 0.283 s. Attack is 2 s long, so only the fade can keep it from
            // getting there.
            const float hit = (static_cast<float>(frames) + 0.5f) * dt;
            anim->AddClip(Clip("Attack", 2.0f, WrapMode::Once, {Event(hit, "HurtTarget")}));
            anim->AddClip(Clip("Idle", 1.0f, WrapMode::Loop));
            anim->Play(Name("Attack"));
            anim->CrossFade(Name("Idle"), length);
            // One frame short of the length, both states must still be running. The next frame
            // ends the fade.
            Frames(frames - 1, dt);
            EXPECT_TRUE(anim->State(Name("Idle")).fading());
            EXPECT_TRUE(anim->IsPlaying(Name("Attack")));
            Frames(1, dt);
            EXPECT_FALSE(anim->State(Name("Idle")).fading());
            EXPECT_FLOAT_EQ(anim->State(Name("Idle")).weight(), 1.0f);
            EXPECT_FALSE(anim->IsPlaying(Name("Attack")));
            // This frame would pass the event if Attack were still playing.
            Frames(1, dt);
            EXPECT_TRUE(Events().empty());
        }
    }
}

// A clip far shorter than a frame goes round too often to fire every pass:
// the passes in between are skipped with a warning, and a clip too short to
// place the state's time in at all fires nothing.
TEST_F(ClipEventsTest, AClipFarShorterThanAFrameIsBounded) {
    struct Case {
        float length;
        WrapMode wrap;
        float speed;
        const char* warning;
        std::size_t maxEvents;  // over three frames
    };
    const char* tooShort = "is too short for its time";
    const char* tooMany = "loops more than 64 times in one frame";
    // A 0.125 s step holds 125 passes of a 1 ms clip, well over the 64 named in the warning, yet
    // at most nine events may come from three frames. At 1e-30 s the step is some 1e29 passes, too
    // many for a float to hold a place within one, so nothing may fire.
    const Case cases[] = {
        {1e-30f, WrapMode::Loop, 1.0f, tooShort, 0},     {1e-30f, WrapMode::Loop, -1.0f, tooShort, 0},
        {1e-30f, WrapMode::PingPong, 1.0f, tooShort, 0}, {1e-30f, WrapMode::PingPong, -1.0f, tooShort, 0},
        {1e-3f, WrapMode::Loop, 1.0f, tooMany, 9},       {1e-3f, WrapMode::PingPong, -1.0f, tooMany, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} s {} at speed {}", c.length, WrapModeName(c.wrap), c.speed));
        Engine::Get().Reset();
        Heard().clear();
        // The log is emptied for each row, so a warning left by an earlier row cannot satisfy this
        // one.
        log.Clear();
        anim = Player();
        anim->gameObject()->AddComponent<ClipEventProbe>();
        anim->AddClip(Clip("Flicker", c.length, c.wrap, {Event(0.0f, "Mid")}));
        anim->State(Name("Flicker")).SetSpeed(c.speed);
        anim->Play(Name("Flicker"));
        Steps(3);
        EXPECT_TRUE(anim->IsPlaying(Name("Flicker")));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning)) << log.Dump();
        EXPECT_LE(Events().size(), c.maxEvents);
    }
}

TEST_F(ClipEventsTest, ReAddingTheClipDoesNotDoubleItsEvents) {
    AnimationClip* tick = Clip("Tick", 0.5f, WrapMode::Loop, {Event(0.25f, "Mid")});
    anim->AddClip(tick);
    anim->Play(Name("Tick"));
    Steps(1);
    // Adding and playing again starts the state over at 0.125 s, so Mid comes at 0.375 and 0.875
    // instead of 0.25 and 0.75. Events registered twice would show as doubled entries.
    anim->AddClip(tick);  // a revival registers every clip again
    anim->AddClip(tick);
    anim->Play(Name("Tick"));
    Steps(8);  // two passes
    EXPECT_EQ(Events(), (std::vector<std::string>{"Mid@0.375", "Mid@0.875"}));
}

TEST_F(ClipEventsTest, SettingTheTimeFiresTheEventsThere) {
    anim->AddClip(Cycle(WrapMode::Once));
    anim->Play(Name("Cycle"));
    Steps(2);
    // Two steps have taken the state to 0.25. Rewinding puts it back on the event at 0, which the
    // next step fires a second time, at 0.375.
    anim->Rewind(Name("Cycle"));
    Steps(1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"AtStart@0.125", "AtStart@0.375"}));
}

}  // namespace
