#pragma once
// The common test fixture: a fresh engine (empty scene, clocks at zero, no
// pending calls), a captured log, an empty in-memory store and the tests'
// own resources.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"

namespace kvtest {

// Folder of the tests' data files (tests/data).
std::filesystem::path DataDir();
// A fresh, empty temporary folder, removed by the fixture at teardown.
std::filesystem::path MakeTempDir(const std::string& tag);

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::Scene& scene() { return engine::CurrentScene(); }
    engine::GameObject* Create(const std::string& name, engine::Transform* parent = nullptr) {
        return scene().CreateGameObject(name, parent);
    }
    // Fixed frames of real time `dt` (60 per second by default).
    void Frames(int n, float dt = 1.0f / 60.0f) { engine::Engine::Get().RunFrames(n, dt); }
    void Seconds(float gameSeconds, float dt = 1.0f / 60.0f) { engine::Engine::Get().RunSeconds(gameSeconds, dt); }

    engine::LogCapture log;
};

}  // namespace kvtest
