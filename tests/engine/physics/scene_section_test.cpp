/*
 * Loads two scene files in turn to check that physics settings written in a scene take effect, and
 * that a scene without them gets the defaults back.
 */
#include <fstream>

#include "engine/physics/physics.h"
#include "engine/scene/scene_manager.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

class PhysicsSectionTest : public kvtest::EngineTest {};

TEST_F(PhysicsSectionTest, ASceneSetsItsLayerMatrixAndGravityAndTheNextStartsAfresh) {
    auto dir = kvtest::MakeTempDir("physics-section");
    std::ofstream(dir / "A.scene.json") << R"({"physics": {"ignoreLayerCollisions": [[8, 15], [40, 1]],
                                              "gravity": [0, -20, 0]}, "objects": []})";
    std::ofstream(dir / "B.scene.json") << R"({"objects": []})";
    ASSERT_TRUE(SceneManager::LoadSceneFile(dir / "A.scene.json"));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 15));
    // Order within a pair does not matter: [8, 15] also covers 15 against 8. The pair [40, 1] is
    // refused with a warning, without spoiling the valid one.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(15, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
    EXPECT_EQ(Physics::gravity(), Vector3(0, -20, 0));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "ignoreLayerCollisions takes pairs of layers in 0..31"));
    ASSERT_TRUE(SceneManager::LoadSceneFile(dir / "B.scene.json"));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 15));
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
}

}  // namespace
