// The perception queries against small scenes of bodies and walls.
#include <cmath>
#include <set>

#include "enemies/ai_helper.h"
#include "engine/base/random.h"
#include "engine/math/mathf.h"
#include "engine/math/vector.h"
#include "support/enemy_fixture.h"

namespace {

using engine::Vector3;
using korvane::AIHelper;

// The search functions report success by their return value and put the transform they found in
// the static slot AIHelper::enemy. SetUp fills that slot with a known transform, so a test can
// tell a search that left the slot alone from one that wrote to it or cleared it.
class AIHelperTest : public kvtest::EnemySceneTest {
protected:
    void SetUp() override {
        EnemySceneTest::SetUp();
        sentinel = Create("Earlier find")->transform();
        AIHelper::enemy = sentinel;
    }
    // Gives a point on the ground at an angle from +z, the way a Looker faces by default, turning
    // towards +x. For example At(90, 5) is about (5, 0, 0).
    static Vector3 At(float degreesOffForward, float distance) {
        const float r = degreesOffForward * engine::Mathf::kDeg2Rad;
        return {std::sin(r) * distance, 0, std::cos(r) * distance};
    }
    engine::Transform* sentinel = nullptr;
};

TEST_F(AIHelperTest, ArrivalIsStrictAndCountsHeight) {
    struct Case {
        Vector3 target;
        float stop;
        // In the last case the ground distance is only 1, but with the height it is sqrt(1 + 1.44)
        // = 1.56, which is more than 1.5. In the first case the distance equals the stop distance,
        // and that is not yet an arrival.
        bool arrived;
    } cases[] = {{{1.5f, 0, 0}, 1.5f, false}, {{1.49f, 0, 0}, 1.5f, true}, {{1, 1.2f, 0}, 1.5f, false}};
    for (const Case& c : cases)
        EXPECT_EQ(AIHelper::ArrivedAtPosition({0, 0, 0}, c.target, c.stop), c.arrived) << c.target.x << " " << c.stop;
}

TEST_F(AIHelperTest, TheConeIsStrictAndAHalfWidth) {
    engine::Transform* ai = Looker({0, 0, 0});
    struct Case {
        float off;
        float cone;
        // The cone value is the angle allowed to each side, not the full width: with 60, a body 59
        // degrees off is seen and one 61 degrees off is not. The limit itself is excluded, so even
        // a cone of 180 misses a body directly behind.
        bool seen;
    } cases[] = {{59, 60, true},   {61, 60, false},   {89, 90, true}, {90, 90, false},
                 {120, 180, true}, {180, 180, false}, {0, 0.5f, true}};
    for (const Case& c : cases) {
        engine::Transform* other = Looker(At(c.off, 5));
        EXPECT_EQ(AIHelper::InViewAngle(ai, other, c.cone), c.seen) << c.off << " in " << c.cone;
    }
    // Standing on the same spot counts as straight ahead.
    EXPECT_TRUE(AIHelper::InViewAngle(ai, Looker({0, 0, 0}, 90), 1));
}

TEST_F(AIHelperTest, FoundEnemyTakesTheNearestVisibleWhateverTheOverlapOrder) {
    // Both creation orders are run, because taking the first overlap would pass one of them by
    // luck. The near body is about 3 m away and the far one about 5 m in each run.
    for (bool nearFirst : {true, false}) {
        engine::Engine::Get().Reset();
        // The reset ends the objects of the previous run, the sentinel included, so the slot
        // starts this run empty.
        AIHelper::enemy = nullptr;
        engine::Transform* ai = Looker({0, 0, 0});
        engine::GameObject* a = Body(nearFirst ? "Near" : "Far", {0, 0, nearFirst ? 3.0f : 5.0f}, "Swat");
        engine::GameObject* b = Body(nearFirst ? "Far" : "Near", {0.5f, 0, nearFirst ? 5.0f : 3.0f}, "Swat");
        ASSERT_TRUE(AIHelper::FoundEnemy(ai, 20, 90, kvtest::kSightMask, "Swat"));
        EXPECT_EQ(AIHelper::enemy.get(), (nearFirst ? a : b)->transform());
    }
}

TEST_F(AIHelperTest, FoundEnemyKeepsTheFirstOfEquallyNearCandidates) {
    engine::Transform* ai = Looker({0, 0, 0});
    // Both bodies are exactly 5 m away, as 3, 4, 5 is a right triangle. A later candidate must be
    // strictly nearer to replace the one already held.
    engine::GameObject* first = Body("Right", {3, 0, 4}, "Player", kvtest::kPlayerLayer);
    Body("Left", {-3, 0, 4}, "Swat");
    ASSERT_TRUE(AIHelper::FoundEnemy(ai, 20, 90, kvtest::kSightMask, "Swat"));
    EXPECT_EQ(AIHelper::enemy.get(), first->transform());
}

TEST_F(AIHelperTest, FoundEnemyTagsAndSight) {
    struct Case {
        const char* tag;
        Vector3 at;
        bool wall;
        // The search uses a radius of 20 and looks for "Swat". The body's sphere has a radius of
        // 0.5, so at 20.2 it still reaches in to 19.7 and overlaps, but the pivot's distance
        // decides and rejects it.
        bool found;
    } cases[] = {
        {"Player", {0, 0, 6}, false, true},  // the player whatever side is hunted
        {"EveryonesEnemy", {0, 0, 6}, false, true},
        {"Swat", {0, 0, 6}, false, true},
        {"Gangster", {0, 0, 6}, false, false},  // its own side
        {"EveryonesEnemyInactive", {0, 0, 6}, false, false},
        {"Player", {0, 0, 6}, true, false},  // the raised line meets the wall
        {"Player", {0, 0, 19.9f}, false, true},
        {"Player", {0, 0, 20}, false, false},     // exactly at the radius
        {"Player", {0, 0, 20.2f}, false, false},  // its sphere touches, its pivot is beyond the radius
        {"Player", {0, 0, -6}, false, false},     // behind
    };
    for (const Case& c : cases) {
        engine::Engine::Get().Reset();
        // Each case needs its own earlier find, since the reset has destroyed the fixture's
        // sentinel.
        engine::Transform* before = Create("Earlier")->transform();
        AIHelper::enemy = before;
        engine::Transform* ai = Looker({0, 0, 0});
        if (c.wall) Wall({0, 1, 3}, {4, 4, 0.2f});
        engine::GameObject* body = Body("Candidate", c.at, c.tag, kvtest::kBodyLayer, 0.5f);
        EXPECT_EQ(AIHelper::FoundEnemy(ai, 20, 90, kvtest::kSightMask, "Swat"), c.found) << c.tag << " " << c.at.z;
        // A failed search must leave the earlier find in the slot.
        EXPECT_EQ(AIHelper::enemy.get(), c.found ? body->transform() : before) << c.tag << " " << c.at.z;
    }
}

TEST_F(AIHelperTest, AWallBelowEyeHeightDoesNotHide) {
    engine::Transform* ai = Looker({0, 0, 0});
    // Walls are given by centre and size, so this one reaches from the ground to a height of 1,
    // and the raised line of sight passes over it.
    Wall({0, 0.5f, 3}, {4, 1, 0.2f});
    Body("Crouched", {0, 0, 6}, "Player", kvtest::kPlayerLayer);
    EXPECT_TRUE(AIHelper::FoundEnemy(ai, 20, 90, kvtest::kSightMask, "Swat"));
}

TEST_F(AIHelperTest, FoundBotEnemyWritesTheSlotBeforeItsSightTests) {
    engine::Transform* ai = Looker({0, 0, 0});
    Wall({0, 1, 2}, {1, 4, 0.2f});  // only the straight-ahead body is hidden
    // Blocked and near first: the farther visible one is never tested.
    engine::GameObject* blocked = Body("Blocked", {0, 0, 3}, "Gangster");
    Body("Visible", {3, 0, 4}, "Gangster");
    // Unlike FoundEnemy, this search settles on the first candidate in overlap order and stores it
    // before testing sight. On a false result the slot may therefore hold a hidden body, so
    // callers must check the return value before using it.
    EXPECT_FALSE(AIHelper::FoundBotEnemy(ai, 20, 180, kvtest::kSightMask, "Gangster"));
    EXPECT_EQ(AIHelper::enemy.get(), blocked->transform());

    engine::Engine::Get().Reset();
    ai = Looker({0, 0, 0});
    Wall({0, 1, 2}, {1, 4, 0.2f});
    // The same two bodies in the opposite order. The visible one is taken although the hidden one
    // is nearer, 3 m against 5 m, which shows that order decides here and not distance.
    engine::GameObject* visible = Body("Visible", {3, 0, 4}, "Gangster");
    Body("Blocked", {0, 0, 3}, "Gangster");
    EXPECT_TRUE(AIHelper::FoundBotEnemy(ai, 20, 180, kvtest::kSightMask, "Gangster"));
    EXPECT_EQ(AIHelper::enemy.get(), visible->transform());
}

TEST_F(AIHelperTest, FoundBotEnemyNeverTakesThePlayer) {
    engine::Transform* ai = Looker({0, 0, 0});
    Body("Player", {0, 0, 4}, "Player", kvtest::kPlayerLayer);
    // FoundEnemy accepts the player whatever tag it is given, but this search does not, and it
    // leaves the slot untouched.
    EXPECT_FALSE(AIHelper::FoundBotEnemy(ai, 20, 180, kvtest::kSightMask, "Gangster"));
    EXPECT_EQ(AIHelper::enemy.get(), sentinel);
}

TEST_F(AIHelperTest, RandomEnemySkipsItsOwnSideAndTheInactive) {
    engine::Transform* ai = Looker({0, 0, 0});
    Body("Friend", {1, 0, 0}, "Gangster");
    Body("Sleeper", {0, 0, 1}, "EveryonesEnemyInactive");
    // The tag means the opposite of what it means in FoundEnemy: here it names the searcher's own
    // side, whose bodies are skipped, and not the side being hunted.
    EXPECT_FALSE(AIHelper::FindRandomEnemyInRadius(ai, 15, kvtest::kSightMask, "Gangster"));
    EXPECT_EQ(AIHelper::enemy.get(), sentinel);

    engine::GameObject* foe = Body("Foe", {-1, 0, 0}, "Swat");
    // With one valid foe among three bodies, each seed must give that foe. A random pick that
    // could land on a skipped body and give up would fail for some seeds.
    for (uint64_t seed = 0; seed < 8; ++seed) {
        engine::Random::Seed(seed);
        ASSERT_TRUE(AIHelper::FindRandomEnemyInRadius(ai, 15, kvtest::kSightMask, "Gangster"));
        EXPECT_EQ(AIHelper::enemy.get(), foe->transform()) << seed;
    }
    EXPECT_FALSE(AIHelper::FindRandomEnemyInRadius(Looker({100, 0, 0}), 15, kvtest::kSightMask, "Gangster"));

    // Any foe in reach may be the pick.
    engine::GameObject* second = Body("Second foe", {0, 0, -1}, "Player", kvtest::kPlayerLayer);
    std::set<engine::Transform*> picked;
    // Fixed seeds keep the result repeatable, and 32 of them are enough for both foes to turn up.
    // The exact set comparison below also proves that the friend and the sleeper are never picked.
    for (uint64_t seed = 0; seed < 32; ++seed) {
        engine::Random::Seed(seed);
        ASSERT_TRUE(AIHelper::FindRandomEnemyInRadius(ai, 15, kvtest::kSightMask, "Gangster"));
        picked.insert(AIHelper::enemy.get());
    }
    EXPECT_EQ(picked, (std::set<engine::Transform*>{foe->transform(), second->transform()}));
}

// Adds a soldier, a threat and a group whose children are the possible refuges. As the threat
// stands towards +z, points with negative z lead away from it.
class SafePlaceTest : public AIHelperTest {
protected:
    // The soldier at the origin facing +z, the threat 5 m ahead of it.
    void SetUp() override {
        AIHelperTest::SetUp();
        ai = Looker({0, 0, 0});
        threat = Looker({0, 0, 5});
        group = Create("Group");
    }
    // Points become children of the group in the order they are made, and that order gives the
    // index used by GetChild.
    engine::Transform* Point(const Vector3& at) {
        auto* p = Create("Point", group->transform());
        p->transform()->SetPosition(at);
        return p->transform();
    }
    engine::Transform* ai = nullptr;
    engine::Transform* threat = nullptr;
    engine::GameObject* group = nullptr;
};

TEST_F(SafePlaceTest, KeepsOnlyWholeMetresOfTheBestDistance) {
    struct Case {
        float first, second;
        int expected;  // 0 the first point, 1 the second
    } cases[] = {{12.7f, 12.3f, 1}, {12.3f, 11.9f, 0}, {5.0f, 8.0f, 1}, {13.0f, 13.0f, 0}};
    for (const Case& c : cases) {
        // Loops over a copy of the child list, because SetParent(nullptr) removes the child from
        // the live list during the loop.
        for (auto* child : std::vector<engine::Transform*>(group->transform()->children())) child->SetParent(nullptr);
        // The second point is moved 1 aside, and its z is worked out so that its distance from the
        // soldier is still the table's number: for 12.3, z is -sqrt(151.29 - 1), about -12.26.
        engine::Transform* p[] = {Point({0, 0, -c.first}), Point({1, 0, -std::sqrt(c.second * c.second - 1)})};
        const Vector3 got = AIHelper::FindSafePlace(ai, threat, group);
        EXPECT_LT(engine::Distance(got, p[c.expected]->position()), 1e-4f) << c.first << " then " << c.second;
    }
}

TEST_F(SafePlaceTest, WithEveryPointTowardsTheThreatTheRandomDefaultStands) {
    Point({0, 0, 8});
    Point({3, 0, 4});
    Point({-2, 0, 1});
    Point({5, 0, 0});  // exactly on the side line: not away
    for (uint64_t seed = 0; seed < 6; ++seed) {
        engine::Random::Seed(seed);
        // Repeats the draw the function is expected to make: the same seed and the bounds 0 to 4,
        // upper end excluded, for four points. The seed is then set again so that the function
        // starts from the same state. An extra draw before this one in FindSafePlace would break
        // the match.
        const int pick = engine::Random::Range(0, 4);
        engine::Random::Seed(seed);
        EXPECT_EQ(AIHelper::FindSafePlace(ai, threat, group), group->transform()->GetChild(pick)->position()) << seed;
    }
}

TEST_F(SafePlaceTest, AGroupWithoutPointsGivesTheSoldiersOwnPlace) {
    EXPECT_EQ(AIHelper::FindSafePlace(ai, threat, group), ai->position());
    // An empty group and a null group are handled alike: the soldier's own position comes back,
    // and each call logs one error.
    EXPECT_EQ(AIHelper::FindSafePlace(ai, threat, nullptr), ai->position());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u) << log.Dump();
}

