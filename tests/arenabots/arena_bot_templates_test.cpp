// Every arena-bot template: it loads without a complaint, carries its kind on
// the arena side's tag, names itself as its respawn key, and answers the
// knife through its kind alone.
#include <string>

#include "arenabots/ambush_hit_guy.h"
#include "arenabots/ambush_lumberjack.h"
#include "arenabots/ambush_melee_guy.h"
#include "arenabots/arena_hit_guy.h"
#include "arenabots/arena_lumberjack.h"
#include "arenabots/arena_melee.h"
#include "arenabots/arena_tommy.h"
#include "arenabots/arena_zil.h"
#include "arenabots/slave.h"
#include "arenabots/tsantsa_runner.h"
#include "support/arena_bot_fixture.h"

namespace {

// Pairs each of nine template paths with the kind name its bot must report, and runs one shared
// body over the pairs. That body builds the level, spawns the bot by its path and lets one frame
// pass, comparing the log's warnings and errors before and after. The boss runner is checked
// apart, through a typed Bot call, with a TsantsaPoint object placed first.
struct TemplateCase {
    const char* key;
    const char* kind;
};

class ArenaBotTemplates : public kvtest::ArenaBotTest, public testing::WithParamInterface<TemplateCase> {};

TEST_P(ArenaBotTemplates, LoadsAsItsKindOnTheArenaSide) {
    const TemplateCase& c = GetParam();
    BuildArena({0, 0, 20});
    const auto complaints = [this] {
        return log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error);
    };
    // Taken after the arena is built and before the bot exists, so noise from the level itself
    // cannot fail the case.
    const auto levelOwn = complaints();
    korvane::ArenaBot* b = Bot(c.key, {0, 0, 0});
    // A fatal check, because the lines below dereference the pointer.
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetType().name(), c.kind);
    EXPECT_EQ(b->gameObject()->tag(), "Gangster");
    EXPECT_EQ(b->mainDamageRec->respawnPath, c.key);
    EXPECT_NE(b->Agent(), nullptr);
    Frames(1);
    // The knife asks the kind itself for its clips.
    EXPECT_EQ(b->GetComponent<korvane::ProtoEnemy>(), b);
    EXPECT_EQ(complaints(), levelOwn) << log.Dump();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ArenaBotTemplates,
    testing::Values(TemplateCase{"Arena/Slave", "Slave"}, TemplateCase{"Arena/HitGuy", "ArenaHitGuy"},
                    TemplateCase{"Arena/MeleeGuy", "ArenaMelee"}, TemplateCase{"Arena/Lumberjack", "ArenaLumberjack"},
                    TemplateCase{"Arena/Tommy", "ArenaTommy"}, TemplateCase{"Arena/Zil", "ArenaZil"},
                    TemplateCase{"Ambush/HitGuy", "AmbushHitGuy"}, TemplateCase{"Ambush/MeleeGuy", "AmbushMeleeGuy"},
                    TemplateCase{"Ambush/Lumberjack", "AmbushLumberjack"}));

// TEST_F works on this parameterised fixture because the body never calls GetParam, which has no
// value outside a TEST_P.
TEST_F(ArenaBotTemplates, TheRunnerBossIsARunnerWithItsNameTranslated) {
    BuildArena({0, 0, 20});
    Create("TsantsaPoint")->transform()->SetPosition({0, 0, 100});
    auto* r = Bot<korvane::TsantsaRunner>("Bosses/TsantsaRunner", {0, 0, 0});
    Frames(1);
    EXPECT_EQ(r->mainDamageRec->respawnPath, "Bosses/TsantsaRunner");
    EXPECT_NE(r->bossNameCode, "TSANTSARUNNER");
}

}  // namespace
