#pragma once
// Small navigation scenes built in code: boxes of static geometry, agents, and
// helpers that read what the agents did.
#include <string>

#include "engine/math/vector.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/nav/navigation_system.h"
#include "support/engine_fixture.h"

namespace navtest {

using namespace engine;

class NavTest : public kvtest::EngineTest {
protected:
    // A box of static geometry; area -1 leaves it walkable without a modifier.
    GameObject* Box(const std::string& name, const Vector3& center, const Vector3& size, int area = -1) {
        GameObject* go = Create(name);
        go->transform()->SetPosition(center);
        go->AddComponent<NavMeshSource>()->size = size;
        if (area >= 0) go->AddComponent<NavMeshModifier>()->area = area;
        return go;
    }
    // A floor with its top at y = 0.
    GameObject* Floor(float sizeX, float sizeZ, const Vector3& center = Vector3(0.0f)) {
        return Box("Floor", center - Vector3(0.0f, 0.5f, 0.0f), Vector3(sizeX, 1.0f, sizeZ));
    }
    // A wall standing on the floor.
    GameObject* Wall(const Vector3& center, float sizeX, float sizeZ, float height = 2.0f) {
        return Box("Wall", Vector3(center.x, height * 0.5f, center.z), Vector3(sizeX, height, sizeZ));
    }
    void Build() {
        NavigationSystem::Get().Rebuild();
        ASSERT_TRUE(NavigationSystem::Get().hasMesh()) << log.Dump();
    }
    NavMeshAgent* Agent(const Vector3& at, const std::string& name = "Agent") {
        GameObject* go = Create(name);
        go->transform()->SetPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }
    static Vector3 Pos(const NavMeshAgent* agent) { return agent->transform()->position(); }

    static float Length(const NavMeshPath& path) {
        float d = 0.0f;
        for (std::size_t i = 1; i < path.corners.size(); ++i) d += Distance(path.corners[i - 1], path.corners[i]);
        return d;
    }
    // Whether the polyline passes through the xz rectangle (min, max).
    static bool Crosses(const NavMeshPath& path, Vector2 min, Vector2 max) {
        for (std::size_t i = 1; i < path.corners.size(); ++i)
            for (int s = 0; s <= 100; ++s) {
                const Vector3 p = Lerp(path.corners[i - 1], path.corners[i], s / 100.0f);
                if (p.x > min.x && p.x < max.x && p.z > min.y && p.z < max.y) return true;
            }
        return false;
    }
    // Frames until the agent stands still with its path done; the seconds taken.
    float RunUntilStill(NavMeshAgent* agent, float maxSeconds) {
        float t = 0.0f;
        do {
            Frames(1);
            t += 1.0f / 60.0f;
        } while (t < maxSeconds && Magnitude(agent->velocity()) > 0.0f);
        return t;
    }
};

}  // namespace navtest
