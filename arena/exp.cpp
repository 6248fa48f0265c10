/*
 * Keeps the arena level, its experience and the match cash as statics, and turns each kill into
 * cash and experience. LoadExpData must run first: it fetches the stored level and the table, and
 * UpdateExpData then applies the line of that level. GainExp adds to both totals, and on a
 * level-up stores the progress, applies the next line and hands the new ammunition caps to the
 * player's weapon.
 */
#include "arena/exp.h"

#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "arena/arena_links.h"
#include "arena/arena_status.h"
#include "core/level_control.h"
#include "core/statics_reset.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/resources/text_resources.h"
#include "engine/storage/key_value_store.h"
#include "player/weapon_controller.h"

namespace korvane {

namespace {
constexpr const char* kLevelKey = "ExpLvlW4";
constexpr const char* kExpKey = "ExpExpW4";

// One line of the level table, read whole before anything is applied.
struct LevelLine {
    int maxPR, maxBL, maxSS, maxGN;
    float cacheM, expToUpgrade;
    int lastFlag;
    float startCash;
};

// Field 0 is not read. A line "a:60:200:40:5:1.5:1000:0:500" gives caps 60, 200, 40 and 5,
// multiplier 1.5, threshold 1000, no last-level flag and 500 starting cash. One missing or
// unreadable number rejects the whole line.
std::optional<LevelLine> ParseLevelLine(const std::string& line) {
    const std::vector<std::string> f = engine::Split(line, ':');
    if (f.size() < 9) return std::nullopt;
    auto pr = engine::ParseInt(f[1]), bl = engine::ParseInt(f[2]), ss = engine::ParseInt(f[3]),
         gn = engine::ParseInt(f[4]), last = engine::ParseInt(f[7]);
    auto mult = engine::ParseFloat(f[5]), threshold = engine::ParseFloat(f[6]), start = engine::ParseFloat(f[8]);
    if (!pr || !bl || !ss || !gn || !last || !mult || !threshold || !start) return std::nullopt;
    return LevelLine{*pr, *bl, *ss, *gn, *mult, *threshold, *last, *start};
}

// Only sets the two values; callers follow with Prefs::Save.
void StoreProgress() {
    engine::Prefs::SetInt(Exp::levelKey, Exp::currentLvl);
    engine::Prefs::SetFloat(Exp::expKey, Exp::currentExp);
}

const StaticsReset kStatics{&Exp::ResetStatics, StaticsLife::Run};
}  // namespace

int Exp::currentLvl = 0;
float Exp::currentExp = 0;
int Exp::maxPR = 0;
int Exp::maxBL = 0;
int Exp::maxSS = 0;
int Exp::maxGN = 0;
float Exp::cache = 0;
float Exp::cacheM = 0;
std::vector<std::string> Exp::expList;
float Exp::expToUpgrade = 0;
bool Exp::lastLvl = false;
std::string Exp::levelKey = kLevelKey;
std::string Exp::expKey = kExpKey;

// Mirrors the initial values above, so a static added there needs a line here too, or it keeps its
// old value through a reset. The stored level and experience are not touched.
void Exp::ResetStatics() {
    currentLvl = 0;
    currentExp = 0;
    maxPR = maxBL = maxSS = maxGN = 0;
    cache = 0;
    cacheM = 0;
    expList.clear();
    expToUpgrade = 0;
    lastLvl = false;
    levelKey = kLevelKey;
    expKey = kExpKey;
}

void Exp::LoadExpData() {
    levelKey = kLevelKey;
    expKey = kExpKey;
    currentLvl = engine::Prefs::GetInt(levelKey, 0);
    currentExp = engine::Prefs::GetFloat(expKey, 0.0f);
    const std::optional<std::string> table = engine::LoadText(kLevelTable);
    if (!table) engine::Log::Error(fmt::format("no arena level table {}", kLevelTable));
    // Without a table the list is empty, so UpdateExpData finds no line and takes its error path.
    expList = table ? engine::SplitLines(*table) : std::vector<std::string>{};
    UpdateExpData();
}

void Exp::UpdateExpData() {
    std::optional<LevelLine> line;
    // Levels count from 0, so level 0 reads the first line; the bounds test also covers a stored
    // level that is negative or past the end.
    if (currentLvl >= 0 && currentLvl < static_cast<int>(expList.size())) line = ParseLevelLine(expList[currentLvl]);
    if (!line) {
        // A table that lacks the level (or garbles it): the caps stay, and
        // experience stops, so the stored level never runs past the table.
        engine::Log::Error(
            fmt::format("{} has no usable line {}: the arena level keeps its caps and gains no experience", kLevelTable,
                        currentLvl));
        lastLvl = true;
        return;
    }
    maxPR = line->maxPR;
    maxBL = line->maxBL;
    maxSS = line->maxSS;
    maxGN = line->maxGN;
    cacheM = line->cacheM;
    expToUpgrade = line->expToUpgrade;
    // Starting cash is a floor, not a bonus: with 500 in the line, 300 becomes 500 while 800 stays
    // 800. It applies at a level-up as well as at loading.
    if (cache < line->startCash) cache = line->startCash;
    lastLvl = line->lastFlag > 0;
}

float Exp::RoundHalfEven(float value) {
    const float below = std::floor(value);
    const float fraction = value - below;
    // Because of the floor the fraction is never negative, so values below zero work too: -2.5
    // gives -3 and 0.5, and the odd -3 moves up to -2.
    if (fraction < 0.5f) return below;
    if (fraction > 0.5f) return below + 1.0f;
    return std::fmod(below, 2.0f) == 0.0f ? below : below + 1.0f;
}

void Exp::GainExp(float exp, const Cred& cac) {
    const ArenaLinks& links = ArenaLinks::Get();
    engine::Vector2 m = ArenaStatus::GetMultiplyers();
    float raw = cac.credits * cacheM;
    raw *= m.x;
    // Rounded before it is added, so the total and the message agree: 5 credits at cacheM 1.5 and
    // multiplier 1 make 7.5, paid and shown as 8.
    const float cash = RoundHalfEven(raw);
    cache += cash;
    links.ArenaMessage("+" + engine::FormatShortFloat(cash) + "$");
    links.UpdateArenaStats();
    // At the last level kills still pay cash, but experience stands still.
    if (lastLvl) return;

    m = ArenaStatus::GetMultiplyers();
    currentExp += m.x * exp;
    // Only strictly above the threshold; the surplus is not carried over.
    if (currentExp > expToUpgrade) {
        currentLvl += 1;
        currentExp = 0;
        StoreProgress();
        UpdateExpData();
        StoreProgress();
        engine::Prefs::Save();
        links.MakeWaveMessage(links.Translate(kLevelUpText), kLevelUpMessageKind);
        // The grenade cap stays as the scene set it; the store tests maxGN itself.
        if (WeaponController* w = LevelControl::playerWeapon.TryGet()) {
            w->maximumBullets.pistolBullets = static_cast<float>(maxPR);
            w->maximumBullets.autoBullets = static_cast<float>(maxBL);
            w->maximumBullets.shotgunBullets = static_cast<float>(maxSS);
        }
    }
    links.UpdateArenaStats();
}

void Exp::SaveExp() {
    StoreProgress();
    engine::Prefs::Save();
}

}  // namespace korvane
