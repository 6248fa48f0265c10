#pragma once
// The pump shotgun: the double-barrel gun's seven pellets, and a reload that
// ends 0.2 s earlier for every shell still loaded, 3 s earlier at most. The
// model plays no reload clip.
#include "player/pw_doublegun.h"

namespace korvane {

class PWShotgun : public PWDoublegun {
    KV_COMPONENT(PWShotgun, PWDoublegun)
public:
    void Reload() override;
    void CheckReloading() override;
};

}  // namespace korvane
