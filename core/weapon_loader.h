#pragma once
// Weapon ids to new weapon objects, through the catalogue "Settings/WeaponLoadInfo":
// line i describes weapon id i (line 0 is the player's default weapon), field 2
// is the template. The catalogue is read at the first request and kept for the run.
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/transform.h"

namespace korvane {

class WeaponLoader {
public:
    static std::optional<std::string> setFile;  // none until first loaded
    static std::vector<std::string> setList;

    static void LoadWeaponFile();
    // A new weapon at the origin, named exactly like its template; the caller
    // owns it. None, with an error logged, for an id the catalogue cannot make.
    static engine::Transform* GetWeaponById(int id);

    static void ResetStatics();
};

}  // namespace korvane
