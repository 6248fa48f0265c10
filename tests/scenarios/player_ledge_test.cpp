// The player in a small level through the frame loop: the stick walks it off
// a ledge, the drop hurts, and a terminal plays its action on the player.
#include <string>

#include <fmt/format.h>

#include "engine/anim/animation_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/time.h"
#include "engine/math/quaternion.h"
#include "player/player_messages.h"
#include "support/player_fixture.h"

namespace {

using namespace engine;
using korvane::PlayerStateMachine;

std::string g_story;

// A level object of the use protocol: it plays its clip on the player and
// opens when the player's clip has run.
class Terminal : public Component {
    KV_COMPONENT(Terminal, Component)
public:
    std::unique_ptr<AnimationClip> use = AnimationClip::Make("UseTerminal", 1.5f);

    void StartAction(Transform* who) {
        auto* machine = PlayerStateMachine::stateMachine.Get();
        machine->ExternalAction(use.get(), use->length(), 0.1f, gameObject(), true);
        machine->RotateToOverTime(LookRotation(transform()->position() - who->position()), 0.3f);
        g_story += fmt::format("terminal used {:.1f};", Time::time());
    }
    void EndAction() {
        PlayerStateMachine::stateMachine->EndExternalAction(true);
        g_story += fmt::format("terminal opened {:.1f};", Time::time());
    }
};
KV_REGISTER(Terminal) {
    t.Method(korvane::kStartAction, &Terminal::StartAction).Method(korvane::kEndAction, &Terminal::EndAction);
}

class PlayerLedgeTest : public kvtest::PlayerTest {
protected:
    // The stick held for `seconds`, as the input controller writes it each frame.
    void Hold(const Vector2& stick, float seconds) {
        int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) {
            motion->movementVector = Vector3(stick, 0);
            Frames(1);
        }
    }
};

TEST_F(PlayerLedgeTest, WalkingOffALedgeHurtsAndATerminalHoldsThePlayerForItsClip) {
    g_story.clear();
    Box("Ledge", {0, 6, -3}, {6, 12, 6});  // top at 12 m, edge at z = 0
    BuildLevel({0, 12, -1});
    auto* terminal = Create("Terminal");
    terminal->transform()->SetPosition({0, 0, 6});
    terminal->SetTag("Action");
    terminal->AddComponent<Terminal>();
    auto* voice = player->GetComponent<AudioSource>();
    Frames(2);
    CountHitsInFull();

    Hold({0, 1}, 0.8f);  // off the edge
    Hold({0, 0}, 2.5f);  // the fall and the landing
    Vector3 landed = player->transform()->position();
    EXPECT_LT(landed.y, 0.2f);
    // The drop counts from where the real fall began, half a second or more
    // below the edge, so less than the whole 12 m costs 6 per metre.
    EXPECT_LT(health->health, 80.0f);
    EXPECT_GT(health->health, 25.0f);
    EXPECT_FALSE(health->dead);
    EXPECT_FALSE(psm->lockedState);
    bool cried = false;
    for (const auto& call : voice->calls()) cried |= call.clip.rfind("Hurt", 0) == 0;
    EXPECT_TRUE(cried) << "the landing is heard";

    // Walk up to the terminal and use it.
    Hold({0, 1}, 0.6f);
    weapons->LockSearchAt(terminal->transform());
    weapons->allowSearching = true;
    psm->ActionState();
    EXPECT_FALSE(pistol->activeSelf());
    Hold({0, 1}, 0.3f);  // the walk's momentum runs out
    Vector3 held = player->transform()->position();
    Hold({0, 1}, 0.9f);
    EXPECT_LT(glm::length(player->transform()->position() - held), 0.05f) << "no walking during the action";
    Hold({0, 0}, 0.4f);
    EXPECT_TRUE(pistol->activeSelf());
    EXPECT_TRUE(motor->canControl);
    Hold({1, 0}, 0.5f);
    EXPECT_GT(glm::length(player->transform()->position() - held), 0.5f) << "free again";

    float used = 0, opened = 0;
    ASSERT_EQ(std::sscanf(g_story.c_str(), "terminal used %f;terminal opened %f;", &used, &opened), 2) << g_story;
    EXPECT_NEAR(opened - used, 1.5f, 0.05f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
}

}  // namespace
