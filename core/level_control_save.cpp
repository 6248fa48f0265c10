// The level controller's checkpoint save, its restore, the start kit and the
// start at a chosen sector. One save per level code name: 19 fields joined by
// ":". The reals use "." whatever the locale; the reader also takes ",".
#include <charconv>
#include <cmath>
#include <optional>
#include <type_traits>

#include <fmt/format.h>

#include "core/level_control.h"
#include "core/save_number.h"
#include "core/scene_params.h"
#include "core/weapon_loader.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/math/quaternion.h"
#include "engine/storage/key_value_store.h"
#include "interface/in_game_gui.h"
#include "interface/orvik_gamepad.h"
#include "player/motor_motion_input.h"
#include "player/player_damage_reciever.h"
#include "player/proto_weapon.h"
#include "player/weapon_controller.h"

namespace korvane {

using engine::GameObject;
using engine::Log;
using engine::Prefs;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// Seven pose numbers, eight whole numbers, the health and three more whole numbers: 7 + 8 + 1 + 3
// = 19. The count, the format string in SaveLevelData and the index ranges in ParseSave must
// change together.
constexpr std::size_t kSaveFields = 19;
// Only these two slots go into a save. A weapon held in another slot is not recorded.
constexpr int kFirstSavedSlot = 2;
constexpr int kSecondSavedSlot = 3;

// A save's fields after ParseSave has accepted all of them. A weapon id of 0 means no weapon.
struct SavedSession {
    Vector3 position{};
    Quaternion rotation{};
    int sector = 0;
    int weapon = 0;
    int secondWeapon = 0;
    int selectedSlot = 0;
    int grenades = 0;
    int shells = 0;
    int mm42 = 0;
    int bullets = 0;
    float health = 0;
    int healthPack = 0;
    int arrows = 0;
    int subGrenades = 0;
};

// The whole field must be the number, in the invariant form. A pose or health
// of NaN or infinity would poison the physics and the HUD: not a number here.
template <class T>
bool ParseField(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars itself accepts "inf" and "nan", so the error code would not stop them. When
        // the parse fails, out keeps its old value and the test below refuses the field.
        if (!std::isfinite(out)) return false;
    }
    // Reaching the end matters as much as the error code: "12abc" stops at "a", and "3.5" read
    // into an int stops at the dot, so both are refused.
    return ec == std::errc() && ptr == end && !text.empty();
}

// An id is an index into setList, and its line must split into more than two parts: "a:b" fails,
// "a:b:c" passes.
bool CatalogueHas(int id) {
    if (id == 0) return true;  // no weapon
    WeaponLoader::LoadWeaponFile();
    if (id < 0 || id >= static_cast<int>(WeaponLoader::setList.size())) return false;
    return engine::Split(WeaponLoader::setList[id], ':').size() > 2;
}

// The whole text is checked before anything changes: an error names the
// first bad field.
std::optional<SavedSession> ParseSave(const std::string& text, int sectorCount, std::string& error) {
    // Commas become dots before the split, so "1,5" is read as 1.5. In a whole-number field the
    // same change gives "1.5", which ParseField refuses.
    const auto f = engine::Split(engine::ReplaceAll(text, ",", "."), ':');
    if (f.size() != kSaveFields) {
        error = fmt::format("{} fields instead of {}", f.size(), kSaveFields);
        return std::nullopt;
    }
    // Slots 0 to 6 take the position and rotation from the fields of the same index. Slot 7 takes
    // the health, which sits apart in field 15.
    float reals[8] = {};
    for (int i = 0; i < 7; ++i)
        if (!ParseField(f[i], reals[i])) {
            error = fmt::format("field {} is not a number: '{}'", i, f[i]);
            return std::nullopt;
        }
    if (!ParseField(f[15], reals[7])) {
        error = fmt::format("field 15 is not a number: '{}'", f[15]);
        return std::nullopt;
    }
    SavedSession s;
    // The order here is the order of fields 7 to 14 in the text. Field 10, for example, goes to
    // ints[3], the selected slot.
    int* ints[] = {&s.sector, &s.weapon, &s.secondWeapon, &s.selectedSlot, &s.grenades, &s.shells, &s.mm42, &s.bullets};
    for (int i = 7; i <= 14; ++i)
        if (!ParseField(f[i], *ints[i - 7])) {
            error = fmt::format("field {} is not a whole number: '{}'", i, f[i]);
            return std::nullopt;
        }
    int* tail[] = {&s.healthPack, &s.arrows, &s.subGrenades};
    for (int i = 16; i <= 18; ++i)
        if (!ParseField(f[i], *tail[i - 16])) {
            error = fmt::format("field {} is not a whole number: '{}'", i, f[i]);
            return std::nullopt;
        }
    s.position = Vector3(reals[0], reals[1], reals[2]);
    s.rotation = engine::MakeQuaternion(reals[3], reals[4], reals[5], reals[6]);
    s.health = reals[7];
    // LoadLastSession passes the number of sector modules: with four of them, sectors 0 to 3 pass
    // and 4 is refused.
    if (s.sector < 0 || s.sector >= sectorCount) {
        error = fmt::format("sector {} has no module", s.sector);
        return std::nullopt;
    }
    for (int id : {s.weapon, s.secondWeapon})
        if (!CatalogueHas(id)) {
            error = fmt::format("weapon id {} has no catalogue line", id);
            return std::nullopt;
        }
    return s;
}