TEST_F(AIHelperTest, ProbablePositionIsWhereTheLookMeetsAWall) {
    engine::Transform* target = Looker({0, 0, 0});
    EXPECT_EQ(AIHelper::GetProbablisticPositionOf(target), target->position());  // open for 20 m
    // The near face of this wall is at 25 - 0.5 = 24.5, outside the 20 m look, so the target's own
    // position is still the answer.
    Wall({0, 2, 25}, {10, 4, 1});
    EXPECT_EQ(AIHelper::GetProbablisticPositionOf(target), target->position());  // beyond the look
    Wall({0, 2, 8.1f}, {10, 4, 0.2f});
    const Vector3 got = AIHelper::GetProbablisticPositionOf(target);
    EXPECT_NEAR(got.x, 0, 1e-4f);
    // The look runs at a height of 1.5, and the hit point is returned as it is, not lowered to the
    // ground. In z it meets the near face at 8.1 - 0.1 = 8.
    EXPECT_NEAR(got.y, 1.5f, 1e-4f);
    EXPECT_NEAR(got.z, 8, 1e-4f);
}

TEST_F(AIHelperTest, NextPatrolPointIsAnyPointOfTheGroupInItsOrder) {
    engine::GameObject* group = Create("Group");
    for (int i = 0; i < 3; ++i) Create("P" + std::to_string(i), group->transform());
    engine::Random::Seed(3);
    std::vector<int> expected;
    // Each call is expected to use exactly one draw over the child count. Any additional use of
    // the random generator would shift the later picks away from this list.
    for (int i = 0; i < 12; ++i) expected.push_back(engine::Random::Range(0, 3));
    engine::Random::Seed(3);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(AIHelper::GetNextPatrolPoint(group, nullptr), group->transform()->GetChild(expected[i])) << i;
    EXPECT_EQ(log.entries().size(), 0u) << log.Dump();
}

TEST_F(AIHelperTest, MissingPatrolPointsGiveNoneWithTheirLogLines) {
    // A null group gives a warning and an empty group an error, but both return null, so callers
    // must check the result before moving towards it.
    EXPECT_EQ(AIHelper::GetNextPatrolPoint(nullptr, nullptr), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Probably bot don't get pp's yet"));
    EXPECT_EQ(AIHelper::GetNextPatrolPoint(Create("Empty group"), nullptr), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Bot can't get random PP. Trying to get first PP"));
}

TEST_F(AIHelperTest, TheSlotIsEmptyAfterAnEngineReset) {
    // The slot is static and outlives any scene. SetUp left the sentinel in it, so this shows that
    // a reset clears the reference and does not leave it pointing at a destroyed object.
    engine::Engine::Get().Reset();
    EXPECT_FALSE(AIHelper::enemy);
}

}  // namespace
