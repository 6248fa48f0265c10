/*
 * Checks the rendering side of the engine without a GPU, through the state and records it leaves:
 * camera maths, copies of materials, mesh arrays, particle counters, terrain heights, screen
 * requests, PNG files and image effect passes. Tests build objects in code or load small scene
 * files written to a temporary folder, then compare with values worked out by hand. Refused input
 * is checked twice, by the state that must stay as it was and by the number or text of log
 * entries. For image effects a frame must run first: it calls OnRenderImage, whose Graphics::Blit
 * calls fill the list and the camera image that the tests read.
 */
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include <png.h>

#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/geometry_utility.h"
#include "engine/render/image_effect.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/run_time_assets.h"
#include "engine/render/screen.h"
#include "engine/render/screen_capture.h"
#include "engine/render/shader.h"
#include "engine/render/terrain.h"
#include "engine/resources/resource_path.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene_manager.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// The tolerance applies to x, y and z separately, not to the distance. A failure is reported at
// the lines below, so the calling test has to be found by its name.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class RenderTest : public kvtest::EngineTest {
protected:
    // Expected values in the tests rest on these numbers: a vertical field of view of 60 degrees
    // gives a half height of tan(30) = 0.577 at distance 1, and depth runs from 0.3 to 100.
    Camera* MakeCamera(const char* name = "PlayerCamera") {
        GameObject* go = Create(name);
        auto* cam = go->AddComponent<Camera>();
        cam->SetFieldOfView(60);
        cam->SetNearClipPlane(0.3f);
        cam->SetFarClipPlane(100);
        return cam;
    }
};

// --- cameras and frustums -------------------------------------------------------

TEST_F(RenderTest, FrustumTestCountsSidesNearAndFarPlanes) {
    Camera* cam = MakeCamera();
    cam->transform()->SetPosition({0, 1, 0});
    cam->transform()->SetEulerAngles({0, 90, 0});  // looking along +x
    // The planes are taken from the camera as it stands now, so the position and rotation must be
    // set before this call.
    const auto planes = GeometryUtility::CalculateFrustumPlanes(cam);
    struct Case {
        const char* what;
        Vector3 center;
        float half;
        bool visible;
    };
    // The side edge case uses the aspect 1280 / 800 = 1.6. At x = 20 the edge lies at z = 20 *
    // 0.577 * 1.6 = 18.48; the box is centred 0.4 beyond that but reaches 0.5 back, so a strip of
    // it is inside. The far plane cases work alike: a box at 101 begins at 100.5 and is out, one
    // at 100 begins at 99.5 and is seen.
    const Case cases[] = {
        {"ahead", {20, 1, 0}, 0.5f, true},
        {"beside", {20, 1, 40}, 0.5f, false},
        {"above", {20, 30, 0}, 0.5f, false},
        {"behind", {-5, 1, 0}, 0.5f, false},
        {"beyond the far plane", {101, 1, 0}, 0.5f, false},
        {"across the far plane", {100, 1, 0}, 0.5f, true},
        {"closer than the near plane", {0.1f, 1, 0}, 0.05f, false},
        {"around the camera", {0, 1, 0}, 2.0f, true},
        {"at the side edge", {20, 1, 20 * std::tan(glm::radians(30.0f)) * 1.6f + 0.4f}, 0.5f, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GeometryUtility::TestPlanesAABB(planes, {c.center, Vector3(c.half)}), c.visible) << c.what;
}

TEST_F(RenderTest, PointConversionsRoundTripThroughTheViewport) {
    Screen::SetSize(1280, 800);
    Camera* cam = MakeCamera();
    cam->transform()->SetPosition({2, 3, 4});
    cam->transform()->SetEulerAngles({10, 30, 0});
    const Vector3 ahead = cam->transform()->position() + cam->transform()->forward() * 10.0f;
    // The z of a viewport or screen point is the distance along the camera's forward axis, in
    // world units, and x and y of 0.5 mean the centre.
    ExpectNear(cam->WorldToViewportPoint(ahead), {0.5f, 0.5f, 10});
    ExpectNear(cam->WorldToScreenPoint(ahead), {640, 400, 10});
    const Vector3 p{5, 4, 15};
    // The way back works because the converted point carries its depth in z; a pixel alone would
    // only fix a line.
    ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p);
    ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), p);
    // The top right corner of the view at distance 1.
    const float t = std::tan(glm::radians(30.0f));
    const Vector3 corner = cam->ViewportToWorldPoint({1, 1, 1});
    // In camera space the corner is half the view's height up, 0.577, and 1.6 times that to the
    // right, 0.924.
    ExpectNear(cam->transform()->InverseTransformPoint(corner), {t * 1.6f, t, 1});
}

