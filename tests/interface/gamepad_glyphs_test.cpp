// Menu buttons the pad presses, their glyphs, and the pad's cursor.
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/resources/resource_path.h"
#include "engine/resources/resources.h"
#include "engine/scene/transform.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/sprite.h"
#include "interface/gamepad_button_interaction.h"
#include "interface/gamepad_helper.h"
#include "interface/joystick_cursor.h"
#include "support/engine_fixture.h"

namespace {

using engine::InputDriver;
using engine::KeyCode;
using korvane::GamepadButtonInteraction;
using korvane::GamepadHelper;
using Key = GamepadButtonInteraction::ActivationKey;

// Runs against the project's own Resources folder, so the glyph paths and the pad profile are the
// real ones. MenuButton() builds a single button, and the fields below always point to the latest
// one.
class GamepadGlyphsTest : public kvtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::ResourceRoot::Set(std::filesystem::path(KV_SOURCE_DIR) / "Resources");
        // Drops what was cached under the previous root, so that sprites come from the folder just
        // set.
        engine::Resources::ClearCache();
    }
    // A menu button with its glyph beside it; its start runs on the next frame.
    GamepadButtonInteraction* MenuButton(Key key) {
        auto* go = Create("Button");
        button = go->AddComponent<engine::Button>();
        button->onClick.AddListener([this] { ++clicks; });
        glyph = Create("Glyph", go->transform())->AddComponent<engine::Image>();
        auto* interaction = go->AddComponent<GamepadButtonInteraction>();
        // Set after the component is added but before the next frame, when its start runs and
        // needs both fields.
        interaction->activationKeyState = key;
        interaction->buttonImage = glyph;
        return interaction;
    }
    void Plug(std::vector<std::string> names) {
        InputDriver::SetJoystickNames(std::move(names));
        GamepadHelper::CheckForReconnection();  // the level's input controller does this each frame
    }
    engine::Button* button = nullptr;
    engine::Image* glyph = nullptr;
    // Set to 0 only when the fixture is constructed. SetUp() leaves it alone, so a test that calls
    // SetUp() again has to reset it.
    int clicks = 0;
};

TEST_F(GamepadGlyphsTest, TheGlyphOfThePadButtonShowsWhileAPadIsThereAndUseGPAllowsIt) {
    struct Case {
        Key key;
        bool pad;
        std::optional<int> useGP;
        const char* glyph;  // none: hidden
    };
    // The glyph needs a pad, and UseGP must be absent or 1. Without a pad it is hidden, and a
    // stored 0 hides it even with one.
    const std::vector<Case> cases = {
        {Key::a, true, std::nullopt, "UI/GamepadButtons/AXBOX"},
        {Key::lt, true, 1, "UI/GamepadButtons/LTXBOX"},
        {Key::y, false, std::nullopt, nullptr},
        {Key::b, true, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.key) << " pad " << c.pad);
        // Each case gets a fresh engine. The framework's own SetUp() and TearDown() surround the
        // test, so this order keeps the calls paired.
        TearDown();
        SetUp();
        if (c.useGP) engine::Prefs::SetInt("UseGP", *c.useGP);
        // The setting and the pad have to be in place before the button's start runs in the frame
        // below.
        Plug(c.pad ? std::vector<std::string>{"Xbox Wireless Controller"} : std::vector<std::string>{});
        MenuButton(c.key);
        Frames(1);
        EXPECT_EQ(glyph->gameObject()->activeSelf(), c.glyph != nullptr);
        if (c.glyph) {
            ASSERT_NE(glyph->sprite(), nullptr);
            EXPECT_EQ(glyph->sprite()->path(), c.glyph);
        }
    }
}

TEST_F(GamepadGlyphsTest, APadConnectedLaterShowsTheGlyphAtTheNextActivation) {
    Plug({});
    auto* interaction = MenuButton(Key::x);
    Frames(1);
    ASSERT_FALSE(glyph->gameObject()->activeSelf());
    Plug({"Sony DUALSHOCK 4"});
    Frames(1);
    // A newly listed pad alone changes nothing, because the glyph is chosen at start and at
    // activation and not in each frame.
    EXPECT_FALSE(glyph->gameObject()->activeSelf());
    interaction->gameObject()->SetActive(false);
    interaction->gameObject()->SetActive(true);
    // No frame runs after the object is switched on, so the glyph must be refreshed during
    // activation itself.
    EXPECT_TRUE(glyph->gameObject()->activeSelf());
    EXPECT_EQ(glyph->sprite()->path(), "UI/GamepadButtons/XPS");
}

TEST_F(GamepadGlyphsTest, ThePadClicksOnlyAnInteractableButtonAndNeverWithATrigger) {
    Plug({"Xbox Wireless Controller"});
    MenuButton(Key::a);
    Frames(1);
    InputDriver::TapKey(KeyCode::JoystickButton0);
    Frames(3);
    EXPECT_EQ(clicks, 1) << "once per press";

    // A store button switched off for too little cash stays shut.
    button->SetInteractable(false);
    InputDriver::TapKey(KeyCode::JoystickButton0);
    Frames(3);
    EXPECT_EQ(clicks, 1);

    TearDown();
    SetUp();
    // The new SetUp() does not clear the earlier click.
    clicks = 0;
    Plug({"Xbox Wireless Controller"});
    MenuButton(Key::rt);
    Frames(1);
    InputDriver::SetAxis("RightTrigger", 1);
    Frames(3);
    // A trigger pulled all the way still gives no click, although its glyph is shown as a hint.
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(glyph->gameObject()->activeSelf());
}

TEST_F(GamepadGlyphsTest, AButtonMappedToAnAxisClicksInEveryFrameItIsPastAThird) {
    Plug({"Xbox Wireless Controller"});
    MenuButton(Key::a);
    Frames(1);  // its start reloads the profile
    // Must follow the frame above, since the button's start would overwrite the mapping.
    GamepadHelper::a.buttonAxis = "LeftTrigger";
    InputDriver::SetAxis("LeftTrigger", 0.8f);
    Frames(3);
    // An axis has no single moment of being pressed, so three frames past the limit give three
    // clicks where a key gives one.
    EXPECT_EQ(clicks, 3);
    // The axis stays at 0.8, so only the missing pad can stop the clicks.
    Plug({});
    Frames(2);
    EXPECT_EQ(clicks, 3) << "no pad, no clicks";
}

TEST_F(GamepadGlyphsTest, TheCursorMovesTenPixelsAFramePerAxisUnbounded) {
    auto* cursor = Create("Cursor");
    auto* image = cursor->AddComponent<engine::Image>();
    cursor->AddComponent<korvane::JoystickCursor>()->curImage = image;
    cursor->transform()->SetPosition({5, 5, 0});
    InputDriver::SetAxis("Horizontal", 1);
    InputDriver::SetAxis("Vertical", -0.5f);
    Frames(3);
    // Three frames at full deflection add 30 to x, so 5 becomes 35. Half deflection downwards
    // takes 15 from y, so 5 becomes -10, and the negative value shows that the cursor is not held
    // inside the screen.
    EXPECT_EQ(cursor->transform()->position(), engine::Vector3(35, -10, 0));
}

}  // namespace
