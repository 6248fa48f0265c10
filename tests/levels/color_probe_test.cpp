// The screen tint from colour probes: the nearest-probes search, the blend
// and its half brightness, collecting the probes, the receiver's fade and the
// overlay pass.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/math/color.h"
#include "engine/render/camera.h"
#include "engine/render/image_effect.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "levels/color_probe.h"
#include "levels/color_probe_controller.h"
#include "levels/color_probe_manager.h"
#include "levels/receiver.h"
#include "levels/screen_color.h"
#include "support/engine_fixture.h"

namespace {

using engine::Color;
using engine::Vector3;
using korvane::ColorProbeController;
using korvane::ColorProbeData;

const Color kGrey{0.5f, 0.5f, 0.5f, 1};
const Color kInvalid{0, 0, 1, 1};  // told apart from the base grey
constexpr float kReach = 10;

void ExpectColor(const Color& got, const Color& want, const std::string& what = "") {
    EXPECT_NEAR(got.r, want.r, 1e-4f) << what;
    EXPECT_NEAR(got.g, want.g, 1e-4f) << what;
    EXPECT_NEAR(got.b, want.b, 1e-4f) << what;
    EXPECT_NEAR(got.a, want.a, 1e-4f) << what;
}

class ColorProbeTest : public kvtest::EngineTest {
protected:
    // Installs probes as (colour, x position) along the x axis.
    static void Install(const std::vector<std::pair<Color, float>>& probes) {
        auto table = std::make_shared<std::vector<ColorProbeData>>();
        for (const auto& [c, x] : probes) table->emplace_back(c, 1.0f, Vector3(x, 0, 0), true);
        ASSERT_TRUE(ColorProbeController::Init(table));
    }
    static Color TintAt(float x) { return ColorProbeController::GetColor({x, 0, 0}, kReach, kGrey, kInvalid); }
    static std::vector<float> NearestXs() {
        std::vector<float> xs;
        for (const auto& n : ColorProbeController::node) xs.push_back(n.position.x);
        return xs;
    }

