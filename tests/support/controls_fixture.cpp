/*
 * Builds a small level with a player, a HUD and the input controller, wired so that what the
 * controls ask for ends up in counters on the recording weapons and interface. BuildControls makes
 * the player first, then fills an inactive "_global" with interface, controller and canvas,
 * connects the widgets, and only then activates it and runs one frame. Widget and CentreOf search
 * the instantiated controls, so they need BuildControls to have run.
 */
#include "support/controls_fixture.h"

#include "core/global.h"
#include "engine/render/screen.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "interface/resize_rect.h"

namespace kvtest {

// Neither type adds message handlers; both record through the virtual functions they override.
KV_REGISTER(ControlsWeapons) {}
KV_REGISTER(ControlsGui) {}

namespace {
// Anchors on the parent's opposite corners with a zero size delta make the rectangle exactly as
// large as its parent, whatever size that is.
void Stretch(engine::RectTransform* r) {
    r->SetAnchorMin({0, 0});
    r->SetAnchorMax({1, 1});
    r->SetSizeDelta({0, 0});
}
}  // namespace

void ControlsTest::SetUp() {
    PlayerTest::SetUp();
    engine::Screen::SetSize(1280, 800);
    engine::Screen::SetDpi(0);
}

void ControlsTest::BuildControls(const std::function<void(korvane::OrvikGamepad&)>& beforeCreation) {
    Box("Floor", {0, -0.5f, 0}, {60, 1, 60});
    auto* tmpl = engine::Resources::Load<engine::Template>("Prefabs/Player");
    ASSERT_NE(tmpl, nullptr) << log.Dump();
    player = engine::Instantiate(tmpl, {0, 0, 0}, engine::Quaternion(1, 0, 0, 0));
    ASSERT_NE(player, nullptr);
    player->SetName("Player");  // as levels name it, not as a copy
    korvane::LevelControl::player = player;
    psm = player->GetComponent<korvane::PlayerStateMachine>();
    motion = player->GetComponent<korvane::MotorMotionInput>();
    body = player->GetComponent<korvane::AnimationController>();
    health = player->GetComponent<korvane::PlayerDamageReciever>();
    motor = player->GetComponent<engine::CharacterMotor>();
    armoury = player->AddComponent<ControlsWeapons>();
    weapons = armoury;
    psm->weaponCont = armoury;
    knife = Create("Knife", player->transform());
    pistol = Create("Pistol", player->transform());
    knife->SetActive(false);
    armoury->weapons = {knife->transform(), pistol->transform()};
    // An index into the list above: 0 is the knife, switched off, and 1 the pistol, left active.
    armoury->currentWeapon = 1;
    armoury->aimAction.Set(armoury, &korvane::WeaponController::AimWeapon);

    // The interface and the controller wake together, once the HUD is there.
    global = Create("_global");
    // Kept inactive while it is filled, so the creation steps of its components wait for
    // SetActive(true) below and find the HUD and the button rectangles in place.
    global->SetActive(false);
    controlsGui = global->AddComponent<ControlsGui>();
    pad = global->AddComponent<korvane::OrvikGamepad>();
    auto* canvas = Create("GuiCanvas", global->transform());
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>()->SetReferenceResolution({1280, 800});
    hud = Create("GuiHolder", canvas->transform());
    Stretch(hud->AddComponent<engine::RectTransform>());
    korvane::LevelControl::guiHolder = hud->transform();
    auto* layout = engine::Resources::Load<engine::Template>("Prefabs/Interface/OnScreenControls");
    ASSERT_NE(layout, nullptr) << log.Dump();
    controls = engine::Instantiate(layout, hud->transform());
    ASSERT_NE(controls, nullptr);

    auto& keys = pad->controlKeys;
    keys.walkArea.buttonRect = Widget("WalkArea");
    keys.aimArea.buttonRect = Widget("AimArea");
    keys.aimButton.buttonRect = Widget("AimArea/AimButtonHolder/AimButton");
    keys.grenadeButton.buttonRect = Widget("AimArea/GrenadeButton");
    keys.useButtonArea.buttonRect = Widget("ActionButton");
    keys.reloadWeaponButton.buttonRect = Widget("WeaponButton");
    keys.menuKey.buttonRect = Widget("MenuButton");
    keys.healButton.buttonRect = Widget("HealthButton");
    keys.viewKey.buttonRect = Widget("ViewButton");
    auto image = [&](const std::string& path) { return Widget(path)->GetComponent<engine::Image>(); };
    pad->screenElements.aimButton = image("AimArea/AimButtonHolder/AimButton");
    pad->screenElements.grenadeButton = image("AimArea/GrenadeButton");
    pad->screenElements.actionButton = image("ActionButton");
    pad->aimButtonHolder = Widget("AimArea/AimButtonHolder");
    // The last point where a test can change the controller's fields before activation. The
    // default argument is an empty function, and calling that would throw, hence the check.
    if (beforeCreation) beforeCreation(*pad);

    global->SetActive(true);
    // The scene wires the controller to the recording weapons; in a level
    // "_global" comes first and the state machine finds the controller itself.
    pad->weaponScript = armoury;
    psm->joystick = pad;
    Frames(1);
}

engine::RectTransform* ControlsTest::Widget(const std::string& path) const {
    auto* t = controls->transform()->Find(path);
    return t ? t->GetComponent<engine::RectTransform>() : nullptr;
}

// A missing widget fails the test but still returns (0, 0), because EXPECT_NE does not leave the
// function.
engine::Vector2 ControlsTest::CentreOf(const std::string& path) const {
    auto* w = Widget(path);
    EXPECT_NE(w, nullptr) << path;
    return w ? engine::Center(korvane::ResizeRect::RectTransformToScreenSpace(*w)) : engine::Vector2(0.0f);
}

}  // namespace kvtest