// Gives 0, the save's "no weapon", for a slot past the end, an empty slot or a weapon without a
// ProtoWeapon.
int WeaponIdIn(const WeaponController& wc, int slot) {
    if (slot >= static_cast<int>(wc.weapons.size())) return 0;
    Transform* weapon = wc.weapons[slot].get();
    if (!weapon) return 0;
    const ProtoWeapon* proto = weapon->GetComponent<ProtoWeapon>();
    return proto ? proto->id : 0;
}

bool SlotFilled(const WeaponController& wc, int slot) {
    return slot < static_cast<int>(wc.weapons.size()) && wc.weapons[slot];
}

// When the loader finds no weapon for the id, the controller is left as it was.
void GiveWeapon(WeaponController& wc, int id) {
    if (Transform* weapon = WeaponLoader::GetWeaponById(id)) wc.LoadWeapon(weapon);
}

}  // namespace

// Stores the current state under the level's key, replacing the previous save there. The sector
// number is written as it stands, so currentSector must already name the sector to resume in.
void LevelControl::SaveLevelData() {
    WeaponController* wc = playerWeapon.get();
    GameObject* p = player.get();
    KV_FAIL_IF(!wc || !p, , "no player or weapon controller: nothing saved");
    int first = 0, second = 0;
    // An empty first slot writes 0 for both ids without a look at the second. LoadLastSession
    // keeps the same rule and gives the second weapon only after a first one.
    if (SlotFilled(*wc, kFirstSavedSlot)) {
        first = WeaponIdIn(*wc, kFirstSavedSlot);
        second = WeaponIdIn(*wc, kSecondSavedSlot);
    } else {
        Log::Message("player have no weapon");
    }
    const Vector3 pos = p->transform()->position();
    const Quaternion rot = p->transform()->rotation();
    const float health = playerDamage ? playerDamage->health : 0.0f;
    // The order of the arguments is the save format, since ParseSave goes by position alone. The
    // health keeps up to seven significant digits, so 87.5 is written as "87.5".
    const std::string text = fmt::format(
        "{}:{}:{}:{}:{}:{}:{}:{}:{}:{}:{}:{}:{}:{}:{}:{:.7g}:{}:{}:{}", FormatSaveReal(pos.x), FormatSaveReal(pos.y),
        FormatSaveReal(pos.z), FormatSaveReal(rot.x), FormatSaveReal(rot.y), FormatSaveReal(rot.z),
        FormatSaveReal(rot.w), currentSector, first, second, wc->currentWeapon, wc->grenades, wc->shells, wc->mm42,
        wc->bullets, health, wc->gotHealthPack ? 1 : 0, wc->arrows, wc->subGrenades);
    Prefs::SetString(currentLevelCodename + SceneParams::kSaveKeySuffix, text);
    Log::Message("game saved with data " + text);
}

