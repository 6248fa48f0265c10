// A small arena through the game's loop: a kill pays cash and experience on
// the arena panel; the player uses the terminal, which slows the game and
// hides the HUD, buys rounds and a pistol with the cash (the dearer gun is
// refused) and a sector pass, and closes it; the pass opens the sector's
// cell door, and still does after the arena is played again.
#include <string>

#include <gtest/gtest.h>

#include "arena/arena_store.h"
#include "engine/ui/rect_transform.h"
#include "arena/exp.h"
#include "core/level_control.h"
#include "enemies/main_damage_reciever.h"
#include "engine/base/time.h"
#include "engine/ui/graphic.h"
#include "support/arena_fixture.h"

namespace {

using namespace engine;
using korvane::ArenaStore;
using korvane::Exp;
using korvane::InGameGUI;
using korvane::LevelControl;

class ArenaStoreScenario : public kvtest::ArenaTest {
protected:
    static std::string Shown(const std::string& path) {
        GameObject* go = GameObject::Find(path);
        const auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : "<nothing at " + path + ">";
    }
    static std::string ArenaLog() {
        for (int i = 0; i < 4; ++i) {
            GameObject* line = GameObject::Find("/_global/Menu Canvas/Messages/Message" + std::to_string(i));
            if (line && line->activeSelf())
                return Shown("/_global/Menu Canvas/Messages/Message" + std::to_string(i) + "/Text");
        }
        return "<no arena log line>";
    }
    // The player steps up to an object and presses the action button once its prompt shows.
    void UseWhatIsAt(const Vector3& at, const std::string& prompt) {
        LevelControl::player->transform()->SetPosition(at);
        Frames(1);
        for (int frame = 0; frame < 30 && gui->messageTextGui->text() != prompt; ++frame) Frames(1);
        ASSERT_EQ(gui->messageTextGui->text(), prompt);
        ASSERT_FALSE(psm->lockedState) << "the player is busy";
        psm->ActionState();
    }
};

TEST_F(ArenaStoreScenario, AKillPaysTheTerminalSellsWhatTheCashCoversAndABoughtPassOpensItsDoorForGood) {
    LoadArena();
    Seconds(2.5f);
    EXPECT_EQ(Shown("/_global/Menu Canvas/ArenaStats/Cache"), "$300");

    thug->GetComponent<korvane::MainDamageReciever>()->Hurt(100);
    Frames(1);
    EXPECT_EQ(ArenaLog(), "+15$");
    EXPECT_EQ(Shown("/_global/Menu Canvas/ArenaStats/Cache"), "$315");
    EXPECT_FLOAT_EQ(InGameGUI::expBar->fillAmount(), 20.0f / 500.0f);

    UseWhatIsAt({0, 0, 0}, "Use the terminal");
    ASSERT_TRUE(ArenaStore::storeIsOpened);
    EXPECT_FALSE(LevelControl::guiHolder->gameObject()->activeInHierarchy()) << "the HUD is hidden";
    // The terminal is laid out in the menu canvas: its tabs sit apart from its close button.
    auto rectOf = [](const char* path) {
        GameObject* go = GameObject::Find(std::string("/_global/Menu Canvas/ArenaTerminal(Clone)/") + path);
        return go ? go->GetComponent<engine::RectTransform>()->worldRect() : engine::Rect();
    };
    const engine::Rect ammoTab = rectOf("AmmoTab"), close = rectOf("CloseButton");
    EXPECT_GE(close.x, ammoTab.x + ammoTab.width) << "the close button lies on the ammunition tab";
    EXPECT_EQ(TextOf("MoneyNCache/D"), "$315");
    const float before = Time::time();
    Frames(60);
    EXPECT_NEAR(Time::time() - before, 0.01f, 0.001f) << "a second of play is a hundredth of game time";

    EXPECT_FALSE(Tap("WeaponStore/Weapon2")) << "the Colt costs 400";
    EXPECT_TRUE(Tap("AmmoTab"));
    EXPECT_TRUE(ArenaStore::ammoStore->gameObject()->activeSelf());
    const int rounds = wc->mm42;
    EXPECT_TRUE(Tap("AmmoStore/PistolRounds"));
    EXPECT_EQ(wc->mm42, std::min(rounds + 30, Exp::maxPR));
    EXPECT_TRUE(Tap("WeaponsTab"));
    EXPECT_TRUE(Tap("WeaponStore/Weapon1"));
    EXPECT_EQ(wc->currentWeapon, 2);
    EXPECT_EQ(wc->weapons[2]->gameObject()->name(), "USP Tactical(Clone)");
    EXPECT_TRUE(Tap("SupportTab"));
    EXPECT_TRUE(Tap("SupportStore/Sector2"));
    EXPECT_EQ(TextOf("MoneyNCache/D"), "$45") << "315 - 20 - 150 - 100";
    EXPECT_FALSE(Tap("WeaponStore/Weapon2"));

    EXPECT_TRUE(Tap("CloseButton"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_TRUE(LevelControl::guiHolder->gameObject()->activeInHierarchy());
    EXPECT_EQ(Shown("/_global/Menu Canvas/ArenaStats/Cache"), "$45");

    UseWhatIsAt({6, 0, 0}, "USELOCK");
    EXPECT_EQ(door->opened, 1);

    // The next match starts with the level's cash and no weapon bought, the pass still owned.
    LoadArena();
    Seconds(2.5f);
    EXPECT_EQ(Shown("/_global/Menu Canvas/ArenaStats/Cache"), "$300");
    UseWhatIsAt({6, 0, 0}, "USELOCK");
    EXPECT_EQ(door->opened, 1) << "before any wave is fought";
    EXPECT_FALSE(ArenaStore::IsWeaponBought(1));
}

}  // namespace
