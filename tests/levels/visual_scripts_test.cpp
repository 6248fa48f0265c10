// The small visual scripts: the grass field's mesh, the pinned joint, the
// floor search and the followers.
#include <string>

#include <gtest/gtest.h>

#include "core/level_control.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/terrain.h"
#include "levels/custom_joint.h"
#include "levels/follow_transform.h"
#include "levels/grass.h"
#include "levels/hide_renderer.h"
#include "levels/look_for_floor.h"
#include "levels/metal_cast_particles_follow.h"
#include "levels/rotator.h"
#include "support/engine_fixture.h"

namespace {

using engine::Vector3;

// Tests small scene scripts in an otherwise bare scene, one object per script. The helpers build a
// terrain and a grass field and find the mesh that the grass makes for itself. Fields are filled
// in before the first Frames call, because the scripts do their set-up work once frames run; the
// tests then move the objects and compare transforms, mesh data or material values. Objects are
// looked up by name, so an old Grass must be gone before a new one is made.
class VisualScriptsTest : public kvtest::EngineTest {
protected:
    engine::Terrain* MakeTerrain() {
        auto* terrain = Create("Terrain")->AddComponent<engine::Terrain>();
        // The width of 40 and the depth of 20 differ, so swapped x and z would break the range
        // checks or the bounds.
        terrain->terrainData().SetSize({40, 10, 20});
        // The ground is flat, so the expected blade height is the same wherever a blade lands.
        terrain->terrainData().SetHeights({{0.2f, 0.2f}, {0.2f, 0.2f}});
        return terrain;
    }
    // Uses whatever terrain is in the scene; call MakeTerrain first if the blades should have
    // ground. The fields are set before a frame runs, in time for the mesh to be built from them.
    korvane::Grass* MakeGrass(int blades) {
        auto* grass = Create("Grass")->AddComponent<korvane::Grass>();
        grass->material = engine::Material::Create(engine::Shader::Find("Test/Grass"));
        grass->BladesCount = blades;
        grass->size = {0.4f, 0.7f};
        return grass;
    }
    // Returns null while the object has no MeshFilter. MakeGrass adds none, so finding one means
    // that the grass script created it.
    static engine::Mesh* GrassMesh() {
        auto* filter = engine::GameObject::Find("Grass")->GetComponent<engine::MeshFilter>();
        return filter ? filter->sharedMesh() : nullptr;
    }
};

TEST_F(VisualScriptsTest, GrassBladesAreFourCoincidentVerticesOnTheTerrain) {
    MakeTerrain();
    korvane::Grass* grass = MakeGrass(3);
    Frames(1);
    engine::Mesh* mesh = GrassMesh();
    ASSERT_NE(mesh, nullptr);
    // Three blades of 4 vertices give 12, and two triangles of 3 indices per blade give 18 below.
    ASSERT_EQ(mesh->vertexCount(), 12);
    ASSERT_EQ(mesh->triangles().size(), 18u);
    for (int k = 0; k < 3; ++k) {
        const int v = 4 * k;
        const Vector3 p = mesh->vertices()[v];
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, 40);
        EXPECT_GE(p.z, 0);
        EXPECT_LE(p.z, 20);
        EXPECT_FLOAT_EQ(p.y, 2);  // 0.2 of the terrain's 10 m
        // A blade has no area in the mesh: its corners share position and uv2 and differ only in
        // uv. Its size and facing reach the shader through the material's Size, Right and Up.
        for (int c = 1; c < 4; ++c) {
            EXPECT_EQ(mesh->vertices()[v + c], p);
            EXPECT_EQ(mesh->uv2()[v + c], mesh->uv2()[v]);
        }
        EXPECT_EQ(mesh->uv()[v], engine::Vector2(1, 1));
        EXPECT_EQ(mesh->uv()[v + 1], engine::Vector2(1, 0));
        EXPECT_EQ(mesh->uv()[v + 2], engine::Vector2(0, 1));
        EXPECT_EQ(mesh->uv()[v + 3], engine::Vector2(0, 0));
        const std::vector<int> blade(mesh->triangles().begin() + 6 * k, mesh->triangles().begin() + 6 * k + 6);
        // For the second blade v is 4, giving 4, 5, 6 and 6, 5, 7: two triangles that share the
        // edge between the middle corners.
        EXPECT_EQ(blade, (std::vector<int>{v, v + 1, v + 2, v + 2, v + 1, v + 3}));
    }
    // The bounds are the terrain's whole 40 x 10 x 20 box, not a fit around the vertices, which
    // all lie at height 2 and would give a flat box.
    EXPECT_EQ(mesh->bounds().center, Vector3(20, 5, 10));
    EXPECT_EQ(mesh->bounds().extents, Vector3(20, 5, 10));
    EXPECT_EQ(engine::GameObject::Find("Grass")->GetComponent<engine::MeshRenderer>()->sharedMaterial(),
              grass->material);
    EXPECT_EQ(grass->material->GetVector("Size"), engine::Vector4(0.4f, 0.7f, 0, 0));
}

TEST_F(VisualScriptsTest, GrassWithoutBladesOrTerrain) {
    MakeTerrain();
    MakeGrass(0);
    Frames(1);
    ASSERT_NE(GrassMesh(), nullptr);
    // No blades is a valid setting: the mesh exists, is empty and still has the terrain's bounds.
    EXPECT_EQ(GrassMesh()->vertexCount(), 0);
    EXPECT_TRUE(GrassMesh()->triangles().empty());
    EXPECT_EQ(GrassMesh()->bounds().extents, Vector3(20, 5, 10));

    engine::Destroy(engine::GameObject::Find("Terrain"));
    engine::Destroy(engine::GameObject::Find("Grass"));
    // Lets the destruction take effect before the next Grass is made, so that Find by name cannot
    // return the old one.
    Frames(1);
    korvane::Grass* bare = MakeGrass(5);
    Frames(1);
    EXPECT_EQ(GrassMesh(), nullptr);
    // The material gets its size even though no mesh was built for lack of terrain.
    EXPECT_EQ(bare->material->GetVector("Size"), engine::Vector4(0.4f, 0.7f, 0, 0));
}