// Restores the pose, health, sector and stock, or falls back to the start kit when there is no
// readable save. In the fallback currentSector keeps its value. Nothing here shows the sector or
// creates its enemies; ForceLoad does that afterwards.
void LevelControl::LoadLastSession() {
    const std::string key = currentLevelCodename + SceneParams::kSaveKeySuffix;
    if (!Prefs::HasKey(key)) {
        LoadFromSceneParams();
        return;
    }
    std::string error;
    // sectorModules has to be filled before this call: with an empty list every sector number is
    // out of range and every save is refused.
    const auto saved = ParseSave(Prefs::GetString(key), static_cast<int>(sectorModules.size()), error);
    if (!saved) {
        // Kept in the store: the next portal overwrites it.
        Log::Error(fmt::format("the checkpoint save {} can't be read ({}): the level starts afresh", key, error));
        LoadFromSceneParams();
        return;
    }
    GameObject* p = player.get();
    WeaponController* wc = playerWeapon.get();
    // Tested before the first write, so a missing player or controller does not leave a
    // half-applied save.
    KV_FAIL_IF(!p || !wc, , "no player or weapon controller to restore the save into");
    p->transform()->SetPosition(saved->position);
    if (PlayerDamageReciever* dam = playerDamage.get()) dam->health = saved->health;
    if (InGameGUI* gui = gameGui.get()) gui->UpdateHealthText(saved->health);
    p->transform()->SetRotation(saved->rotation);
    if (MotorMotionInput* motion = motionInput.get()) motion->SetCameraRotation(saved->rotation);
    // SetAimingData takes no arguments, so it is called once the body and the camera rotation are
    // in place. StartFromSector keeps the same order.
    if (OrvikGamepad* pad = joystick.get()) pad->SetAimingData();
    currentSector = saved->sector;
    // Given ahead of the first-sector return below, so a save from sector 0 restores the health
    // pack too.
    if (saved->healthPack == 1) wc->AddHealthPack();
    // A first-sector save keeps the stock the controller started with.
    if (saved->sector == 0) return;
    // The counts replace the controller's own instead of adding to them, and are set before the
    // weapons are handed over, as in LoadFromSceneParams.
    wc->shells = saved->shells;
    wc->mm42 = saved->mm42;
    wc->bullets = saved->bullets;
    wc->arrows = saved->arrows;
    wc->subGrenades = saved->subGrenades;
    if (saved->weapon != 0) {
        GiveWeapon(*wc, saved->weapon);
        // The saved slot is selected only when there are two weapons. With ids 4 and 0, weapon 4
        // is loaded and the saved slot number is not used.
        if (saved->secondWeapon != 0) {
            GiveWeapon(*wc, saved->secondWeapon);
            wc->SelectWeapon(saved->selectedSlot);
        }
    }
    if (saved->grenades != 0) {
        wc->grenades = saved->grenades;
        if (InGameGUI* gui = gameGui.get()) gui->SetGrenadeGui(wc->grenades);
    }
}

// Hands out the start kit: the ammunition counts and the grenade limit are overwritten, then up to
// two weapons are given. The number of grenades in hand is not touched.
void LevelControl::LoadFromSceneParams() {
    WeaponController* wc = playerWeapon.get();
    KV_FAIL_IF(!wc || !params, , "no weapon controller or scene parameters for the start kit");
    wc->shells = params->startshells;
    wc->mm42 = params->startmm42;
    wc->bullets = params->startbullets;
    wc->arrows = params->startArrows;
    wc->subGrenades = params->startSubGrenades;
    wc->maxGrenades = params->maxGrenades;
    // An id of 0 means none, and a secondary weapon is given only along with a primary one.
    if (params->givePrimaryWeapon != 0) {
        GiveWeapon(*wc, params->givePrimaryWeapon);
        if (params->giveSecondaryWeapon != 0) GiveWeapon(*wc, params->giveSecondaryWeapon);
    }
}

// Sets the sector, moves the player to its start point and gives the start kit. Without a start
// point or a player the move is left out, but the sector and the kit still apply.
void LevelControl::StartFromSector(int sectorNumber) {
    currentSector = sectorNumber;
    // The list begins with sector 1: sector 3 uses playerSpawners[2]. Sector 0 gives -1, which the
    // range test turns into no start point.
    const int index = sectorNumber - 1;
    Transform* start =
        index >= 0 && index < static_cast<int>(playerSpawners.size()) ? playerSpawners[index].get() : nullptr;
    GameObject* p = player.get();
    if (!start || !p) {
        Log::Error(
            fmt::format("sector {} has no player start point: the player stays where the level put him", sectorNumber));
    } else {
        // Multiplying on the right turns the player about the start point's own x axis, not the
        // world's.
        const Quaternion rotation = start->rotation() * engine::Euler(90, 0, 0);
        p->transform()->SetPositionAndRotation(start->position(), rotation);
        if (MotorMotionInput* motion = motionInput.get()) motion->SetCameraRotation(rotation);
        if (OrvikGamepad* pad = joystick.get()) pad->SetAimingData();
    }
    LoadFromSceneParams();
}

// The order matters. The load sets currentSector, which the reveal and the assignment read. The
// old enemies and patrol group go before new ones are set, and GenerateEnemies needs the spawners
// that the assignment has just listed.
void LevelControl::ForceLoad() {
    LoadLastSession();
    DestroyLastSector();
    RevealCurrentSector();
    AssignCurrentSectorVariables();
    GenerateEnemies();
}

}  // namespace korvane
