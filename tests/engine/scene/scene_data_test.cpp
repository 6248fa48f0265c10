/*
 * Checks the path from scene and template JSON to live objects: field values, references,
 * overrides, cloning, size and depth limits, and scene switching. Gadget has a field of each kind
 * under test and notes what it saw in Awake, which shows whether fields and name were set before
 * creation ran. Most tests load the sample scene or build one from text, then look objects up by
 * name and count log entries, so an unexpected extra warning fails them too. The last part uses
 * Loader to request scene changes from inside a frame and checks when they take effect.
 */
#include <fstream>

#include "engine/math/quaternion.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene_data.h"
#include "engine/scene/scene_manager.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

enum class Mode { random, burst, manual };

}  // namespace

// Ties each enumerator to the string used in JSON, which is how "manual" becomes Mode::manual. The
// macro stands outside the unnamed namespace, which is closed before it and opened again after it.
KV_ENUM_NAMES(Mode, {Mode::random, "random"}, {Mode::burst, "burst"}, {Mode::manual, "manual"})

namespace {

// Counts Awake calls over all gadgets. It is a global, so SetUp has to zero it or the count from
// an earlier test would leak into the next.
int g_awakes = 0;

class Gadget : public Component {
    KV_COMPONENT(Gadget, Component)
public:
    int power = 1;
    float ratio = 1;
    std::string label = "none";
    Mode mode = Mode::random;
    Vector3 offset{0.0f};
    Color tint{1, 1, 1, 1};
    Rect area;
    AnimationCurve curve;
    Quaternion turn{1, 0, 0, 0};
    std::vector<int> steps;
    Ref<GameObject> target;
    Ref<Gadget> peer;
    Ref<Gadget> self;
    std::vector<Ref<Transform>> others;
    Template* prefab = nullptr;
    Template* missingPrefab = nullptr;
    // The initial -1 differs from the default power of 1, so a gadget whose Awake has not run can
    // be told from one that woke with defaults.
    int awakePower = -1;    // what the creation step saw
    std::string awakeName;  // the object's name as the creation step saw it

