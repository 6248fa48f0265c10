// The player played from an input script, the way the program does it: the
// keyboard axis walks, a drag on the look pad turns the view, the on-screen
// stick walks the new way, the aim button aims while held, and the
// next-weapon key and a swipe on the weapon button switch weapons.
#include <cmath>
#include <memory>

#include "engine/input/input_script.h"
#include "engine/math/quaternion.h"
#include "support/controls_fixture.h"

namespace {

using engine::Vector3;

constexpr const char* kScript = R"(# walk ahead on the keyboard's axis for a second
frame 5: axis Vertical 1
frame 65: axis Vertical 0
# drag right across the look pad
frame 80: touch 1 began 760 500
frame 81: touch 1 moved 800 500
frame 82: touch 1 moved 840 500
frame 83: touch 1 moved 880 500
frame 84: touch 1 moved 920 500
frame 85: touch 1 ended
# push the on-screen stick forwards and hold it for a second
frame 100: touch 2 began 200 200
frame 101: touch 2 moved 200 260
frame 161: touch 2 ended
# hold the aim button
frame 180: touch 3 began 1152 224
frame 210: touch 3 ended
# the next-weapon key, then a swipe on the weapon button
frame 230: key tap q
frame 240: touch 4 began 1080 725
frame 241: touch 4 moved 1120 725
frame 242: touch 4 ended
)";

class ControlsScenarioTest : public kvtest::ControlsTest {
protected:
    // Runs up to the end of the script's frame n.
    void RunTo(int n) {
        Frames(n - played_);
        played_ = n;
    }
    static float Heading(const Vector3& d) { return std::atan2(d.x, d.z) * 180.0f / 3.14159265f; }

private:
    int played_ = 0;
};

TEST_F(ControlsScenarioTest, AScriptWalksLooksAimsAndSwitchesWeapons) {
    BuildControls();
    auto script = engine::InputScript::Parse(kScript, "controls.txt");
    ASSERT_TRUE(script->errors().empty());
    script->Play();
    engine::InputDriver::AddSource(script.get());

    const Vector3 start = player->transform()->position();
    RunTo(75);
    const Vector3 afterKeys = player->transform()->position();
    const Vector3 firstWalk = afterKeys - start;
    EXPECT_GT(std::hypot(firstWalk.x, firstWalk.z), 1.5f) << "the keyboard axis walks";

    const float yawBefore = motion->cameraVector.x;
    RunTo(95);
    const float turned = motion->cameraVector.x - yawBefore;
    EXPECT_GT(turned, 20) << "a drag to the right turns right";

    RunTo(170);
    const Vector3 secondWalk = player->transform()->position() - afterKeys;
    EXPECT_GT(std::hypot(secondWalk.x, secondWalk.z), 1.5f) << "the on-screen stick walks";
    EXPECT_NEAR(Heading(secondWalk) - Heading(firstWalk), turned, 15) << "along the new view";
    EXPECT_FALSE(psm->aimed);

    RunTo(205);
    EXPECT_TRUE(psm->aimed) << "the aim button is held";
    EXPECT_GT(armoury->aimedWeapon, 20);
    EXPECT_TRUE(armoury->trigger);
    RunTo(215);
    EXPECT_FALSE(psm->aimed);
    EXPECT_FALSE(armoury->trigger);

    EXPECT_EQ(armoury->switched, 0);
    RunTo(250);
    EXPECT_EQ(armoury->switched, 2) << "the key and the swipe";
    engine::InputDriver::RemoveSource(script.get());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Dump();
}

}  // namespace
