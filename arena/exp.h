#pragma once
// The arena's persistent level and experience, the caps, cash multiplier and
// threshold of that level, and the cash of the current match. Static only:
// it outlives scene loads; level and experience live in the store.
#include <string>
#include <vector>

#include "arena/cred.h"

namespace korvane {

class Exp {
public:
    static constexpr const char* kLevelTable = "Settings/Exp";
    static constexpr const char* kLevelUpText = "LEVELUP";
    static constexpr int kLevelUpMessageKind = 1;

    static int currentLvl;
    static float currentExp;
    static int maxPR, maxBL, maxSS, maxGN;
    static float cache;
    static float cacheM;
    static std::vector<std::string> expList;
    static float expToUpgrade;
    static bool lastLvl;
    static std::string levelKey;
    static std::string expKey;

    static void LoadExpData();
    static void UpdateExpData();
    static void GainExp(float exp, const Cred& cac);
    static void SaveExp();

    // Midpoints to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    static float RoundHalfEven(float value);

    static void ResetStatics();
};

}  // namespace korvane