    // Records power and name at the moment of creation, before a test can change them. The label
    // "rename" is a switch: it makes the object change its own name during creation, so a test can
    // see whether Instantiate overwrites that name afterwards.
    void Awake() override {
        ++g_awakes;
        awakePower = power;
        awakeName = gameObject()->name();
        if (label == "rename") gameObject()->SetName(awakeName + " 7");
    }
};

KV_REGISTER(Gadget) {
    t.Field("power", &Gadget::power)
        .Field("ratio", &Gadget::ratio)
        .Field("label", &Gadget::label)
        .Field("mode", &Gadget::mode)
        .Field("offset", &Gadget::offset)
        .Field("tint", &Gadget::tint)
        .Field("area", &Gadget::area)
        .Field("curve", &Gadget::curve)
        .Field("turn", &Gadget::turn)
        .Field("steps", &Gadget::steps)
        .Field("target", &Gadget::target)
        .Field("peer", &Gadget::peer)
        .Field("self", &Gadget::self)
        .Field("others", &Gadget::others)
        .Field("prefab", &Gadget::prefab)
        .Field("missingPrefab", &Gadget::missingPrefab);
}

class SceneDataTest : public kvtest::EngineTest {
protected:
    // The base SetUp runs first because it prepares the engine state that the tests rely on; the
    // counter is then zeroed before the test body creates anything.
    void SetUp() override {
        EngineTest::SetUp();
        g_awakes = 0;
    }
    // A failed ASSERT here ends only this helper, not the calling test, which is why callers still
    // check the pointers they find.
    void LoadSample() { ASSERT_TRUE(SceneManager::LoadSceneFile(kvtest::DataDir() / "scenes/sample.scene.json")); }
    // Builds a scene document given as text into the (empty) current scene.
    void Build(const std::string& text) {
        auto doc = ParseJson(text, "test", nullptr);
        ASSERT_TRUE(doc);
        LoadContext ctx("test");
        ASSERT_TRUE(BuildScene(*doc, scene(), ctx));
    }
    // Registers the parsed template under a resource name, so that other JSON, including the
    // template's own text, can refer to it by that name.
    static void AddTemplate(const std::string& name, const std::string& text) {
        Resources::Add<Template>(name, Template::FromJson(*ParseJson(text, name, nullptr)));
    }
};

TEST_F(SceneDataTest, FieldsOfEveryKindAndReferencesAreRead) {
    LoadSample();
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Sample");
    GameObject* holder = GameObject::Find("Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->transform()->position(), Vector3(1, 2, 3));
    EXPECT_NEAR(holder->transform()->eulerAngles().y, 90.0f, 1e-3f);
    auto* g = holder->GetComponent<Gadget>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->power, 5);
    EXPECT_EQ(g->awakePower, 5);  // fields are in place before the creation step
    EXPECT_FLOAT_EQ(g->ratio, 0.25f);
    EXPECT_EQ(g->label, "main");
    EXPECT_EQ(g->mode, Mode::manual);
    EXPECT_EQ(g->offset, Vector3(1, 2, 3));
    EXPECT_EQ(g->tint, Color(0.5f, 0.25f, 1, 1));
    EXPECT_EQ(g->area, (Rect{0, 0, 10, 20}));
    ASSERT_EQ(g->curve.keys.size(), 2u);
    // The value is compared with a tolerance because the curve is evaluated in floating point;
    // halfway along, it should give about 0.5.
    EXPECT_NEAR(g->curve.Evaluate(0.5f), 0.5f, 1e-4f);
    EXPECT_NEAR((g->turn * Vector3(0, 0, 1)).y, -1.0f, 1e-5f);  // +90 pitch looks down
    EXPECT_EQ(g->steps, (std::vector<int>{1, 2, 3}));

    GameObject* crate = GameObject::Find("CrateA");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(g->target.get(), crate);
    ASSERT_EQ(g->others.size(), 3u);
    EXPECT_EQ(g->others[0].get(), holder->transform());
    // A null element keeps its place in the list. Dropping it would shift the crate's transform
    // from index 2 to index 1.
    EXPECT_EQ(g->others[1].get(), nullptr);
    EXPECT_EQ(g->others[2].get(), crate->transform());
    ASSERT_NE(g->prefab, nullptr);
    EXPECT_EQ(g->prefab->name(), "Crate");
    EXPECT_EQ(g->missingPrefab, nullptr);
    // A path reaches inactive objects; a plain name does not.
    EXPECT_NE(GameObject::Find("/Holder/Inactive/Deep"), nullptr);
    EXPECT_EQ(GameObject::Find("Deep"), nullptr);
}

TEST_F(SceneDataTest, TemplateInstanceOverridesAndKeepsItsOwnIds) {
    LoadSample();
    GameObject* crate = GameObject::Find("CrateA");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->tag(), "Item");
    EXPECT_EQ(crate->layer(), 10);
    EXPECT_EQ(crate->transform()->position(), Vector3(5, 0, 0));
    auto* g = crate->GetComponent<Gadget>();
    EXPECT_EQ(g->power, 9);
    EXPECT_EQ(g->mode, Mode::burst);
    Transform* lid = crate->transform()->Find("Lid");
    ASSERT_NE(lid, nullptr);
    EXPECT_FALSE(lid->gameObject()->activeSelf());
    // The lid's power of 8 comes from the scene's override; an untouched instance of the same
    // template has 7 there, as the Instantiate test below shows.
    EXPECT_EQ(lid->GetComponent<Gadget>()->power, 8);
    EXPECT_EQ(g->self.get(), lid->GetComponent<Gadget>());  // the template's own "lid"
    // Children added by the scene come after the template's own: the template supplies indices 0
    // and 1, and Extra lands at index 2.
    EXPECT_EQ(crate->transform()->childCount(), 3);
    EXPECT_EQ(crate->transform()->GetChild(2)->gameObject()->name(), "Extra");
    auto* holderGadget = GameObject::Find("Holder")->GetComponent<Gadget>();
    EXPECT_EQ(holderGadget->peer.get(), lid->GetComponent<Gadget>());  // an override's id is the scene's
}

TEST_F(SceneDataTest, BadEntriesWarnAndTheRestLoads) {
    LoadSample();
    auto* broken = GameObject::Find("Broken")->GetComponent<Gadget>();
    EXPECT_EQ(broken->power, 1);
    EXPECT_EQ(broken->mode, Mode::random);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "field \"power\" of Gadget expects int; it keeps its default"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "field \"mode\" of Gadget expects enum"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Gadget has no field \"nope\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "unknown component type \"Unheard\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "nests too deep"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "resource \"Prefabs/Test/Nothing\" not found"));
    // The six messages checked above account for the whole count, so one bad entry must not cause
    // a second warning, and none may rise to an error.
    EXPECT_EQ(log.Count(LogLevel::Warning), 6u) << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
}