// Aiming casts these: the ray must pass through what the pixel shows.
TEST_F(RenderTest, ScreenPointRayStartsOnTheNearPlaneAndPassesThroughThePoint) {
    Screen::SetSize(1280, 800);
    Camera* cam = MakeCamera();
    cam->transform()->SetPosition({2, 3, 4});
    cam->transform()->SetEulerAngles({10, 30, 0});
    const Vector3 forward = cam->transform()->forward();

    const Ray centre = cam->ScreenPointToRay({640, 400, 0});
    ExpectNear(centre.direction, forward, 1e-5f);
    // The ray begins on the near plane, 0.3 ahead of the eye, not at the eye itself.
    ExpectNear(centre.origin, cam->transform()->position() + forward * 0.3f);

    const Vector3 target{5, 4, 15};
    const Vector3 pixel = cam->WorldToScreenPoint(target);
    for (const Ray& ray : {cam->ScreenPointToRay(pixel), cam->ViewportPointToRay(cam->WorldToViewportPoint(target))}) {
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // It is the depth along the camera's axis that equals 0.3. For a pixel away from the
        // centre the distance from the eye to the origin is larger, so a length would be the wrong
        // thing to compare.
        EXPECT_NEAR(cam->transform()->InverseTransformPoint(ray.origin).z, 0.3f, 1e-4f);
        // This projects the target onto the ray. GetPoint then gives the ray's nearest point to
        // it, which is the target itself only if the ray passes through.
        const float along = glm::dot(target - ray.origin, ray.direction);
        ExpectNear(ray.GetPoint(along), target);
    }

    // A camera whose near plane is at its eye still aims.
    cam->SetNearClipPlane(0.0f);
    // Origin and eye now coincide, so a direction computed as the difference between them would
    // have no length.
    const Ray fromEye = cam->ScreenPointToRay({640, 400, 0});
    ExpectNear(fromEye.origin, cam->transform()->position());
    ExpectNear(fromEye.direction, forward, 1e-5f);
}

TEST_F(RenderTest, ViewportRectangleGivesHalfTheScreen) {
    Screen::SetSize(1280, 800);
    Camera* cam = MakeCamera();
    cam->SetRect({0, 0, 0.5f, 1});
    EXPECT_EQ(cam->pixelRect(), (Rect{0, 0, 640, 800}));
    // The aspect follows the camera's own rectangle, 640 / 800, not the whole screen.
    EXPECT_FLOAT_EQ(cam->aspect(), 0.8f);
    // Viewport (1, 1) is the corner of the camera's rectangle, hence x = 640 and not 1280.
    ExpectNear(cam->ViewportToScreenPoint({1, 1, 5}), {640, 800, 5});
    // An aspect set by hand takes the place of the one derived from the rectangle.
    cam->SetAspect(2.0f);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
}

TEST_F(RenderTest, MainCameraIsTheFirstEnabledOneTaggedMainCamera) {
    Camera* other = MakeCamera("Other");
    Camera* off = MakeCamera("Off");
    off->gameObject()->SetTag("MainCamera");
    off->SetEnabled(false);
    Camera* main = MakeCamera("Main");
    main->gameObject()->SetTag("MainCamera");
    // The first camera has no tag and the second is tagged but disabled, so both are passed over
    // although they were created earlier.
    EXPECT_EQ(Camera::main(), main);
    main->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // A disabled camera and one on an inactive object are both left out of the list.
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{other});
}

// --- renderers, materials, meshes ----------------------------------------------

