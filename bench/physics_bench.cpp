// Physics queries and the character controller in a level-sized scene:
// 500 rotated boxes over 100 x 100 m, rays and overlaps as shots, sight
// lines and searches use them, and 100 controllers walking for a frame.
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/base/time.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/character_motor.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"

namespace {

using namespace engine;

// Resets the engine, then scatters the boxes over a floor whose top lies at y = 0. The fixed seed
// gives each benchmark here the same level. The draws sit in braces, which are evaluated left to
// right, so adding, dropping or reordering one changes the boxes after it and the timings no
// longer compare with earlier runs.
void BuildLevel(int boxes) {
    Engine::Get().Reset();
    Scene& scene = CurrentScene();
    GameObject* floor = scene.CreateGameObject("Floor");
    floor->SetLayer(9);
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({120, 1, 120});
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (int i = 0; i < boxes; ++i) {
        GameObject* go = scene.CreateGameObject("Box");
        // Of 500 boxes, 100 (i = 0, 5, ... 495) go on layer 11 and 400 share layer 9 with the
        // floor. The trigger test below uses the same condition, so change both together.
        go->SetLayer(i % 5 == 0 ? 11 : 9);
        go->transform()->SetPosition({u(rng) * 50, 1 + u(rng), u(rng) * 50});
        go->transform()->SetEulerAngles({u(rng) * 30, u(rng) * 180, u(rng) * 30});
        auto* box = go->AddComponent<BoxCollider>();
        // u gives -1 to 1, so a box is 0.5 to 1.5 m wide and deep and 1 to 3 m high.
        box->SetSize({1.0f + u(rng) * 0.5f, 2.0f + u(rng), 1.0f + u(rng) * 0.5f});
        box->SetIsTrigger(i % 5 == 0);  // every fifth a hit box
    }
}

struct Ray {
    Vector3 origin, direction;
};

// Starts the rays 1.5 m above the floor, over the same area as the boxes, and keeps them nearly
// level: y is at most 0.1 where x and z reach 1. The directions are not normalized here, so their
// lengths differ. A generator of its own keeps the rays the same whatever the box count.
std::vector<Ray> MakeRays(int n) {
    std::mt19937 rng(2);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::vector<Ray> rays;
    for (int i = 0; i < n; ++i) rays.push_back({{u(rng) * 50, 1.5f, u(rng) * 50}, {u(rng), u(rng) * 0.1f, u(rng)}});
    return rays;
}

void BM_Raycast(benchmark::State& state) {
    BuildLevel(500);
    const std::vector<Ray> rays = MakeRays(10000);
    RaycastHit hit;
    Physics::Raycast({0, 50, 0}, {0, -1, 0}, hit);  // the first query builds the world
    for (auto _ : state) {
        int hits = 0;
        // The mask 2560 is 2048 + 512, bits 11 and 9: the floor and both kinds of box.
        for (const Ray& r : rays) hits += Physics::Raycast(r.origin, r.direction, hit, 30.0f, 2560) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    // A rate is the total divided by the elapsed time: a pass of 10000 rays that takes 5 ms shows
    // as 2 million rays per second.
    state.counters["rays"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * rays.size(), benchmark::Counter::kIsRate);
    Engine::Get().Reset();
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMillisecond);

void BM_RaycastAll(benchmark::State& state) {
    BuildLevel(500);
    const std::vector<Ray> rays = MakeRays(10000);
    for (auto _ : state) {
        std::size_t hits = 0;
        // -1284 is ~1283, and 1283 = 1024 + 256 + 2 + 1, so the mask leaves out layers 10, 8, 1
        // and 0 and keeps the level's 9 and 11. Building each result list is part of the time.
        for (const Ray& r : rays) hits += Physics::RaycastAll(r.origin, r.direction, 30.0f, -1284).size();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["rays"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * rays.size(), benchmark::Counter::kIsRate);
    Engine::Get().Reset();
}
BENCHMARK(BM_RaycastAll)->Unit(benchmark::kMillisecond);

void BM_OverlapSphere(benchmark::State& state) {
    BuildLevel(500);
    const std::vector<Ray> centres = MakeRays(10000);
    const float radius = static_cast<float>(state.range(0));
    // An untimed first query, as in BM_Raycast; at 50 m up it is clear of the level, and its
    // result is not needed.
    Physics::CheckSphere({0, 50, 0}, 1.0f);
    for (auto _ : state) {
        std::size_t found = 0;
        // Only the origins are used. They lie 1.5 m up, so even the 2 m sphere reaches down to the
        // floor.
        for (const Ray& c : centres) found += Physics::OverlapSphere(c.origin, radius).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["overlaps"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * centres.size(), benchmark::Counter::kIsRate);
    Engine::Get().Reset();
}
BENCHMARK(BM_OverlapSphere)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_SphereCast(benchmark::State& state) {
    BuildLevel(500);
    const std::vector<Ray> rays = MakeRays(10000);
    RaycastHit hit;
    for (auto _ : state) {
        int hits = 0;
        // 4352 is 4096 + 256, so the inverted mask leaves out layers 12 and 8 only.
        for (const Ray& r : rays) hits += Physics::SphereCast(r.origin, 0.3f, r.direction, hit, 20.0f, ~4352) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["casts"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * rays.size(), benchmark::Counter::kIsRate);
    Engine::Get().Reset();
}
BENCHMARK(BM_SphereCast)->Unit(benchmark::kMillisecond);

// Places n controllers within 45 m of the centre on each axis, inside the floor's 60 m. Motors
// take two more draws per walker from the same generator, so from the second walker on the
// positions differ between the two settings.
std::vector<CharacterController*> AddWalkers(int n, bool withMotors) {
    std::vector<CharacterController*> out;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (int i = 0; i < n; ++i) {
        GameObject* go = CurrentScene().CreateGameObject("Walker");
        go->SetLayer(13);
        go->transform()->SetPosition({u(rng) * 45, 0.98f, u(rng) * 45});
        auto* cc = go->AddComponent<CharacterController>();
        cc->SetRadius(0.4f);
        cc->SetHeight(1.8f);
        if (withMotors) {
            auto* motor = go->AddComponent<CharacterMotor>();
            motor->movement.maxForwardSpeed = motor->movement.maxSidewaysSpeed = motor->movement.maxBackwardsSpeed = 5;
            motor->inputMoveDirection = Normalized(Vector3(u(rng), 0, u(rng)));
        }
        out.push_back(cc);
    }
    return out;
}

// One frame of 100 controllers walking at 5 m/s and pressing down a step.
void BM_ControllersMoveOneFrame(benchmark::State& state) {
    BuildLevel(500);
    std::vector<CharacterController*> walkers = AddWalkers(100, false);
    std::vector<Vector3> directions;
    std::mt19937 rng(4);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (std::size_t i = 0; i < walkers.size(); ++i) directions.push_back(Normalized(Vector3(u(rng), 0, u(rng))));
    // Presses the walkers down once before the timing starts.
    for (CharacterController* cc : walkers) cc->Move({0, -0.3f, 0});
    for (auto _ : state) {
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            walkers[i]->Move(directions[i] * (5.0f / 60.0f) + Vector3(0, -0.3f, 0));
            // A walker that has lost the ground turns back, so it does not keep walking away from
            // the floor. One starting at 45 m and heading straight out covers the 15 m to the edge
            // in 180 moves of 5/60 m. Positions and directions carry over between iterations.
            if (!walkers[i]->isGrounded()) directions[i] = -directions[i];
        }
    }
    state.counters["moves"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * walkers.size(), benchmark::Counter::kIsRate);
    Engine::Get().Reset();
}
BENCHMARK(BM_ControllersMoveOneFrame)->Unit(benchmark::kMicrosecond);

// The same with motors, through a whole engine frame (physics step included).
void BM_MotorsOneEngineFrame(benchmark::State& state) {
    BuildLevel(500);
    AddWalkers(100, true);
    // Ten untimed frames get the start-up work out of the way; the motors then keep the input
    // direction set in AddWalkers.
    Engine::Get().RunFrames(10);
    for (auto _ : state) Engine::Get().Step(1.0f / 60.0f);
    state.counters["frames"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    Engine::Get().Reset();
}
BENCHMARK(BM_MotorsOneEngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