// The text has to be parsed before the current scene is torn down. If the order were reversed, a
// syntax error would leave the player with no scene, and Survivor would be gone. The 4:21 in the
// message is line and column.
TEST_F(SceneDataTest, MalformedFileNamesFileAndPositionAndKeepsTheScene) {
    Create("Survivor");
    EXPECT_FALSE(SceneManager::LoadSceneFile(kvtest::DataDir() / "scenes/malformed.scene.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "malformed.scene.json:4:21: syntax error")) << log.Dump();
    EXPECT_NE(GameObject::Find("Survivor"), nullptr);
}

TEST_F(SceneDataTest, InstantiateRunsCreationInsideTheCallAndClonesKeepInnerReferences) {
    const Template* crate = Resources::Load<Template>("Prefabs/Test/Crate");
    ASSERT_NE(crate, nullptr);
    GameObject* a = Instantiate(crate, {1, 0, 0}, kIdentity);
    EXPECT_EQ(g_awakes, 2);  // the root's gadget and the lid's, before Instantiate returned
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "Crate(Clone)");
    Transform* lid = a->transform()->Find("Lid");
    EXPECT_EQ(lid->GetComponent<Gadget>()->awakePower, 7);
    // The clone already has its name when its creation steps run; a step that
    // renames it keeps the new name, for a template's and an object's clone.
    EXPECT_EQ(a->GetComponent<Gadget>()->awakeName, "Crate(Clone)");
    // Awake has already run for a, so setting the label now does not rename a itself. Only its
    // clone reads "rename" during creation: "Crate(Clone)" gains "(Clone)" and then " 7".
    a->GetComponent<Gadget>()->label = "rename";
    GameObject* renamed = Instantiate(a, {3, 0, 0}, kIdentity);
    EXPECT_EQ(renamed->name(), "Crate(Clone)(Clone) 7");

    GameObject* outside = Create("Outside");
    a->GetComponent<Gadget>()->target = outside;
    // The list mixes two transforms from inside the tree with one from outside, so a copy has to
    // decide for each element whether to redirect it.
    a->GetComponent<Gadget>()->others = {lid, a->transform(), outside->transform()};
    GameObject* b = Instantiate(a, {2, 0, 0}, kIdentity);
    auto* bg = b->GetComponent<Gadget>();
    Transform* bLid = b->transform()->Find("Lid");
    EXPECT_EQ(bg->self.get(), bLid->GetComponent<Gadget>());
    EXPECT_EQ(bg->target.get(), outside);
    // Transforms inside the copied tree are the copy's own.
    ASSERT_EQ(bg->others.size(), 3u);
    EXPECT_EQ(bg->others[0].get(), bLid);
    EXPECT_EQ(bg->others[1].get(), b->transform());
    EXPECT_EQ(bg->others[2].get(), outside->transform());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << log.Dump();
    EXPECT_EQ(b->transform()->position(), Vector3(2, 0, 0));

    // The cast picks the template overload, which a bare nullptr would not do clearly. A null
    // template gives a null result and an error in the log instead of a crash.
    EXPECT_EQ(Instantiate(static_cast<const Template*>(nullptr), {}, kIdentity), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "The Object you want to instantiate is null."));
}

TEST_F(SceneDataTest, ALaterValueOfAListOfReferencesReplacesTheEarlierOne) {
    // Two entries of one component type, and two overrides of one path, on a
    // template instance: the second value replaces the first, whose references
    // must not be written into the list it no longer has.
    Build(R"({"objects": [
        {"name": "Target", "id": "t"},
        {"template": "Prefabs/Test/Crate", "name": "C",
         "components": [
           {"type": "Gadget", "fields": {"others": [{"ref": "t"}, {"ref": "t"}, {"ref": "t"}]}},
           {"type": "Gadget", "fields": {"others": [null, {"ref": "t"}]}}],
         "overrides": [
           {"path": "Lid", "components": [{"type": "Gadget", "fields": {"others": [{"ref": "t"}, {"ref": "t"}]}}]},
           {"path": "Lid", "components": [{"type": "Gadget", "fields": {"others": [{"ref": "t"}]}}]},
           {"path": "Lid", "components": [{"type": "Gadget", "fields": {"others": [{"ref": "t"}, 5]}}]}]}
    ]})");
    Transform* target = GameObject::Find("Target")->transform();
    GameObject* crate = GameObject::Find("C");
    const auto& root = crate->GetComponent<Gadget>()->others;
    // The first entry had three references and the second has two elements, so the list must
    // shrink to two. Writing the first entry's third reference late would go past its end.
    ASSERT_EQ(root.size(), 2u);
    EXPECT_EQ(root[0].get(), nullptr);
    EXPECT_EQ(root[1].get(), target);
    const auto& lid = crate->transform()->Find("Lid")->GetComponent<Gadget>()->others;
    ASSERT_EQ(lid.size(), 1u);  // the last value that could be read
    EXPECT_EQ(lid[0].get(), target);
    // The target's own handle and the two above: none went into a freed list.
    EXPECT_EQ(target->lifeToken()->refs, 3u);
    // The one warning comes from the third Lid override, whose 5 is not a reference. That whole
    // value is refused, so the single element from the second override stays.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "field \"others\" of Gadget expects"));
}

