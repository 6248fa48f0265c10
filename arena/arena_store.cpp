/*
 * Builds and runs the arena's one store terminal, with all its state in statics. Configure loads
 * the item lists, creates the terminal, finds its widgets and leaves it switched off. OpenStore
 * then shows it with fresh figures while the HUD is hidden and time is set to the pause values,
 * and CloseStore undoes this. The remaining functions answer whether a weapon or a sector pass is
 * owned and split an item's line from a list. Configure has to run before OpenStore, which refuses
 * to open without a terminal.
 */
#include "arena/arena_store.h"

#include <fmt/format.h>

#include "arena/exp.h"
#include "core/level_control.h"
#include "core/statics_reset.h"
#include "engine/anim/animation.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/base/time.h"
#include "engine/input/cursor.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_resources.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_data.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "interface/get_translate.h"
#include "interface/in_game_gui.h"
#include "player/weapon_controller.h"

namespace korvane {

using engine::GameObject;
using engine::Text;
using engine::Transform;

namespace {
const engine::Name kTextBump{"TextBump"};

// The objects of an arena scene go with it; the menu's choice of bot stays.
const StaticsReset kSceneStatics{&ArenaStore::ResetSceneStatics, StaticsLife::Scene};
const StaticsReset kRunStatics{&ArenaStore::ResetRunStatics, StaticsLife::Run};

// A missing file becomes an empty list, so that ItemLine turns down every id instead of the store
// failing.
std::vector<std::string> LinesOf(const std::optional<std::string>& file, const char* name) {
    KV_FAIL_IF(!file, {}, "no store list {}: its items cannot be bought", name);
    return engine::SplitLines(*file);
}

// The widget may be absent, because PartOf gives an empty reference for a part it cannot find; the
// text is then dropped.
void SetText(const engine::Ref<Text>& text, std::string value) {
    if (Text* t = text.TryGet()) t->SetText(std::move(value));
}

void ShowPanel(const engine::Ref<Transform>& panel, bool shown) {
    if (Transform* t = panel.TryGet()) t->gameObject()->SetActive(shown);
}

void ShowPanels(bool shown) {
    ShowPanel(ArenaStore::weaponStore, shown);
    ShowPanel(ArenaStore::ammoStore, shown);
    ShowPanel(ArenaStore::supportStore, shown);
}

void ShowHud(bool shown) {
    ShowPanel(InGameGUI::arenaStats, shown);
    ShowPanel(LevelControl::guiHolder, shown);
}

// Gives an empty reference both when the path does not exist and when the object there lacks a T.
// The warning names the type and path, and the users of these references check them before use.
template <class T>
engine::Ref<T> PartOf(Transform* root, const char* path) {
    Transform* t = root->Find(path);
    T* part = t ? t->GetComponent<T>() : nullptr;
    KV_WARN_IF(!part, "the store terminal has no {} at {}: it is left out", T::StaticType().name(), path);
    return part;
}
}  // namespace

engine::Ref<GameObject> ArenaStore::arenaTerminal;
engine::Ref<GameObject> ArenaStore::global;
// Indexed by weapon id; 1 means bought.
std::array<int, ArenaStore::kWeaponCount> ArenaStore::weaponStatus{};
std::optional<std::string> ArenaStore::setFile;
std::vector<std::string> ArenaStore::setList;
std::optional<std::string> ArenaStore::supportFile;
std::vector<std::string> ArenaStore::supportList;
int ArenaStore::selectedSlot = 1;
std::array<engine::Ref<engine::Button>, 2> ArenaStore::SlotButton;
engine::Ref<Text> ArenaStore::lvlText;
engine::Ref<engine::Image> ArenaStore::expBar;
engine::Ref<Text> ArenaStore::cacheText;
engine::Ref<engine::Animation> ArenaStore::cacheAni;
engine::Ref<Text> ArenaStore::pistolBulletText, ArenaStore::smgText, ArenaStore::shotgunText, ArenaStore::grenadesText,
    ArenaStore::medPackText, ArenaStore::crossbowAmmoText, ArenaStore::launcherbowAmmoText;
engine::Ref<Transform> ArenaStore::weaponStore, ArenaStore::ammoStore, ArenaStore::supportStore;
engine::Ref<Transform> ArenaStore::terminalTransform;
// Counted from 1, with 0 for no choice, so Configure subtracts 1 before calling GetSupport.
int ArenaStore::chosenSupport = 0;
engine::Ref<GameObject> ArenaStore::supportGO;
bool ArenaStore::storeIsOpened = false;

// Covers every static of the store except chosenSupport, which has its own reset. A new static
// that belongs to the scene must be added here, since Configure clears only some of them.
void ArenaStore::ResetSceneStatics() {
    arenaTerminal = nullptr;
    global = nullptr;
    weaponStatus.fill(0);
    setFile.reset();
    setList.clear();
    supportFile.reset();
    supportList.clear();
    selectedSlot = 1;
    SlotButton = {};
    lvlText = cacheText = nullptr;
    expBar = nullptr;
    cacheAni = nullptr;
    pistolBulletText = smgText = shotgunText = grenadesText = medPackText = crossbowAmmoText = launcherbowAmmoText =
        nullptr;
    weaponStore = ammoStore = supportStore = nullptr;
    terminalTransform = nullptr;
    supportGO = nullptr;
    storeIsOpened = false;
}

void ArenaStore::ResetRunStatics() { chosenSupport = 0; }

void ArenaStore::Configure() {
    // Both may name objects of an earlier arena scene.
    terminalTransform = nullptr;
    supportGO = nullptr;
    // Bought weapons last for one arena scene only, unlike sector passes, which are kept in Prefs.
    weaponStatus.fill(0);
    SlotButton = {};
    selectedSlot = 1;

    // Both lists are filled before the terminal exists, so they are ready when Initialize is
    // broadcast.
    setFile = engine::LoadText(kWeaponList);
    setList = LinesOf(setFile, kWeaponList);
    supportFile = engine::LoadText(kSupportList);
    supportList = LinesOf(supportFile, kSupportList);

    const auto* tpl = engine::Resources::Load<engine::Template>(kTerminalTemplate);
    // Without the template, setup still goes on: the support choice is handled below, and
    // OpenStore later reports the missing terminal.
    if (!tpl) engine::Log::Warning("Can't find terminal prefab");
    // Made inside the menu canvas, so its widgets are laid out in the canvas's
    // rectangle from the start.
    GameObject* canvas = GameObject::Find(kMenuCanvasPath);
    KV_WARN_IF(tpl && !canvas, "the scene has no {}: the store terminal stays outside the interface", kMenuCanvasPath);
    GameObject* terminal = !tpl     ? nullptr
                           : canvas ? engine::Instantiate(tpl, canvas->transform())
                                    : engine::Instantiate(tpl, engine::Vector3{}, engine::kIdentity);
    // Set before the block below because TranslateAllMenus takes the terminal from this static,
    // not from a parameter.
    arenaTerminal = terminal;
    if (terminal) {
        Transform* root = terminal->transform();
        weaponStore = root->Find("WeaponStore");
        ammoStore = root->Find("AmmoStore");
        supportStore = root->Find("SupportStore");
        // The panels are switched on whatever state the template has them in, and stay on during
        // the Initialize broadcast; the terminal as a whole is switched off only after it.
        ShowPanels(true);
        // Must come before UpdateStats and Initialize write their texts. It treats each text's
        // present content as a translation code, so a "$500" already in place would be looked up
        // as one.
        TranslateAllMenus();
        FindWidgets(root);
        UpdateStats();
        global = GameObject::Find("_global");
        root->SetLocalScale({1, 1, 1});
        terminal->BroadcastMessage(arena_messages::kInitialize, engine::SendMessageOptions::DontRequireReceiver);
        terminal->SetActive(false);
    }
    // A choice of 3 asks for support 2. This stands outside the terminal block, so the chosen
    // support does not depend on the terminal.
    if (chosenSupport > 0) GetSupport(chosenSupport - 1);
    storeIsOpened = false;
}

void ArenaStore::FindWidgets(Transform* root) {
    lvlText = PartOf<Text>(root, "MoneyNCache/Lvl");
    expBar = PartOf<engine::Image>(root, "MoneyNCache/ExpBar");
    // The cash text and its animation sit on the same object, hence the same path twice.
    cacheText = PartOf<Text>(root, "MoneyNCache/D");
    cacheAni = PartOf<engine::Animation>(root, "MoneyNCache/D");
    pistolBulletText = PartOf<Text>(root, "AmmoStore/CurrentStats/PB/Count/BulletText");
    smgText = PartOf<Text>(root, "AmmoStore/CurrentStats/SMG/Count/BulletText");
    shotgunText = PartOf<Text>(root, "AmmoStore/CurrentStats/SG/Count/BulletText");
    grenadesText = PartOf<Text>(root, "AmmoStore/CurrentStats/GREN/Count/BulletText");
    medPackText = PartOf<Text>(root, "AmmoStore/CurrentStats/HP/Count/BulletText");
    crossbowAmmoText = PartOf<Text>(root, "AmmoStore/CurrentStats/AR/Count/BulletText");
    launcherbowAmmoText = PartOf<Text>(root, "AmmoStore/CurrentStats/PL/Count/BulletText");
}

// Meant for a freshly made terminal: a second run would look up the translated words as codes.
void ArenaStore::TranslateAllMenus() {
    GameObject* terminal = arenaTerminal.TryGet();
    if (!terminal) return;
    for (Text* text : terminal->GetComponentsInChildren<Text>(true)) text->SetText(GetTranslate::ByCode(text->text()));
}

// Writes cash, experience and level from Exp. The bar shows the share of the next level reached:
// 50 of 200 fills it to 0.25.
void ArenaStore::UpdateStats() {
    SetText(cacheText, "$" + engine::FormatShortFloat(Exp::cache));
    if (engine::Animation* ani = cacheAni.TryGet(); ani && ani->HasState(kTextBump)) {
        // Rewound first so that an update during a running bump starts it again from the
        // beginning.
        ani->Rewind(kTextBump);
        ani->CrossFade(kTextBump, 0);
    }
    // A level table that failed to load gives no threshold: an empty bar, not a NaN.
    if (engine::Image* bar = expBar.TryGet())
        bar->SetFillAmount(Exp::expToUpgrade != 0 ? Exp::currentExp / Exp::expToUpgrade : 0);
    SetText(lvlText, fmt::format("LVL:{}", Exp::currentLvl));
}

// Pairs the player's present stock with the caps held in Exp: 40 pistol rounds under a cap of 120
// read "40/120".
void ArenaStore::UpdateAmmo() {
    const WeaponController* w = LevelControl::playerWeapon.TryGet();
    KV_FAIL_IF(!w, , "the store has no player weapon controller: the stock is not shown");
    SetText(pistolBulletText, fmt::format("{}/{}", w->mm42, Exp::maxPR));
    SetText(smgText, fmt::format("{}/{}", w->bullets, Exp::maxBL));
    SetText(shotgunText, fmt::format("{}/{}", w->shells, Exp::maxSS));
    SetText(grenadesText, fmt::format("{}/{}", w->grenades, Exp::maxGN));
    SetText(medPackText, fmt::format("{}/1", w->gotHealthPack));
    // The escape is the infinity sign: arrows and sub-grenades are shown without a cap.
    SetText(crossbowAmmoText, fmt::format("{}/\u221e", w->arrows));
    SetText(launcherbowAmmoText, fmt::format("{}/\u221e", w->subGrenades));
}

// Records the terminal used before opening; the overload without a parameter leaves
// terminalTransform as it was.
void ArenaStore::OpenStore(Transform* term) {
    terminalTransform = term;
    OpenStore();
}

void ArenaStore::OpenStore() {
    GameObject* terminal = arenaTerminal.TryGet();
    KV_FAIL_IF(!terminal, , "the arena store has no terminal: it stays closed");
    storeIsOpened = true;
    terminal->SetActive(true);
    // All panels are shown while the refresh goes out. The ammunition and support panels are
    // hidden again further down, so the store opens on the weapon panel.
    ShowPanels(true);
    for (const engine::Ref<Transform>& panel : {weaponStore, ammoStore})
        if (Transform* t = panel.TryGet())
            t->gameObject()->BroadcastMessage(arena_messages::kRefresh,
                                              engine::SendMessageOptions::DontRequireReceiver);
    UpdateStats();
    UpdateAmmo();
    ShowPanel(ammoStore, false);
    ShowPanel(supportStore, false);
    engine::Cursor::SetVisible(true);
    engine::Cursor::SetLockState(engine::CursorLockMode::Confined);
    ShowHud(false);
    terminal->transform()->SetLocalPosition({0, 0, 1});
    // The pause changes both the time scale and the physics step. CloseStore puts both back, so
    // leaving the store must go through it, or the game stays at the pause values.
    engine::Time::SetTimeScale(InGameGUI::kPauseTimeScale);
    engine::Time::SetFixedDeltaTime(InGameGUI::kPausePhysicsStep);
}

// Sets each state outright and does not toggle, so it can also run when the store is already
// closed. Cursor, HUD and time are restored even if the terminal is gone.
void ArenaStore::CloseStore() {
    storeIsOpened = false;
    ShowPanels(false);
    engine::Cursor::SetVisible(false);
    if (GameObject* terminal = arenaTerminal.TryGet()) terminal->SetActive(false);
    engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
    // The stats panel is switched on before UpdateArenaStats brings it up to date, so this does
    // not go through ShowHud.
    ShowPanel(InGameGUI::arenaStats, true);
    InGameGUI::UpdateArenaStats();
    ShowPanel(LevelControl::guiHolder, true);
    engine::Time::SetFixedDeltaTime(InGameGUI::kNormalPhysicsStep);
    engine::Time::SetTimeScale(InGameGUI::kNormalTimeScale);
}

void ArenaStore::RefreshTerminal() {
    if (GameObject* terminal = arenaTerminal.TryGet())
        terminal->BroadcastMessage(arena_messages::kRefresh, engine::SendMessageOptions::DontRequireReceiver);
}

// The range test stands before the array access, so an id of -1 or kWeaponCount answers false and
// reads nothing outside the array.
bool ArenaStore::IsWeaponBought(int id) { return id >= 0 && id < kWeaponCount && weaponStatus[id] == 1; }

// With arena "Pit" and sector 3 the key is the prefix followed by "Pit3". Passes are stored under
// this text, so a change to the format would lose those already bought.
std::string ArenaStore::SectorPassKey(const std::string& arenaName, int sectorId) {
    // Only ever a key of the store's own table, bound as a value.
    return fmt::format("{}{}{}", kSectorPassPrefix, arenaName, sectorId);
}

// A key that was never written reads as 0, which means not owned.
bool ArenaStore::HasSectorPass(const std::string& arenaName, int sectorId) {
    return engine::Prefs::GetInt(SectorPassKey(arenaName, sectorId), 0) == 1;
}

// The id is the line's index, counted from 0. The line must have at least the given number of
// fields and may have more: with fields at 5, "a:b:c" gives nullopt. After a successful call the
// caller can index the fields below that number without further checks.
std::optional<std::vector<std::string>> ArenaStore::ItemLine(const std::vector<std::string>& list, int id,
                                                             const char* listName, std::size_t fields) {
    KV_FAIL_IF(id < 0 || id >= static_cast<int>(list.size()), std::nullopt, "{} has no item {}", listName, id);
    std::vector<std::string> f = engine::Split(list[id], ':');
    KV_FAIL_IF(f.size() < fields, std::nullopt, "{} item {} lacks fields: \"{}\"", listName, id, list[id]);
    return f;
}

}  // namespace korvane