TEST_F(RenderTest, MaterialCopyLeavesTheSharedOneAlone) {
    const auto root = kvtest::MakeTempDir("materials");
    std::filesystem::create_directories(root / "Materials");
    std::filesystem::create_directories(root / "Textures");
    std::filesystem::copy_file(kvtest::DataDir() / "resources/Textures/Gui/Cross.png", root / "Textures/Probe.png");
    std::ofstream(root / "Materials/Probe.mat.json")
        << R"({ "shader": "Standard", "color": [1, 0, 0, 1], "mainTexture": "Textures/Probe",
                "floats": { "_Offset": 0.25 } })";
    // The root has to point at the temporary folder before the load, since the material and its
    // texture are named relative to it and without file extensions.
    ResourceRoot::Set(root);
    Material* shared = Resources::Load<Material>("Materials/Probe");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->color(), Color(1, 0, 0, 1));
    EXPECT_EQ(shared->shaderName(), "Standard");
    auto* a = Create("A")->AddComponent<MeshRenderer>();
    auto* b = Create("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // The first call to material() gives this renderer a copy of its own; later calls return the
    // same copy. Reading sharedMaterial() makes no copy.
    Material* own = a->material();
    ASSERT_NE(own, shared);
    EXPECT_EQ(a->material(), own);  // made once
    own->SetColor({0, 1, 0, 1});
    own->SetFloat("_Multiplier", 6);
    EXPECT_EQ(shared->color(), Color(1, 0, 0, 1));
    // A float that was not set reads as 0, so this shows that the write to the copy did not reach
    // the shared material.
    EXPECT_EQ(shared->GetFloat("_Multiplier"), 0.0f);
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(own->GetFloat("_Offset"), 0.25f);  // copied with every property
    EXPECT_EQ(own->shader(), shared->shader());
    EXPECT_EQ(own->mainTexture(), shared->mainTexture());
    ASSERT_NE(shared->mainTexture(), nullptr);
    EXPECT_EQ(shared->mainTexture()->width(), 4);

    // Changing the shared material reaches every renderer that shares it.
    shared->SetFloat("_Offset", 0.5f);
    EXPECT_EQ(b->sharedMaterial()->GetFloat("_Offset"), 0.5f);
    // The copy is cut loose once made: later changes to the shared material do not reach it.
    EXPECT_EQ(own->GetFloat("_Offset"), 0.25f);
}

