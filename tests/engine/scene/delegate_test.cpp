#include "engine/scene/delegate.h"

#include "support/engine_fixture.h"

namespace {

using namespace engine;

const Name kAttack{"Attack"};

class Enemy : public Component {
    KV_COMPONENT(Enemy, Component)
public:
    std::vector<std::string> calls;
    virtual void Patrol() { calls.push_back("Enemy.Patrol"); }
    void Attack() { calls.push_back("Enemy.Attack"); }
    void Unnamed() {}
};

class Soldier : public Enemy {
    KV_COMPONENT(Soldier, Enemy)
public:
    void Patrol() override { calls.push_back("Soldier.Patrol"); }
    void Shout() { calls.push_back("Soldier.Shout"); }
};

// States named in registration: one by the entry, one by the macro, and one
// method whose message name names it too.
KV_REGISTER(Enemy) { t.State("Patrol", &Enemy::Patrol).Method(kAttack, &Enemy::Attack); }
KV_REGISTER(Soldier) { KV_STATE(Soldier, Shout); }

class DelegateTest : public kvtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        soldier = Create("Soldier")->AddComponent<Soldier>();
        enemy = Create("Enemy")->AddComponent<Enemy>();
    }
    Soldier* soldier = nullptr;
    Enemy* enemy = nullptr;
};

TEST_F(DelegateTest, VirtualAndDerivedMethodsDispatchToTheObjectsOwnOverride) {
    VoidFunction<Soldier> patrol(soldier, &Enemy::Patrol);  // a base method on a derived holder
    VoidFunction<Enemy> shout(soldier, &Soldier::Shout);    // a derived method on a base holder
    VoidFunction<Enemy> asBase = patrol;                    // a Soldier's state kept as an Enemy's
    VoidFunction<Enemy> onEnemy;
    onEnemy.Set(enemy, &Enemy::Patrol);

    EXPECT_TRUE(patrol());
    EXPECT_TRUE(shout());
    EXPECT_TRUE(asBase());
    EXPECT_TRUE(onEnemy());
    EXPECT_EQ(soldier->calls, (std::vector<std::string>{"Soldier.Patrol", "Soldier.Shout", "Soldier.Patrol"}));
    EXPECT_EQ(enemy->calls, (std::vector<std::string>{"Enemy.Patrol"}));
    EXPECT_FALSE(VoidFunction<Enemy>()());
}

TEST_F(DelegateTest, EqualWhenSameObjectAndSameMember) {
    const VoidFunction<Enemy> patrol(soldier, &Enemy::Patrol);
    struct Case {
        const char* what;
        VoidFunction<Enemy> other;
        bool equal;
    };
    const Case cases[] = {
        {"same object and member", VoidFunction<Enemy>(soldier, &Enemy::Patrol), true},
        {"the override is the same member", VoidFunction<Soldier>(soldier, &Soldier::Patrol), true},
        {"another member", VoidFunction<Enemy>(soldier, &Enemy::Attack), false},
        {"another object", VoidFunction<Enemy>(enemy, &Enemy::Patrol), false},
        {"empty", VoidFunction<Enemy>(), false},
    };
    for (const auto& c : cases) EXPECT_EQ(patrol == c.other, c.equal) << c.what;
    // The state-machine test reads without an object.
    EXPECT_TRUE(patrol == &Enemy::Patrol);
    EXPECT_FALSE(patrol == &Enemy::Attack);
    EXPECT_TRUE(VoidFunction<Enemy>() == nullptr);
}

TEST_F(DelegateTest, StateNamesComeFromRegistration) {
    struct Case {
        VoidFunction<Enemy> state;
        const char* name;
    };
    const Case cases[] = {
        {{soldier, &Enemy::Patrol}, "Patrol"},
        {{soldier, &Soldier::Patrol}, "Patrol"},  // an override keeps its base's name
        {{soldier, &Soldier::Shout}, "Shout"},    // named by the derived class only
        {{enemy, &Enemy::Attack}, "Attack"},      // a named method needs no second entry
        {{enemy, &Enemy::Unnamed}, "?"},
        {{}, "none"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.state.stateName(), c.name);
}

TEST_F(DelegateTest, ACallOnADestroyedObjectIsSkippedAndLoggedOnce) {
    VoidFunction<Enemy> state(soldier, &Soldier::Shout);
    Destroy(soldier->gameObject());
    EXPECT_TRUE(state());  // destroying takes effect at the end of the frame
    Frames(1);
    EXPECT_FALSE(state);
    EXPECT_FALSE(state());
    EXPECT_FALSE(state());
    EXPECT_EQ(log.Count(LogLevel::Warning, "the Shout of a destroyed Soldier was called: skipped"), 1u) << log.Dump();
    EXPECT_EQ(state.object(), nullptr);
}

}  // namespace
