// The gun's numbers from the weapons table, one "<kind><key> <number>" a line.
#include <array>
#include <string_view>

#include "enemies/ubot.h"
#include "enemies/ubot_weapon.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/resources/text_resources.h"

namespace korvane {

namespace {
// Also named in the log messages, so a bad line can be traced to its table.
constexpr const char* kWeaponsTable = "Settings/Weapons";
// More rays than any kind fires; a larger count is a typo, not a gun.
constexpr int kMostRays = 64;
// Tried in this order; the first key the rest of the line begins with applies.
constexpr std::array<std::string_view, 7> kKeys = {"Damage",     "MagazineSize", "Disaccuracy", "MaxDistance",
                                                   "LoudRadius", "Directions",   "ShootRadius"};
}  // namespace

// Goes through the whole table and applies the lines of this gun's kind. If a key is repeated, the
// later valid line wins.
void UbotWeapon::ParseSettingsFile() {
    const std::optional<std::string> text = engine::LoadText(kWeaponsTable);
    KV_FAIL_IF(!text, , "no weapons table {}: the gun of '{}' keeps its scene values", kWeaponsTable,
               gameObject()->name());
    const std::string_view kind = WeaponTypeName(weaponType);
    const std::vector<std::string> lines = engine::SplitLines(*text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        // This is a plain prefix test, so a "DoubleGun" also accepts "DoubleGunLiteDamage 10". The
        // rest is then "LiteDamage 10", which begins with no key, and the line has no effect.
        if (!engine::StartsWith(line, kind)) continue;
        const std::string_view rest = line.substr(kind.size());
        for (std::string_view key : kKeys) {
            if (!engine::StartsWith(rest, key)) continue;
            // For an "Mp5" the line "Mp5Damage 12" arrives here as key "Damage" and value " 12".
            // The index is raised by one so that messages count lines from 1.
            ApplySetting(key, rest.substr(key.size()), static_cast<int>(i) + 1, line);
            break;
        }
    }
}

// Parses the value before touching a field, so a bad line leaves the earlier value standing.
void UbotWeapon::ApplySetting(std::string_view key, std::string_view value, int lineNumber, std::string_view line) {
    const auto bad = [&](std::string_view why) {
        engine::Log::Error(fmt::format("{} line {} \"{}\": {}; the line is skipped", kWeaponsTable, lineNumber,
                                       engine::Trim(line), why));
    };
    if (key == "MagazineSize" || key == "Directions" || key == "ShootRadius") {
        const std::optional<int> count = engine::ParseInt(value);
        if (!count) return bad("not a whole number");
        if (key == "MagazineSize") {
            magazineSize = *count;
            // Setting the size also loads the gun; bulletsLeft starts at 0 otherwise.
            bulletsLeft = magazineSize;
        } else if (key == "Directions") {
            if (*count < 1 || *count > kMostRays) return bad(fmt::format("a gun fires 1 to {} rays", kMostRays));
            // Only the number of entries matters here, as it sets how many rays a shot has.
            directions.assign(static_cast<std::size_t>(*count), engine::Vector3(0.0f));
        } else {
            shootRadius = *count;
        }
        return;
    }
    const std::optional<float> number = engine::ParseFloat(value);
    if (!number) return bad("not a number");
    if (key == "Damage") {
        damage = *number;
    } else if (key == "Disaccuracy") {
        disaccuracy = *number;
    } else if (key == "MaxDistance") {
        // A distance set on the gun itself beats the table and is passed on to the soldier, so
        // that it attacks from as far as the gun reaches. This happens only when the kind has a
        // valid "MaxDistance" line.
        if (customFireDistance == 0) {
            maxDistance = *number;
        } else {
            maxDistance = customFireDistance;
            if (auto* soldier = bot.TryGet()) soldier->attackDistance = customFireDistance;
        }
    } else {
        // "LoudRadius" is the one key left; a new key without a branch of its own would land here.
        loudRadius = *number;
    }
}

}  // namespace korvane
