#pragma once
// One kill's cash, before the level's cash multiplier and the wave multiplier.

namespace korvane {

class Cred {
public:
    explicit Cred(float c) : credits(c) {}
    float credits;
};

}  // namespace korvane
