#pragma once
// The arena store terminal: builds its interface when an arena scene starts,
// opens it with the game slowed to a near stop and closes it again, performs
// every purchase (ammunition, weapons for two slots, support bots, sector
// passes) and keeps the terminal's cash, level and stock texts current. It
// also places the free support bot chosen in the main menu. Static only: the
// choice of bot outlives scene loads, everything else is rebuilt per arena.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "arena/arena_messages.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace engine {
class Animation;
class Button;
class Image;
class Text;
}  // namespace engine

namespace korvane {

class ArenaStore {
public:
    static constexpr const char* kTerminalTemplate = "Prefabs/Gui/Arena/ArenaTerminal";
    static constexpr const char* kWeaponList = "Settings/ArenaWeapon";
    static constexpr const char* kSupportList = "Settings/ArenaSupport";
    static constexpr const char* kMenuCanvasPath = "/_global/Menu Canvas";
    static constexpr const char* kSectorPassPrefix = "sector";
    static constexpr int kWeaponCount = 20;
    // Fields of a line of the weapon and support lists.
    enum ItemField { kNameCode = 0, kLevelNeeded = 1, kPrice = 2, kTemplatePath = 3, kIconPath = 4, kItemFields = 5 };

    static engine::Ref<engine::GameObject> arenaTerminal;
    static engine::Ref<engine::GameObject> global;
    static std::array<int, kWeaponCount> weaponStatus;  // 1: bought in this match
    static std::optional<std::string> setFile;
    static std::vector<std::string> setList;
    static std::optional<std::string> supportFile;
    static std::vector<std::string> supportList;
    static int selectedSlot;  // 1 or 2: the bought-weapon slot a purchase fills
    static std::array<engine::Ref<engine::Button>, 2> SlotButton;
    static engine::Ref<engine::Text> lvlText;
    static engine::Ref<engine::Image> expBar;
    static engine::Ref<engine::Text> cacheText;
    static engine::Ref<engine::Animation> cacheAni;
    static engine::Ref<engine::Text> pistolBulletText, smgText, shotgunText, grenadesText, medPackText,
        crossbowAmmoText, launcherbowAmmoText;
    static engine::Ref<engine::Transform> weaponStore, ammoStore, supportStore;
    static engine::Ref<engine::Transform> terminalTransform;  // the player who opened the store
    static int chosenSupport;                                 // 0 none, else the support item id + 1
    static engine::Ref<engine::GameObject> supportGO;         // the free bot of this arena scene
    static bool storeIsOpened;

    static void Configure();
    static void OpenStore();
    static void OpenStore(engine::Transform* term);
    static void CloseStore();

    static void BuyAmmo(int type, float cost, int count);
    static void BuyWeapon(int id);
    static void BuySupport(int id);
    static void BuySectorPass(int id, float cost, const std::string& saveKey);
    static void GetSupport(int id);

    static void UpdateStats();
    static void UpdateAmmo();
    static void TranslateAllMenus();
    static bool IsWeaponBought(int id);

    // The stored key of a sector pass: "sector", the arena's name, the sector.
    static std::string SectorPassKey(const std::string& arenaName, int sectorId);
    static bool HasSectorPass(const std::string& arenaName, int sectorId);
    // The fields of line `id` of an item list; none, logged, when the list
    // lacks the line or the line lacks a field.
    static std::optional<std::vector<std::string>> ItemLine(const std::vector<std::string>& list, int id,
                                                            const char* listName, std::size_t fields);

    static void ResetSceneStatics();
    static void ResetRunStatics();

private:
    static void RefreshTerminal();
    static void FindWidgets(engine::Transform* root);
};

}  // namespace korvane
