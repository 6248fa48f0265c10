#pragma once
// The game's one random source. Seedable, and the same numbers on every
// platform and library version: the generator (xoshiro256**, seeded through
// splitmix64) and every mapping onto ranges are written here. Each call takes
// a fixed number of draws, so a seeded run replays exactly.
#include <cstdint>

#include "engine/math/types.h"

namespace engine {

class Random {
public:
    // Restarts the sequence. The program starts as if Seed(0) had been called.
    static void Seed(uint64_t seed);

    // A whole number in [min, max). An empty range (max <= min) gives min.
    // One draw.
    static int Range(int min, int max);
    // A number between min and max, both ends included; min may exceed max.
    // One draw.
    static float Range(float min, float max);
    // In [0, 1], both ends included. One draw.
    static float Value();

    // Uniform in the ball of radius 1. Three draws.
    static Vector3 InsideUnitSphere();
    // Uniform on the sphere of radius 1. Two draws.
    static Vector3 OnUnitSphere();
    // Uniform in the disc of radius 1. Two draws.
    static Vector2 InsideUnitCircle();
    // Uniform over all rotations. Three draws.
    static Quaternion RotationUniform();

private:
    static uint64_t Next();
};

}  // namespace engine