    engine::GameObject* Probe(const std::string& name, const Vector3& at, engine::Material* material) {
        auto* go = Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        go->AddComponent<korvane::ColorProbe>();
        return go;
    }
    static engine::Material* Paint(const Color& c) {
        engine::Material* m = engine::Material::Create(engine::Shader::Find("Test/Probe"));
        m->SetColor(c);
        return m;
    }
};

TEST_F(ColorProbeTest, OneProbeMovesTheBaseGreyTowardsItsColourByDistance) {
    Install({{Color(1, 0, 0, 1), 0}});
    struct Case {
        float distance;
        Color tint;
    };
    const Case cases[] = {
        {0, {0.5f, 0, 0, 1}},                // the probe's own hue at half brightness
        {5, {0.5f, 1.0f / 6, 1.0f / 6, 1}},  // (0.75, 0.25, 0.25) brought down to 0.5
        {10, kGrey},                         // at the edge of reach: the base grey
        {10.5f, kInvalid},                   // out of reach
    };
    for (const Case& c : cases) ExpectColor(TintAt(c.distance), c.tint, std::to_string(c.distance));
}

TEST_F(ColorProbeTest, TwoProbesBlendNearestFirstWithoutTheBase) {
    // Red at 0 m counts in full, green at 5 m by half: (1, 0, 0, 1), then
    // plus its blend towards green (0.5, 0.5, 0, 1) = (1.5, 0.5, 0, 2).
    Install({{Color(0, 1, 0, 1), 5}, {Color(1, 0, 0, 1), 0}});
    ExpectColor(TintAt(0), Color(0.5f, 0.5f / 3, 0, 2));
    // Equal channels have no saturation: pure grey at half brightness, alpha kept.
    Install({{Color(0.9f, 0.9f, 0.9f, 0.4f), 0}});
    ExpectColor(TintAt(0), Color(0.5f, 0.5f, 0.5f, 0.4f));
}

TEST_F(ColorProbeTest, SearchKeepsTheNearestFewInOrder) {
    const Color c = engine::Colors::white;
    // Default two: the third, nearer probe pushes the farthest out; a tie stays behind the earlier entry.
    Install({{c, 3}, {c, 6}, {c, 1}, {c, -3}});
    ColorProbeController::FindNearest({0, 0, 0}, kReach);
    EXPECT_EQ(NearestXs(), (std::vector<float>{1, 3}));
    Install({{c, 3}, {c, -3}, {c, 6}});
    ColorProbeController::FindNearest({0, 0, 0}, kReach);
    EXPECT_EQ(NearestXs(), (std::vector<float>{3, -3}));
    EXPECT_FLOAT_EQ(ColorProbeController::node.front().distance, 3);

    // Zero keeps one all the same; a negative count is stored as zero.
    ColorProbeController::SetMaxColorProbe(-4);
    EXPECT_EQ(ColorProbeController::MaxColorProbe(), 0);
    Install({{c, 6}, {c, 2}, {c, 8}});
    ColorProbeController::FindNearest({0, 0, 0}, kReach);
    EXPECT_EQ(NearestXs(), (std::vector<float>{2}));
}

TEST_F(ColorProbeTest, BeforeAnyTableTheTintIsTheInvalidColourLoggedOnce) {
    ExpectColor(TintAt(0), kInvalid);
    ExpectColor(TintAt(0), kInvalid);
    EXPECT_EQ(log.Count(engine::LogLevel::Message, "ERROR: ColorProbeColntroller not initialized."), 1u) << log.Dump();
    EXPECT_FALSE(ColorProbeController::Init(nullptr));
    EXPECT_FALSE(ColorProbeController::IsReady());
}

TEST_F(ColorProbeTest, ManagerCollectsActiveProbesAndTheirSharedColour) {
    engine::Material* red = Paint(Color(1, 0, 0, 1));
    Probe("Near", {1, 0, 0}, red);
    Probe("Hidden", {0, 0, 0}, Paint(Color(0, 1, 0, 1)))->SetActive(false);
    auto* bare = Create("Bare");
    bare->transform()->SetPosition({30, 0, 0});
    bare->AddComponent<korvane::ColorProbe>();
    auto* manager = Create("Probes")->AddComponent<korvane::ColorProbeManager>();
    manager->maxColorProb = 3;
    manager->Awake();

    ASSERT_TRUE(ColorProbeController::IsReady());
    EXPECT_EQ(ColorProbeController::MaxColorProbe(), 3);
    ASSERT_EQ(ColorProbeController::data->size(), 2u);
    EXPECT_EQ((*ColorProbeController::data)[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ((*ColorProbeController::data)[1].color, Color(0, 0, 0, 1));  // no renderer: opaque black
    EXPECT_TRUE(log.Contains("ERROR: No MeshRenderer.")) << log.Dump();

    // A new colour goes on a copy: the shared material keeps its own.
    auto* near = engine::GameObject::Find("Near")->GetComponent<korvane::ColorProbe>();
    near->SetColor(Color(0, 0, 1, 1));
    EXPECT_EQ(near->GetColor(), Color(0, 0, 1, 1));
    EXPECT_EQ(red->color(), Color(1, 0, 0, 1));
}

class ReceiverTest : public ColorProbeTest {
protected:
    void SetUp() override {
        ColorProbeTest::SetUp();
        auto* cam = Create("Cam");
        cam->AddComponent<engine::Camera>();
        tint = cam->AddComponent<korvane::ScreenColor>();
        tint->overlayShader = engine::Shader::Find("Test/ColorOverlay");
        receiver = cam->AddComponent<korvane::Receiver>();
        receiver->auto_ = true;
    }
    korvane::ScreenColor* tint = nullptr;
    korvane::Receiver* receiver = nullptr;
};

TEST_F(ReceiverTest, FadesTowardsTheTintAndHandsItToTheOverlay) {
    Install({{Color(1, 0, 0, 1), 0}});
    Frames(1, 0.1f);
    // k = 0.1 x 1.5 from (0, 0, 0, 0) towards (0.5, 0, 0, 1).
    ExpectColor(receiver->lastColor, Color(0.075f, 0, 0, 0.15f));
    ExpectColor(tint->mainColor, receiver->lastColor);

    const auto& blit = engine::Graphics::blits().back();
    EXPECT_FALSE(blit.copy);
    EXPECT_EQ(blit.shader, "Test/ColorOverlay");
    EXPECT_EQ(blit.pass, 3);  // overlay by default
    EXPECT_EQ(blit.vectors.at("_UV_Transform"), engine::Vector4(1, 0, 0, 1));
    EXPECT_EQ(blit.floats.at("_Intensity"), 1.0f);

    // A frame long enough clamps the fade: straight to the target.
    receiver->fadeSpeed = 100;
    Frames(1, 0.1f);
    ExpectColor(receiver->lastColor, Color(0.5f, 0, 0, 1));
}

TEST_F(ReceiverTest, TrackedObjectDecidesAndTheBlendModePicksThePass) {
    Install({{Color(0, 1, 0, 1), 20}});
    auto* walker = Create("Walker");
    walker->transform()->SetPosition({20, 0, 0});
    receiver->trackingObject = walker->transform();
    tint->blendMode = korvane::OverlayBlendMode::Multiply;
    Frames(1);
    ExpectColor(receiver->color, Color(0, 0.5f, 0, 1));
    EXPECT_EQ(engine::Graphics::blits().back().pass, 2);
}

TEST_F(ReceiverTest, WithoutImageEffectsThePictureIsCopied) {
    engine::SystemInfo::SetSupportsImageEffects(false);
    Install({{Color(1, 0, 0, 1), 0}});
    Frames(1);
    ASSERT_FALSE(engine::Graphics::blits().empty());
    EXPECT_TRUE(engine::Graphics::blits().back().copy);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "has been disabled as it is not supported")) << log.Dump();
}

TEST_F(ReceiverTest, OffItOnlyLooksUpTheTintOnTheDeveloperKey) {
    receiver->auto_ = false;
    Install({{Color(1, 0, 0, 1), 0}});
    Frames(2);
    EXPECT_EQ(receiver->color, Color());
    EXPECT_EQ(tint->mainColor, Color(1, 1, 1, 1));
    engine::InputDriver::TapKey(engine::KeyCode::F);
    Frames(1);
    ExpectColor(receiver->color, Color(0.5f, 0, 0, 1));
    EXPECT_EQ(receiver->lastColor, Color(0, 0, 0, 0));
    EXPECT_EQ(tint->mainColor, Color(1, 1, 1, 1));
}

}  // namespace