TEST_F(RenderTest, MaterialPropertiesByName) {
    Material* m = Material::Create(Shader::Find("Custom/Grass"));
    EXPECT_EQ(m->shaderName(), "Custom/Grass");
    EXPECT_FALSE(m->HasProperty("Size"));
    m->SetVector("Size", {2, 3, 0, 0});
    m->SetColor("_Tint", {0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(m->GetVector("Size"), Vector4(2, 3, 0, 0));
    EXPECT_EQ(m->GetColor("_Tint"), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(m->HasProperty("Size"));
    // Asking for an unknown name is allowed and gives 0.
    EXPECT_EQ(m->GetFloat("Missing"), 0.0f);
    // From another's shader, with the main texture copied.
    Material* step = Material::Create(m->shader());
    step->SetMainTexture(m->mainTexture());
    EXPECT_EQ(step->shader(), m->shader());
}

TEST_F(RenderTest, SkinnedRendererWorldBoundsFollowTheTransform) {
    GameObject* go = Create("Body");
    go->transform()->SetPosition({10, 0, 0});
    go->transform()->SetEulerAngles({0, 90, 0});
    go->transform()->SetLocalScale({2, 2, 2});
    auto* r = go->AddComponent<SkinnedMeshRenderer>();
    // A Bounds is given as centre and extents, the extents being half sizes. Scaling by 2 gives
    // centre (0, 2, 2) and extents (1, 2, 4); the quarter turn swaps x and z, and the position
    // adds 10 to x, which leads to (12, 2, 0) and (4, 2, 1).
    r->SetLocalBounds({{0, 1, 1}, {0.5f, 1, 2}});
    const Bounds b = r->bounds();
    // Turned a quarter to the right: local z runs along world x.
    ExpectNear(b.center, {12, 2, 0});
    ExpectNear(b.extents, {4, 2, 1});
}

TEST_F(RenderTest, MeshArraysBoundsAndNormals) {
    Mesh* m = Mesh::Create();
    m->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
    m->SetUV({{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    m->SetUV2(std::vector<Vector2>(4, Vector2(0.5f, 0)));
    // Indices are checked against the vertices present, so the vertices must be set first.
    // SetTriangles tells by its result whether it took them.
    EXPECT_TRUE(m->SetTriangles({0, 1, 2, 2, 1, 3}));
    ExpectNear(m->bounds().center, {0.5f, 0.5f, 0});
    ExpectNear(m->bounds().extents, {0.5f, 0.5f, 0});
    m->RecalculateNormals();
    ASSERT_EQ(m->normals().size(), 4u);
    // Clockwise seen from -z: the face looks towards -z.
    for (const auto& n : m->normals()) ExpectNear(n, {0, 0, -1});

    // With four vertices the highest index is 3, so 4 is refused, and so is a count that is not a
    // multiple of three. Each refusal logs an error and leaves the six earlier indices in place.
    EXPECT_FALSE(m->SetTriangles({0, 1, 4}));
    EXPECT_FALSE(m->SetTriangles({0, 1}));
    EXPECT_EQ(m->triangles().size(), 6u);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);

    // Coincident corners, as the grass blades have, give zero normals, not NaN.
    Mesh* blade = Mesh::Create();
    // All four corners are the same point, so the cross product of two edges is zero, and dividing
    // it by its length would be 0 / 0.
    blade->SetVertices(std::vector<Vector3>(4, Vector3(3, 1, 2)));
    blade->SetTriangles({0, 1, 2, 2, 1, 3});
    // Bounds set by hand must survive RecalculateNormals; computed from the vertices, their centre
    // would be (3, 1, 2).
    blade->SetBounds({{5, 5, 5}, {5, 5, 5}});
    blade->RecalculateNormals();
    for (const auto& n : blade->normals()) EXPECT_EQ(n, Vector3(0.0f));
    EXPECT_EQ(blade->bounds().center, Vector3(5, 5, 5));
}

// A mesh rebuilt with fewer vertices before its new triangles still has the
// old ones: their faces are skipped, not read or written past the vertices.
TEST_F(RenderTest, NormalsSkipTrianglesPastTheVertices) {
    Mesh* m = Mesh::Create();
    m->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}});
    ASSERT_TRUE(m->SetTriangles({0, 1, 2, 3, 4, 5}));
    // The second triangle still uses indices 3, 4 and 5 while only 0 to 2 exist now. The first one
    // stays valid and must still give its normals.
    m->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    m->RecalculateNormals();
    ASSERT_EQ(m->normals().size(), 3u);
    for (const auto& n : m->normals()) ExpectNear(n, {0, 0, -1});
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << log.Dump();
}

TEST_F(RenderTest, MeshRendererBoundsComeFromItsMeshFilter) {
    GameObject* go = Create("Crate");
    go->transform()->SetPosition({0, 0, 5});
    Mesh* m = Mesh::Create();
    m->SetVertices({{-1, 0, -1}, {1, 2, 1}});
    go->AddComponent<MeshFilter>()->SetSharedMesh(m);
    auto* r = go->AddComponent<MeshRenderer>();
    // The two vertices span y from 0 to 2, so the local centre is (0, 1, 0), and the object's
    // position adds 5 to z. Setting vertices is enough to get bounds; the mesh has no triangles.
    ExpectNear(r->bounds().center, {0, 1, 5});
    ExpectNear(r->bounds().extents, {1, 1, 1});
    EXPECT_NE(go->GetComponent<MeshFilter>()->mesh(), m);  // its own copy
}

TEST_F(RenderTest, RunTimeAssetsAreFreedWithTheirScene) {
    Material::Create(nullptr);
    Mesh::Create();
    EXPECT_EQ(RunTimeAssets::count(), 2u);
    auto dir = kvtest::MakeTempDir("assets");
    std::ofstream(dir / "Next.scene.json") << R"({"objects": []})";
    // Loading the next scene releases both assets, so a pointer to a material or mesh made at run
    // time must not be used after the scene changes.
    ASSERT_TRUE(SceneManager::LoadSceneFile(dir / "Next.scene.json"));
    EXPECT_EQ(RunTimeAssets::count(), 0u);
}

// --- lights, particles, terrain --------------------------------------------------

TEST_F(RenderTest, LightsAndParticleSystemsKeepTheirState) {
    auto* light = Create("Flash")->AddComponent<Light>();
    light->SetColor({1, 0, 0, 1});
    light->SetEnabled(false);
    EXPECT_FALSE(light->enabled());
    EXPECT_EQ(light->color(), Color(1, 0, 0, 1));

    GameObject* blood = Create("Blood");
    auto* ps = blood->AddComponent<ParticleSystem>();  // plays on creation by default
    auto* child = Create("Drops", blood->transform())->AddComponent<ParticleSystem>();
    EXPECT_TRUE(ps->isPlaying());
    // Without an argument Stop also reaches the particle systems on child objects, while
    // Play(false) below restarts this one alone.
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    ps->Play(false);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    ps->Emit(30);
    ps->Emit(5);
    // The start on creation counts as a play, so the explicit Play makes two. Emit calls are
    // counted apart from the particles they ask for: 2 calls, 30 + 5 = 35 particles.
    EXPECT_EQ(ps->playCount(), 2);
    EXPECT_EQ(ps->stopCount(), 1);
    EXPECT_EQ(ps->emitCount(), 2);
    EXPECT_EQ(ps->particlesEmitted(), 35);
}

TEST_F(RenderTest, OneShotParticleSystemStopsAfterItsDuration) {
    auto dir = kvtest::MakeTempDir("ps");
    std::ofstream(dir / "Ps.scene.json") << R"({ "objects": [ { "name": "Burst", "components": [
        { "type": "ParticleSystem", "fields": { "loop": false, "duration": 0.5, "playOnAwake": false } } ] } ] })";
    ASSERT_TRUE(SceneManager::LoadSceneFile(dir / "Ps.scene.json"));
    auto* ps = GameObject::Find("Burst")->GetComponent<ParticleSystem>();
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    // The readings at 0.4 s and 0.6 s lie 0.1 s either side of the duration, so frame length does
    // not decide the result. The time runs from Play, since playOnAwake is off.
    Seconds(0.4f);
    EXPECT_TRUE(ps->isPlaying());
    Seconds(0.2f);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(RenderTest, TerrainHeightIsSampledBetweenGridPoints) {
    auto dir = kvtest::MakeTempDir("terrain");
    std::ofstream(dir / "T.scene.json") << R"({ "objects": [ { "name": "Ground", "position": [100, 5, 200],
        "components": [ { "type": "Terrain", "fields": { "terrainData": {
            "size": [20, 10, 40], "heights": [[0, 0.5, 1], [0.5, 1, 1], [1, 1, 1]] } } } ] } ] })";
    ASSERT_TRUE(SceneManager::LoadSceneFile(dir / "T.scene.json"));
    Terrain* t = Terrain::activeTerrain();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->terrainData().size(), Vector3(20, 10, 40));
    struct Case {
        float x, z, height;
    };
    const Case cases[] = {
        {100, 200, 0},     // the origin corner
        {110, 200, 5},     // a grid point
        {105, 200, 2.5f},  // half way along x
        {105, 210, 5},     // the middle of the first cell: (0 + 0.5 + 0.5 + 1) / 4
        {120, 240, 10},    // the far corner
        {90, 200, 0},      // beyond the edge: the edge's height
        {130, 250, 10},
    };
    // The height is measured from the terrain's own base, so the object's y of 5 is not in it, and
    // the 123 passed as y has no effect.
    for (const auto& c : cases) EXPECT_NEAR(t->SampleHeight({c.x, 123, c.z}), c.height, 1e-4f) << c.x << ", " << c.z;
    t->SetEnabled(false);
    EXPECT_EQ(Terrain::activeTerrain(), nullptr);
}

