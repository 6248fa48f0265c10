// The loading screens: the level-start fade-out with pausing blocked, the
// picture chosen, and the menu's fade-in that leaves pausing alone.
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "interface/splash_screen_menu.h"
#include "menu_fixture.h"

namespace {

using korvane::LevelControl;

// Runs the loading screens of a level and of the menu through simulated time, checking their
// alpha, the active state of the black backdrop and the state name of currentAction. The level
// tests build a scene with Load and then inspect Splash, while the menu test wires its own canvas.
// Both kinds meet in the static LevelControl::allowPause, which the level screen holds back and
// the menu screen must leave alone. The fades advance with the frame loop, so time has to pass
// before a value is read.
class SplashScreenTest : public kvtest::MenuTest {};

TEST_F(SplashScreenTest, TheLevelStartsBehindItsPictureFadingOutOver2sWithPausingBlocked) {
    korvane::InGameGUI* gui = Load();
    korvane::SplashScreen* splash = Splash();
    EXPECT_EQ(SpriteName(splash->picture.get()), "3");
    EXPECT_EQ(splash->text->text(), "Loading...");
    EXPECT_TRUE(splash->black->gameObject()->activeSelf());
    EXPECT_NEAR(splash->blackImg->color().a, 1, 0.02);

    // This tap must be swallowed. The same tap after the fade opens the pause menu, so the pair
    // shows that the fade was what held it back.
    engine::InputDriver::TapKey(engine::KeyCode::Escape);
    Seconds(1);
    EXPECT_FALSE(gui->pauseStatus);
    for (const engine::Graphic* g :
         std::vector<const engine::Graphic*>{splash->blackImg.get(), splash->picture.get(), splash->text.get()})
        EXPECT_NEAR(g->color().a, 0.5, 0.02);
    EXPECT_EQ(splash->text->color().r, 1);  // only the alpha fades
    EXPECT_EQ(splash->currentAction.stateName(), "FadeOut");

    // That makes 2.05 s in all, a few frames past the 2 s fade, so the change to "Wait" has
    // happened.
    Seconds(1.05f);
    EXPECT_FALSE(splash->black->gameObject()->activeSelf());
    EXPECT_TRUE(LevelControl::allowPause);
    EXPECT_EQ(splash->currentAction.stateName(), "Wait");
    engine::InputDriver::TapKey(engine::KeyCode::Escape);
    Frames(2);
    EXPECT_TRUE(gui->pauseStatus);
}

TEST_F(SplashScreenTest, TheStartPicture) {
    struct Case {
        const char* name;
        bool special;
        int loadSpecial;
        int pictures;  // levelSplashes given
        std::string shown;
    };
    // The level's own picture has index 3. With only two pictures given, the valid indices are 0
    // and 1, so nothing is shown, and the special index -1 ends the same way.
    const std::vector<Case> cases = {
        {"its own", false, 0, kSplashes, "3"},
        {"a special one", true, 1, kSplashes, "1"},
        {"past the list", false, 0, 2, "none"},
        {"special past the list", true, -1, kSplashes, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json level = Level();
        // This relies on the splash object being the last in the level and on its splash component
        // being the first; another order would change the wrong fields.
        auto& fields = level["objects"].back()["components"][0]["fields"];
        fields["loadSpecialScreen"] = c.special;
        fields["loadSpecial"] = c.loadSpecial;
        fields["levelSplashes"] =
            std::vector<std::string>(fields["levelSplashes"].begin(), fields["levelSplashes"].begin() + c.pictures);
        Load(level);
        EXPECT_EQ(SpriteName(Splash()->picture.get()), c.shown);
        EXPECT_EQ(log.Contains("has no loading picture"), c.shown == "none");
        log.Clear();
    }
}

TEST_F(SplashScreenTest, TheMenuScreenFadesInWithoutTouchingPausing) {
    engine::GameObject* canvas = Create("LoadScreenCanvas");
    // The canvas stays inactive until the references are set, so the component does not start with
    // empty fields.
    canvas->SetActive(false);
    engine::GameObject* black = Create("Black", canvas->transform());
    auto* menuSplash = canvas->AddComponent<korvane::SplashScreenMenu>();
    menuSplash->blackImg = black->AddComponent<engine::Image>();
    menuSplash->picture = Create("Picture", black->transform())->AddComponent<engine::Image>();
    for (int i = 0; i < kSplashes; ++i)
        menuSplash->levelSplashes.push_back(
            engine::Resources::Load<engine::Sprite>(fmt::format("Textures/Splash/{}", i)));
    canvas->SetActive(true);
    Seconds(2.1f);
    EXPECT_FALSE(black->activeSelf());

    // Starting from true catches a screen that blocks pausing, and starting from false catches one
    // that allows it again.
    for (bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        LevelControl::allowPause = allowed;
        menuSplash->ShowNextLevelSplash(8);
        EXPECT_EQ(menuSplash->fadeTime, 1);
        EXPECT_TRUE(black->activeSelf());
        EXPECT_EQ(SpriteName(menuSplash->picture.get()), "8");
        // Half of the 1 s fade gives 0.5. The second round begins with the alpha left near 1 by
        // the first, so this also shows that each call restarts the fade from zero.
        Seconds(0.5f);
        EXPECT_NEAR(menuSplash->currentA, 0.5, 0.02);
        Seconds(0.6f);
        EXPECT_EQ(menuSplash->currentAction.stateName(), "Wait");
        EXPECT_GT(menuSplash->currentA, 0.95);  // the last frame's alpha stays
        EXPECT_EQ(LevelControl::allowPause, allowed);
    }
}

}  // namespace
