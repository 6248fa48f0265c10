// The soldier's sides, tempers and stab table, and its record read from scene data.
#include <nlohmann/json.hpp>

#include "core/core_messages.h"
#include "enemies/enemy_classes.h"
#include "enemies/reactions.h"
#include "enemies/ubot.h"
#include "engine/scene/load_context.h"
#include "engine/scene/scene_data.h"
#include "support/enemy_fixture.h"

namespace {

using korvane::EnemyClasses;
using korvane::Reactions;
using korvane::StabReactions;

// Checks the soldier's fixed rules with plain function calls, then the fields of its record at
// three moments: after construction, after loading from JSON and after the spawners' messages. One
// field, foes, settles both tags: with Swat as its foes a soldier wears Gangster and hunts
// whatever is tagged Swat. The loading test relies on that rule, since it finds a soldier whose
// foes are Gangster by the tag Swat.
TEST(SoldierSides, ASoldierWearsTheOtherSidesTagAndHuntsItsFoes) {
    EXPECT_EQ(korvane::OwnTag(EnemyClasses::Swat), "Gangster");
    EXPECT_EQ(korvane::OwnTag(EnemyClasses::Gangster), "Swat");
    EXPECT_EQ(korvane::FoeTag(EnemyClasses::Swat), "Swat");
    EXPECT_EQ(korvane::FoeTag(EnemyClasses::Gangster), "Gangster");
}

TEST(SoldierTempers, OnlyABadassChangesAnything) {
    // Fearless gives the same answers as Normal to both questions.
    for (Reactions r : {Reactions::Normal, Reactions::Fearless}) {
        EXPECT_FALSE(korvane::ReloadsWhereItStands(r));
        EXPECT_FALSE(korvane::HitOnlyTurnsWhenCalm(r));
    }
    EXPECT_TRUE(korvane::ReloadsWhereItStands(Reactions::Badass));
    EXPECT_TRUE(korvane::HitOnlyTurnsWhenCalm(Reactions::Badass));
}

TEST(SoldierStabs, WhichStabsKill) {
    struct Case {
        StabReactions reaction;
        bool back, front;
    } cases[] = {{StabReactions::BothSides, true, true},
                 {StabReactions::FrontOnly, false, true},
                 {StabReactions::BackOnly, true, false},
                 {StabReactions::Ignore, false, false}};
    for (const Case& c : cases) {
        // The second argument is true for a stab from the front, so false asks about the back. The
        // table lists back before front in the same order.
        EXPECT_EQ(korvane::StabKills(c.reaction, false), c.back) << static_cast<int>(c.reaction);
        EXPECT_EQ(korvane::StabKills(c.reaction, true), c.front) << static_cast<int>(c.reaction);
    }
}

// Gives the record tests a scene and a log, which the plain rule tests above do without.
class UbotRecordTest : public kvtest::EnemySceneTest {};

TEST_F(UbotRecordTest, DefaultsAreTheDesignersStartingPoint) {
    // Not yet created: the constructor's values, before any step ran.
    auto* go = Create("Soldier");
    // The object is switched off before the component is added, so that the soldier's start-up
    // cannot run and change the constructor's values.
    go->SetActive(false);
    auto* s = go->AddComponent<korvane::Ubot>();
    // Both actions begin as Wait, so they have a state name before anything sets them.
    EXPECT_EQ(s->currentAction.stateName(), "Wait");
    EXPECT_EQ(s->nextAction.stateName(), "Wait");
    EXPECT_EQ(s->enemies, 8448);
    EXPECT_FLOAT_EQ(s->attackDistance, 10);
    EXPECT_EQ(s->viewDistance, 20);
    EXPECT_FLOAT_EQ(s->walkSpeed, 1);
    EXPECT_FLOAT_EQ(s->runSpeed, 3);
    EXPECT_FLOAT_EQ(s->completeTurnTime, 2);
    EXPECT_FLOAT_EQ(s->turnToPathSpeed, 2);
    EXPECT_TRUE(s->completelyCalm);
    EXPECT_EQ(s->foes, EnemyClasses::Swat);
    EXPECT_EQ(s->reaction, Reactions::Normal);
    EXPECT_EQ(s->stabReaction, StabReactions::BothSides);
}

TEST_F(UbotRecordTest, SceneDataSetsTheDesignersFieldsAndTheSpawnersMessagesTheirFlags) {
    auto doc = nlohmann::json::parse(R"({"objects": [
        {"name": "Soldier", "components": [{"type": "Ubot", "fields": {
            "foes": "Gangster", "reaction": "Badass", "stabReaction": "FrontOnly", "mute": true,
            "waitAtStart": true, "wasBornInEditor": true, "enemies": 256, "attackDistance": 7.5,
            "walkSpeed": 1.5, "runSpeed": 4}}]}]})");
    engine::LoadContext ctx("soldier");
    // The test stops here if loading fails, because every check below needs the loaded soldier.
    ASSERT_TRUE(engine::BuildScene(doc, scene(), ctx)) << log.Dump();
    // Created, it carries its instance number and the other side's tag.
    engine::GameObject* go = engine::GameObject::FindWithTag("Swat");
    // Finding nothing must end the test, since the pointer is used on the next line.
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->name(), "Soldier " + std::to_string(go->GetInstanceID()));
    auto* s = go->GetComponent<korvane::Ubot>();
    // No frame has been stepped, so the soldier is still in its first state.
    EXPECT_EQ(s->currentAction.stateName(), "Wait");
    EXPECT_EQ(s->foes, EnemyClasses::Gangster);
    EXPECT_EQ(s->reaction, Reactions::Badass);
    EXPECT_EQ(s->stabReaction, StabReactions::FrontOnly);
    EXPECT_TRUE(s->mute);
    EXPECT_TRUE(s->waitAtStart);
    EXPECT_TRUE(s->wasBornInEditor);
    EXPECT_EQ(s->enemies, 256);
    EXPECT_FLOAT_EQ(s->attackDistance, 7.5f);
    EXPECT_FLOAT_EQ(s->walkSpeed, 1.5f);
    EXPECT_FLOAT_EQ(s->runSpeed, 4);
    // waitAtStart came in as true from the data, yet this flag is a separate one and stays false
    // until the message arrives.
    EXPECT_FALSE(s->enemyIsWaitingAtPlace);
    go->SendMessage(korvane::kMakeEnemyWait);
    // The second order does not cancel the first: both flags are set afterwards.
    go->SendMessage(korvane::kMakeEnemyRun);
    EXPECT_TRUE(s->enemyIsWaitingAtPlace);
    EXPECT_TRUE(s->enemyMustRun);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Dump();
}

}  // namespace