TEST_F(RenderTest, TerrainWithUnevenRowsIsRefused) {
    TerrainData data;
    EXPECT_FALSE(data.SetHeights({{0, 1}, {1}}));
    // After the refusal the data holds no heights, and sampling it gives 0 instead of failing.
    EXPECT_EQ(data.GetInterpolatedHeight(0.5f, 0.5f), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// --- screen, quality --------------------------------------------------------------

TEST_F(RenderTest, ScreenAndQualityChangesAreRecordedAndApplied) {
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::dpi(), 0.0f);
    Screen::SetResolution(960, 540, true);
    // A width of 0 is refused with an error: the size set just before stays, and the request is
    // not added to the record.
    Screen::SetResolution(0, 540, true);
    EXPECT_EQ(Screen::width(), 960);
    EXPECT_EQ(Screen::height(), 540);
    EXPECT_EQ(Screen::resolutionRequests(), (std::vector<Screen::ResolutionRequest>{{960, 540, true}}));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);

    QualitySettings::SetQualityLevel(0, true);
    QualitySettings::SetQualityLevel(9);
    // Level 9 is past the end, so it is brought down to the last level with a warning.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), static_cast<int>(QualitySettings::names().size()) - 1);
    EXPECT_EQ(QualitySettings::requests().front(), (QualitySettings::LevelRequest{0, true}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

// --- screen capture -------------------------------------------------------------

struct PngInfo {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// Decodes to four bytes a pixel, rows packed without gaps, whatever the file's own colour type.
// Returns nullopt if the file cannot be opened or decoded.
std::optional<PngInfo> ReadPng(const std::filesystem::path& file) {
    png_image image;
    // libpng wants the struct zeroed and its version set before the first call. That call reads
    // the header; the format must be chosen after it and before the buffer is sized and the pixels
    // are read.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.string().c_str())) return std::nullopt;
    image.format = PNG_FORMAT_RGBA;
    PngInfo info{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    info.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, info.rgba.data(), 0, nullptr)) return std::nullopt;
    return info;
}

TEST_F(RenderTest, ScreenshotIsAValidPngOfTheScreenSizeTimesTheFactor) {
    Screen::SetSize(320, 200);
    Camera* left = MakeCamera("Left");
    left->SetRect({0, 0, 0.5f, 1});
    left->SetBackgroundColor({1, 0, 0, 1});
    Camera* right = MakeCamera("Right");
    right->SetRect({0.5f, 0, 0.5f, 1});
    right->SetBackgroundColor({0, 0, 1, 1});
    Frames(1);

    const auto dir = kvtest::MakeTempDir("shot");
    const std::string path = (dir / "Screenshots" / "screenshot_2024_03_02_02_05_09.png").string();
    // The Screenshots folder does not exist yet, so the capture has to create it.
    ASSERT_TRUE(ScreenCapture::CaptureScreenshot(path, 3));
    ASSERT_TRUE(std::filesystem::exists(path));
    auto png = ReadPng(path);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 960);
    EXPECT_EQ(png->height, 600);
    // The index is (y * width + x) * 4 with the captured width of 960, not the screen's 320. The
    // two cameras meet at x = 480.
    auto pixel = [&](int x, int y) { return &png->rgba[(static_cast<size_t>(y) * 960 + static_cast<size_t>(x)) * 4]; };
    EXPECT_EQ(pixel(10, 10)[0], 255);  // red on the left
    EXPECT_EQ(pixel(10, 10)[2], 0);
    EXPECT_EQ(pixel(900, 590)[2], 255);  // blue on the right
    ASSERT_EQ(ScreenCapture::captures().size(), 1u);
    EXPECT_EQ(ScreenCapture::captures()[0].superSize, 3);

    // A factor of 0 counts as 1, so the picture keeps the screen's width.
    ASSERT_TRUE(ScreenCapture::CaptureScreenshot((dir / "small.png").string(), 0));
    EXPECT_EQ(ReadPng(dir / "small.png")->width, 320);
}

TEST_F(RenderTest, ScreenshotThatCannotBeWrittenIsLogged) {
    const auto dir = kvtest::MakeTempDir("shot");
    std::ofstream(dir / "file") << "x";
    // The path uses an ordinary file as if it were a folder, so neither the folder nor the picture
    // can be created.
    EXPECT_FALSE(ScreenCapture::CaptureScreenshot((dir / "file" / "shot.png").string()));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << log.Dump();
    // Factors that overflow a side, or would need gigabytes.
    for (int factor : {std::numeric_limits<int>::max(), 1 << 24, 100}) {
        // Clearing the log ties the message to this factor. With a 1280 by 800 screen, 1280 * 2^24
        // wraps to exactly 0 in 32 bits, so the limit must be checked before multiplying or in a
        // wider type. A factor of 100 does not overflow, but 128000 by 80000 pixels at 4 bytes
        // each is about 41 GB.
        log.Clear();
        EXPECT_FALSE(ScreenCapture::CaptureScreenshot((dir / "huge.png").string(), factor)) << factor;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "more than 16384 a side")) << log.Dump();
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "huge.png"));
}

