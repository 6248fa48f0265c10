/*
 * Checks engine-wide state that tests share: the rank order of the systems, the scene manager's
 * pending request and record of loads, and the local clock with the debug line count. The last two
 * cases end in Engine::Reset, after which a request, a record, a set clock or a count must be
 * gone.
 */
#include <fstream>
#include <vector>

#include "engine/base/local_clock.h"
#include "engine/render/debug_draw.h"
#include "engine/scene/scene_manager.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

class FrameTest : public kvtest::EngineTest {};

TEST_F(FrameTest, EngineSystemsRunInTheirFixedRankOrder) {
    using R = SystemRank;
    const std::vector<R> expected = {
        R::Input, R::Cursor,  R::Ui,     R::Physics, R::Navigation,    R::Animation, R::Particles, R::Video,
        R::Audio, R::Terrain, R::Screen, R::Device,  R::RunTimeAssets, R::Render,    R::Capture,   R::Application};
    EXPECT_EQ(Engine::Get().systemRanks(), expected);
    EXPECT_EQ(Engine::Get().systems().size(), expected.size());
}

TEST_F(FrameTest, TestsSeeThePendingLoadAndEveryLoadMade) {
    auto dir = kvtest::MakeTempDir("loads");
    std::ofstream(dir / "build.json") << R"({"scenes": ["Menu", "Level1"]})";
    std::ofstream(dir / "Menu.scene.json") << R"({"objects": []})";
    std::ofstream(dir / "Level1.scene.json") << R"({"objects": []})";
    ASSERT_TRUE(SceneManager::SetScenesFolder(dir));
    EXPECT_FALSE(SceneManager::pendingLoad());
    ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));

    SceneManager::LoadScene(1);
    EXPECT_EQ(SceneManager::pendingLoad(), (SceneLoad{1, ""}));
    SceneManager::LoadScene("Menu");
    EXPECT_EQ(SceneManager::pendingLoad(), (SceneLoad{-1, "Menu"}));  // the last request wins
    SceneManager::LoadScene("Level1");
    Frames(1);
    EXPECT_FALSE(SceneManager::pendingLoad());
    EXPECT_FALSE(SceneManager::LoadSceneNow("Nowhere"));
    // Menu was loaded by name, yet its entry carries index 0, its place in build.json. The two
    // replaced requests and the failed load of Nowhere leave no entry.
    EXPECT_EQ(SceneManager::loadsMade(), (std::vector<SceneLoad>{{0, "Menu"}, {1, "Level1"}}));

    // Left waiting without a frame, so the reset has both a request and a record to drop.
    SceneManager::LoadScene(0);
    Engine::Get().Reset();
    EXPECT_FALSE(SceneManager::pendingLoad());
    EXPECT_TRUE(SceneManager::loadsMade().empty());
}

TEST_F(FrameTest, LocalClockAndDebugLinesAreSetAndCountedUntilAReset) {
    const LocalDateTime fixed{2031, 2, 3, 4, 5, 6};
    LocalClock::Set(fixed);
    EXPECT_EQ(LocalClock::Now(), fixed);
    Debug::DrawLine({0, 0, 0}, {1, 0, 0});
    Debug::DrawRay({0, 0, 0}, {0, 1, 0}, Colors::red, 2.0f);
    EXPECT_EQ(Debug::drawCalls(), 2);

    Engine::Get().Reset();
    // The year check alone would also pass with the fixed 2031, so this line is what proves the
    // clock was released.
    EXPECT_NE(LocalClock::Now(), fixed);
    EXPECT_GE(LocalClock::Now().year, 2024);
    EXPECT_EQ(Debug::drawCalls(), 0);
}

}  // namespace