// The id "bolt" is declared inside an override but used by the instance's root component. Both
// belong to the scene text, so they share its ids rather than those of the template.
TEST_F(SceneDataTest, AnOverrideAddsChildrenInsideTheTemplateWithTheInstancesIds) {
    Build(R"({"objects": [
        {"template": "Prefabs/Test/Crate", "name": "C",
         "components": [{"type": "Gadget", "fields": {"target": {"ref": "bolt"}}}],
         "overrides": [{"path": "Lid", "children": [
           {"name": "Hinge", "children": [{"name": "Bolt", "id": "bolt", "position": [0, 1, 0]}]}]}]}
    ]})");
    GameObject* crate = GameObject::Find("C");
    Transform* bolt = crate->transform()->Find("Lid/Hinge/Bolt");
    ASSERT_NE(bolt, nullptr);
    EXPECT_EQ(crate->GetComponent<Gadget>()->target.get(), bolt->gameObject());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << log.Dump();
}

// The largest float is about 3.4e38, so 3.5e38 and -1e39 are ordinary doubles that would turn
// infinite when narrowed. One bad number refuses the whole vector, so offset stays at zero.
TEST_F(SceneDataTest, NumbersBeyondAFloatAreRefusedAndKeepTheDefault) {
    Build(R"({"objects": [{"name": "Far", "position": [1e300, 0, 0],
        "components": [{"type": "Gadget", "fields": {"ratio": -1e39, "offset": [0, 3.5e38, 0], "power": 2}}]}]})");
    GameObject* far = GameObject::Find("Far");
    EXPECT_EQ(far->transform()->position(), Vector3(0, 0, 0));
    auto* g = far->GetComponent<Gadget>();
    EXPECT_EQ(g->ratio, 1.0f);
    EXPECT_EQ(g->offset, Vector3(0, 0, 0));
    EXPECT_EQ(g->power, 2);
    // One warning each for position, ratio and offset; power fits and is read as usual.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u) << log.Dump();
}

// Each instance asks for three more of itself, so full levels would hold 1, 3, 9 and so on, and
// eleven of them would already need 88573 objects. Only the budget ends this growth.
TEST_F(SceneDataTest, ATemplateThatIncludesItselfEndsWithinTheObjectBudget) {
    AddTemplate("Test/Thrice", R"({"name": "T", "children": [
        {"template": "Test/Thrice"}, {"template": "Test/Thrice"}, {"template": "Test/Thrice"}]})");
    GameObject* go = Instantiate(Resources::Load<Template>("Test/Thrice"));
    ASSERT_NE(go, nullptr);
    // The exact match works because the scene starts empty, so its count is the count of this one
    // load. The error must appear once, not once per skipped object.
    EXPECT_EQ(scene().objectCount(), LoadContext::kMaxObjects);
    EXPECT_EQ(log.Count(LogLevel::Error, "Test/Thrice: one load makes at most 50000 objects; the rest is skipped"), 1u)
        << log.Dump();
    // The next load has a budget of its own.
    log.Clear();
    EXPECT_NE(Instantiate(Resources::Load<Template>("Prefabs/Test/Crate")), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
}