// --- image effects --------------------------------------------------------------

// A colour overlay in the way the level scripts build theirs.
class TintEffect : public ImageEffect {
    KV_COMPONENT(TintEffect, ImageEffect)
public:
    // Set by the test after the component is added. Left null, the effect reports a missing shader
    // on its first frame and switches itself off.
    Shader* shader = nullptr;
    Material* material = nullptr;
    Color mainColor{0.5f, 0.25f, 1, 1};
    // Passed to Blit as the number of the shader pass to run.
    int blendMode = 3;

    // Runs for each image, not just once. The current material is handed back in, so an existing
    // one is kept instead of a new one being made every frame. Either lacking support or a missing
    // shader makes the result false and disables the effect.
    bool CheckResources() {
        CheckSupport(false);
        material = CheckShaderAndCreateMaterial(shader, material);
        if (!isSupported()) ReportAutoDisable();
        return isSupported();
    }
    void OnRenderImage(const RenderTexture& source, RenderTexture& destination) override {
        // The destination still needs a picture when the effect cannot run, so the source is
        // copied unchanged.
        if (!CheckResources()) {
            Graphics::Blit(source, destination);
            return;
        }
        // The properties must be set before the Blit, which records their values and lets a CPU
        // pass read them.
        material->SetColor("_Color", mainColor);
        material->SetFloat("_Intensity", 1);
        Graphics::Blit(source, destination, material, blendMode);
    }
};