TEST_F(VisualScriptsTest, GrassFacesTheMainCamera) {
    korvane::Grass* grass = MakeGrass(0);
    auto* cam = Create("Cam");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    cam->transform()->SetRotation(engine::Euler(0, 90, 0));
    Frames(1);
    const engine::Vector4 right = grass->material->GetVector("Right");
    // A yaw of 90 degrees turns the camera's right from +x to -z, while its up stays +y.
    EXPECT_NEAR(right.z, -1, 1e-5f);
    EXPECT_NEAR(grass->material->GetVector("Up").y, 1, 1e-5f);
    EXPECT_EQ(right.w, 0);
}

TEST_F(VisualScriptsTest, JointPinsADynamicBodyAndEasesItBack) {
    struct Case {
        bool kinematic;
        Vector3 expected;  // the kinematic body is not pinned
    };
    for (const Case c : {Case{false, {1, 2, 3}}, Case{true, {1, 2, 5}}}) {
        auto* prop = Create("Prop");
        prop->transform()->SetLocalPosition({1, 2, 3});
        prop->AddComponent<engine::BoxCollider>();
        auto* body = prop->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(c.kinematic);
        // Without gravity, a change of position can only come from the joint.
        body->SetUseGravity(false);
        auto* joint = prop->AddComponent<korvane::CustomJoint>();
        // The first frame lets the joint take (1, 2, 3) and no rotation as its rest pose.
        Frames(1);
        prop->transform()->SetLocalPosition({1, 2, 5});
        prop->transform()->SetLocalRotation(engine::Euler(0, 90, 0));
        // The joint's remembered rotation is set along with the transform, so both agree on 90
        // degrees before the step.
        joint->lastRotation = engine::Euler(0, 90, 0);
        // One step of 0.1 s. The dynamic body is back at z 3 at once, the kinematic one keeps z 5,
        // and both turn from 90 to about 72 degrees.
        Frames(1, 0.1f);
        EXPECT_EQ(prop->transform()->localPosition(), c.expected) << c.kinematic;
        // 0.2 of the way from 90 degrees back to the rest rotation.
        EXPECT_NEAR(engine::Angle(prop->transform()->localRotation(), engine::kIdentity), 72, 1.5f) << c.kinematic;
        engine::Destroy(prop);
        Frames(1);
    }
}

TEST_F(VisualScriptsTest, FloorSearchReachesFiveMetresDown) {
    auto* floor = Create("Floor");
    floor->SetLayer(9);
    // The box is 1 m thick and centred at -0.5, so its upper face lies at height 0.
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({100, 1, 100});
    struct Case {
        float startHeight;
        float endHeight;
    };
    // Starting at 3 or 4.9 m the floor is within reach; from 6 m it is not, and the object ends up
    // at height -100.
    for (const Case c : {Case{3, 0}, Case{4.9f, 0}, Case{6, -100}}) {
        auto* prop = Create("Prop");
        prop->transform()->SetPosition({2, c.startHeight, 7});
        prop->AddComponent<korvane::LookForFloor>();
        Frames(1);
        EXPECT_NEAR(prop->transform()->position().y, c.endHeight, 1e-4f) << c.startHeight;
        EXPECT_EQ(prop->transform()->position().x, 2);
        EXPECT_EQ(prop->transform()->position().z, 7);
    }
}

TEST_F(VisualScriptsTest, FollowersTurntableAndHiddenRenderer) {
    auto* target = Create("Target");
    target->transform()->SetPositionAndRotation({3, 1, 4}, engine::Euler(0, 45, 0));
    // The sparks script is given no target here; it takes its height from the player in
    // LevelControl.
    korvane::LevelControl::player = target;

    auto* follower = Create("Follower")->AddComponent<korvane::FollowTransform>();
    follower->targetTransform = target->transform();
    follower->faceForward = true;
    auto* sparks = Create("Sparks");
    sparks->transform()->SetPosition({-5, 8, 2});
    sparks->AddComponent<korvane::MetalCastParticlesFollow>();
    auto* table = Create("Table")->AddComponent<korvane::Rotator>();
    table->speed = 30;
    auto* hidden = Create("Hidden");
    hidden->AddComponent<engine::MeshRenderer>();
    hidden->AddComponent<korvane::HideRenderer>();

    Frames(1);
    target->transform()->SetPosition({6, 2.5f, 0});
    Seconds(1);
    EXPECT_EQ(follower->transform()->position(), Vector3(6, 2.5f, 0));
    EXPECT_NEAR(engine::Angle(follower->transform()->rotation(), engine::Euler(0, 45, 0)), 0, 0.1f);
    // Only the height follows the target; x and z stay where the sparks were placed.
    EXPECT_EQ(sparks->transform()->position(), Vector3(-5, 2.5f, 2));
    // Degrees per second of game time.
    EXPECT_NEAR(engine::EulerAngles(table->transform()->rotation()).y, 30.5f, 0.6f);
    EXPECT_FALSE(hidden->GetComponent<engine::MeshRenderer>()->enabled());
    // Only the renderer is switched off, so the object's other components stay active.
    EXPECT_TRUE(hidden->activeInHierarchy());
}

}  // namespace