TEST_F(SceneDataTest, DeepHierarchiesAreCutWithAWarningAndNamedInFull) {
    // 40 levels per template, 16 templates deep: deeper than objects may nest.
    std::string chain = R"({"template": "Test/Chain"})";
    // The text is built from the inside out: n39 wraps the reference to the template itself, and
    // n0 ends up outermost. Doubled braces are how fmt writes a literal brace.
    for (int i = 39; i >= 0; --i) chain = fmt::format(R"({{"name": "n{}", "children": [{}]}})", i, chain);
    AddTemplate("Test/Chain", chain);
    GameObject* top = Instantiate(Resources::Load<Template>("Test/Chain"));
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "objects nest deeper than 512 levels")) << log.Dump();
    int depth = 0;
    // Counts steps down from the top, so the top object has depth 0 and a chain cut at the limit
    // gives exactly kMaxObjectDepth.
    for (Transform* t = top->transform(); t->childCount() > 0; t = t->GetChild(0)) ++depth;
    EXPECT_EQ(depth, LoadContext::kMaxObjectDepth);

    // A live chain that deep is copied as deep as objects may nest.
    log.Clear();
    GameObject* link = Create("L0");
    // Makes 600 objects with L0, which is 599 steps down and so deeper than the limit. The chain
    // is built through Create, so cutting it is left to the copy.
    for (int i = 1; i < 600; ++i) link = Create("L", link->transform());
    GameObject* copy = Instantiate(GameObject::Find("L0"));
    ASSERT_NE(copy, nullptr);
    depth = 0;
    for (Transform* t = copy->transform(); t->childCount() > 0; t = t->GetChild(0)) ++depth;
    EXPECT_EQ(depth, LoadContext::kMaxObjectDepth);
    // Cutting a copied live tree is logged as one error, whereas the template above gave a
    // warning.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << log.Dump();

    // A warning deep down names the whole path.
    log.Clear();
    std::string path = "n0", scene = R"({"name": "n199", "layer": "top"})";
    // Only the innermost object, n199, has a bad layer, so the expected message must hold all 200
    // names joined by slashes.
    for (int i = 198; i >= 0; --i) scene = fmt::format(R"({{"name": "n{}", "children": [{}]}})", i, scene);
    for (int i = 1; i < 200; ++i) path += fmt::format("/n{}", i);
    Build(R"({"objects": [)" + scene + "]}");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "test: " + path + ": layer is not a whole number")) << log.Dump();
}

}  // namespace

namespace {

// A global outlives the scene that holds the Loader, so the test can still read how often it ran
// after that component is gone.
int g_survivingStatic = 0;

class Loader : public engine::Component {
    KV_COMPONENT(Loader, engine::Component)
public:
    // The index check limits the requests to the first scene. Two requests follow in the same
    // call, and the object is still alive after both, because the switch waits for the end of the
    // frame.
    void Update() override {
        if (engine::SceneManager::GetActiveSceneBuildIndex() != 0) return;
        ++g_survivingStatic;
        engine::SceneManager::LoadScene(1);
        engine::SceneManager::LoadScene("Third");  // the last request of the frame wins
        updatedAfterRequest = true;
    }
    bool updatedAfterRequest = false;
};

// The empty body registers no fields, but the type still has to be known by name for "Loader" in
// the JSON to create it.
KV_REGISTER(Loader) {}

class SceneLoadTest : public kvtest::EngineTest {};

TEST_F(SceneLoadTest, LoadsHappenAtTheEndOfTheFrameAndTheLastRequestWins) {
    auto dir = kvtest::MakeTempDir("builds");
    // The order in this list gives the build indices: First is 0, Second is 1 and Third is 2. Each
    // temporary stream closes at the end of its statement, so the files are complete before they
    // are loaded.
    std::ofstream(dir / "build.json") << R"({"scenes": ["First", "Second", "Third"]})";
    std::ofstream(dir / "First.scene.json") << R"({"objects": [{"name": "L", "components": [{"type": "Loader"}]}]})";
    std::ofstream(dir / "Second.scene.json") << R"({"objects": [{"name": "Two"}]})";
    std::ofstream(dir / "Third.scene.json") << R"({"objects": [{"name": "Three"}]})";
    ASSERT_TRUE(engine::SceneManager::SetScenesFolder(dir));
    // This load happens inside the call, unlike LoadScene, so the loader can be looked up right
    // after it.
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(0));
    EXPECT_EQ(engine::SceneManager::GetActiveSceneBuildIndex(), 0);
    // A Ref is used instead of a raw pointer because it can be tested after the component is
    // destroyed; a raw pointer would dangle after the frame.
    engine::Ref<Loader> loader(engine::GameObject::Find("L")->GetComponent<Loader>());
    g_survivingStatic = 0;
    Frames(1);
    EXPECT_FALSE(loader);  // the old scene is gone
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Third");
    EXPECT_EQ(engine::SceneManager::GetActiveSceneBuildIndex(), 2);
    EXPECT_NE(engine::GameObject::Find("Three"), nullptr);
    // The counter was zeroed just before the frame, so 1 means that Update ran once and no second
    // Loader took part.
    EXPECT_EQ(g_survivingStatic, 1);
    // Valid indices are 0 to 2. A bad index is refused before the current scene is touched, so
    // Third stays active.
    EXPECT_FALSE(engine::SceneManager::LoadSceneNow(7));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "build index 7"));
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Third");
}

}  // namespace