// No fields are listed: the tests set the members directly on the object.
KV_REGISTER(TintEffect) {}

TEST_F(RenderTest, ImageEffectRecordsItsMaterialPass) {
    Camera* cam = MakeCamera();
    auto* effect = cam->gameObject()->AddComponent<TintEffect>();
    effect->shader = Shader::Find("Test/Overlay");
    Frames(2);
    // Two frames have run but one entry is left, so the list covers the latest frame only.
    ASSERT_EQ(Graphics::blits().size(), 1u);
    const auto& blit = Graphics::blits()[0];
    EXPECT_FALSE(blit.copy);
    EXPECT_EQ(blit.shader, "Test/Overlay");
    EXPECT_EQ(blit.pass, 3);
    EXPECT_EQ(blit.colors.at("_Color"), Color(0.5f, 0.25f, 1, 1));
    EXPECT_EQ(blit.floats.at("_Intensity"), 1.0f);
    EXPECT_EQ(blit.width, 1280);
    Material* first = effect->material;
    Frames(1);
    EXPECT_EQ(effect->material, first);                               // made once
    EXPECT_EQ(cam->lastImage().fillColor(), cam->backgroundColor());  // no GPU: the picture passes as it is
}

TEST_F(RenderTest, ImageEffectPassCanRunOnTheCpu) {
    Shader* shader = Shader::Find("Test/Multiply");
    // The pass works on the single fill colour of each texture. It reads "_Color" from the
    // material, where OnRenderImage put it just before the Blit.
    shader->SetCpuPass([](const RenderTexture& src, RenderTexture& dst, const Material& m, int) {
        const Color a = src.fillColor(), b = m.GetColor("_Color");
        dst.Fill({a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a});
    });
    Camera* cam = MakeCamera();
    // White is 1 in each channel, so the product is the tint itself.
    cam->SetBackgroundColor({1, 1, 1, 1});
    auto* effect = cam->gameObject()->AddComponent<TintEffect>();
    effect->shader = shader;
    Frames(1);
    EXPECT_EQ(cam->lastImage().fillColor(), Color(0.5f, 0.25f, 1, 1));
}

TEST_F(RenderTest, UnsupportedImageEffectSwitchesOffAndCopies) {
    // This has to be off before the first frame, as the effect asks for support while rendering.
    SystemInfo::SetSupportsImageEffects(false);
    Camera* cam = MakeCamera();
    cam->SetBackgroundColor({0.2f, 0.3f, 0.4f, 1});
    auto* effect = cam->gameObject()->AddComponent<TintEffect>();
    effect->shader = Shader::Find("Test/Overlay");
    Frames(1);
    EXPECT_FALSE(effect->enabled());
    // The frame in which the effect gives up still delivers the picture through one plain copy;
    // from the next frame on it is not called.
    ASSERT_EQ(Graphics::blits().size(), 1u);
    EXPECT_TRUE(Graphics::blits()[0].copy);
    EXPECT_EQ(cam->lastImage().fillColor(), Color(0.2f, 0.3f, 0.4f, 1));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "has been disabled")) << log.Dump();
    Frames(1);
    EXPECT_TRUE(Graphics::blits().empty());  // switched off: not run again
}

TEST_F(RenderTest, ImageEffectWithoutShaderSwitchesOff) {
    Camera* cam = MakeCamera();
    auto* effect = cam->gameObject()->AddComponent<TintEffect>();
    // The shader was left null, so this frame takes the same way out as missing support, but with
    // an error in the log.
    Frames(1);
    EXPECT_FALSE(effect->enabled());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Missing shader")) << log.Dump();
    ASSERT_EQ(Graphics::blits().size(), 1u);
    EXPECT_TRUE(Graphics::blits()[0].copy);
}

}  // namespace
