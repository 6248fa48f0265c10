// The free support bot beside the player in a small yard: a thug walks in,
// the two trade fire until the thug is down, and when the player walks on
// the bot comes along.
#include "arena/arena_status.h"
#include "arena/support_bot.h"
#include "arena/support_messages.h"
#include "enemies/main_damage_reciever.h"
#include "enemies/ubot.h"
#include "engine/math/vector.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_data.h"
#include "support/soldier_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class SupportBotScenario : public kvtest::SoldierSceneTest {};

TEST_F(SupportBotScenario, TheBotShootsTheThugDownAndFollowsThePlayer) {
    korvane::ArenaStatus::waveInProgress = false;
    BuildSoldierLevel({0, 0, 0});
    Wall({6, 1.5f, 10}, {1, 3, 30});
    Wall({-6, 1.5f, 10}, {1, 3, 30});
    BuildMesh();
    auto load = [](const char* path) { return engine::Resources::Load<engine::Template>(path); };
    GameObject* botObject = engine::Instantiate(load("Prefabs/Support/SupportStorm"), {1, 0, 1}, engine::kIdentity);
    ASSERT_NE(botObject, nullptr) << log.Dump();
    botObject->SendMessage(korvane::kTurnArenaMode);
    auto* bot = botObject->GetComponent<korvane::SupportBot>();
    GameObject* thug = engine::Instantiate(load("Prefabs/Enemies/Thug/ShotgunGuy"), {0, 0, 16}, engine::Euler(0, 180, 0));
    ASSERT_NE(thug, nullptr) << log.Dump();
    auto* thugHealth = thug->GetComponent<korvane::MainDamageReciever>();

    for (int frame = 0; frame < 30 * 60 && !thugHealth->dead; ++frame) Frames(1);
    EXPECT_TRUE(thugHealth->dead) << "the thug is still standing, bot in " << bot->currentAction.stateName();
    EXPECT_EQ(bot->targetObject.get(), thug->transform());

    // Whatever the thug did to it, the bot is up again with no wave running.
    Seconds(4);
    EXPECT_FALSE(bot->GetComponent<korvane::MainDamageReciever>()->dead);
    EXPECT_EQ(botObject->layer(), 13);

    player->transform()->SetPosition({0, 0, 12});
    Seconds(6);
    EXPECT_LT(engine::Distance(bot->transform()->position(), player->transform()->position()), 5.5f)
        << bot->currentAction.stateName();
}

}  // namespace
