/*
 * Checks how component fields that are plain structs, and lists of them, are read from scene JSON,
 * copied by Instantiate and carried by templates. KV_RECORD ties a struct's members to JSON keys,
 * and KV_REGISTER does the same for Spawner. The tests build objects from JSON text, fetch the
 * resulting Spawner and compare its members with the text or with the C++ defaults. Scene and
 * captured log outlive a single build, so the test that loops over cases clears both each time.
 */
#include "engine/input/key_code_field.h"
#include "engine/scene/record.h"
#include "engine/scene/scene_data.h"
#include "support/engine_fixture.h"

namespace spawning {

using namespace engine;

// The initialisers matter: a key left out of the JSON must leave them untouched, so the tests
// compare with a count of 1 and a zero pos.
struct SpawnPoint {
    Vector3 pos{0.0f};
    Ref<GameObject> target;
    Template* prefab = nullptr;
    int count = 1;
};

struct Wave {
    std::string label = "first";
    std::vector<SpawnPoint> points;
};

// Written in the records' own namespace, as game code will.
KV_RECORD(SpawnPoint) {
    r.Field("pos", &SpawnPoint::pos)
        .Field("target", &SpawnPoint::target)
        .Field("prefab", &SpawnPoint::prefab)
        .Field("count", &SpawnPoint::count);
}
KV_RECORD(Wave) { r.Field("label", &Wave::label).Field("points", &Wave::points); }

class Spawner : public Component {
    KV_COMPONENT(Spawner, Component)
public:
    std::vector<SpawnPoint> points;
    SpawnPoint home;
    Wave wave;
    KeyCode fireKey = KeyCode::None;
    KeyCode padKey = KeyCode::None;
};

KV_REGISTER(Spawner) {
    t.Field("points", &Spawner::points)
        .Field("home", &Spawner::home)
        .Field("wave", &Spawner::wave)
        .Field("fireKey", &Spawner::fireKey)
        .Field("padKey", &Spawner::padKey);
}

class RecordFieldTest : public kvtest::EngineTest {
protected:
    // A spawner whose fields are `fields`, beside an object "a" and a child "gate" of the spawner.
    Spawner* Build(const char* fields) {
        // The caller's text becomes the value of "fields", so it must be a complete JSON object.
        // Both ids, "gate" and "a", are declared after the component that refers to them, so a
        // reference can be resolved only once the later objects are known.
        auto doc = nlohmann::json::parse(std::string(R"({"objects": [
            {"name": "Spawner", "components": [{"type": "Spawner", "fields": )") +
                                         fields + R"(}],
             "children": [{"name": "Gate", "id": "gate"}]},
            {"name": "A", "id": "a"}]})");
        LoadContext ctx("test");
        EXPECT_TRUE(BuildScene(doc, scene(), ctx));
        GameObject* go = GameObject::Find("Spawner");
        return go ? go->GetComponent<Spawner>() : nullptr;
    }
};

TEST_F(RecordFieldTest, RecordsAndListsOfRecordsWithReferencesAreRead) {
    Spawner* s = Build(R"({
        "points": [{"pos": [1, 2, 3], "target": {"ref": "a"}},
                   {"target": {"ref": "gate"}, "count": 3, "prefab": "Prefabs/Test/Crate"}],
        "home": {"target": {"ref": "a"}},
        "wave": {"label": "second", "points": [{"target": {"ref": "gate"}}]},
        "fireKey": "Space", "padKey": "JoystickButton0"})");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << log.Dump();
    GameObject* a = GameObject::Find("A");
    GameObject* gate = GameObject::Find("Spawner/Gate");
    ASSERT_EQ(s->points.size(), 2u);
    EXPECT_EQ(s->points[0].pos, Vector3(1, 2, 3));
    EXPECT_EQ(s->points[0].target.get(), a);
    EXPECT_EQ(s->points[0].count, 1);            // left out: the default
    EXPECT_EQ(s->points[1].target.get(), gate);  // a reference forwards, into a list
    EXPECT_EQ(s->points[1].count, 3);
    ASSERT_NE(s->points[1].prefab, nullptr);
    EXPECT_EQ(s->points[1].prefab->name(), "Crate");
    EXPECT_EQ(s->home.target.get(), a);
    EXPECT_EQ(s->wave.label, "second");
    ASSERT_EQ(s->wave.points.size(), 1u);
    EXPECT_EQ(s->wave.points[0].target.get(), gate);  // a list inside a record
    EXPECT_EQ(s->fireKey, KeyCode::Space);
    EXPECT_EQ(s->padKey, KeyCode::JoystickButton0);

    // A copy is written and read back: inner references follow the copy, outer ones stay.
    GameObject* copy = Instantiate(s->gameObject());
    Spawner* c = copy->GetComponent<Spawner>();
    ASSERT_EQ(c->points.size(), 2u);
    EXPECT_EQ(c->points[0].target.get(), a);
    EXPECT_EQ(c->points[1].target.get(), copy->transform()->Find("Gate")->gameObject());
    EXPECT_EQ(c->wave.points[0].target.get(), copy->transform()->Find("Gate")->gameObject());
    EXPECT_EQ(c->points[1].prefab, s->points[1].prefab);
    EXPECT_EQ(c->padKey, KeyCode::JoystickButton0);
}

// A record is taken whole or not at all. In the first case target is well formed but pos has two
// numbers instead of three, so home keeps both defaults: a null target and a zero pos.
TEST_F(RecordFieldTest, ARecordThatDoesNotFitKeepsItsDefaultWhole) {
    struct Case {
        const char* fields;
        const char* field;
    };
    // Each refused value holds a good reference too, which must not land later.
    const Case cases[] = {
        {R"({"home": {"target": {"ref": "a"}, "pos": [1, 2]}})", "home"},
        {R"({"home": {"target": {"ref": "a"}, "poss": [1, 2, 3]}})", "home"},
        {R"({"home": [1, 2, 3]})", "home"},
        {R"({"points": [{"target": {"ref": "a"}}, {"count": "many"}]})", "points"},
        {R"({"wave": {"label": "x", "points": [{"target": {"ref": "a"}}, 5]}})", "wave"},
        {R"({"fireKey": "Spacebar"})", "fireKey"},
        {R"({"fireKey": 32})", "fireKey"},
    };
    for (const auto& c : cases) {
        // Objects from the previous round have to go first, since Build finds its spawner by name
        // and could return the old one. The log is cleared so that an earlier warning cannot
        // satisfy this round's check.
        Engine::Get().Reset();
        log.Clear();
        Spawner* s = Build(c.fields);
        ASSERT_NE(s, nullptr) << c.fields;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.field)) << c.fields << "\n" << log.Dump();
        EXPECT_EQ(s->home.target.get(), nullptr) << c.fields;
        EXPECT_EQ(s->home.pos, Vector3(0.0f)) << c.fields;
        EXPECT_TRUE(s->points.empty()) << c.fields;
        // In the wave case the label "x" is readable on its own, yet it must be dropped because
        // the 5 in points is not a record.
        EXPECT_EQ(s->wave.label, "first") << c.fields;
        EXPECT_EQ(s->fireKey, KeyCode::None) << c.fields;
    }
}

TEST_F(RecordFieldTest, TemplatesCarryRecords) {
    // The id "nest" belongs to the template's root, so it has to be resolved anew for each
    // instance. Resolving it once would make both spawners point at the same object.
    auto tmpl = Template::FromJson(nlohmann::json::parse(R"({"name": "Nest", "id": "nest",
        "components": [{"type": "Spawner", "fields": {"points": [{"target": {"ref": "nest"}, "count": 2}]}}]})"));
    GameObject* one = Instantiate(tmpl.get());
    GameObject* two = Instantiate(tmpl.get());
    ASSERT_EQ(two->GetComponent<Spawner>()->points.size(), 1u);
    EXPECT_EQ(one->GetComponent<Spawner>()->points[0].target.get(), one);
    EXPECT_EQ(two->GetComponent<Spawner>()->points[0].target.get(), two);
    EXPECT_EQ(two->GetComponent<Spawner>()->points[0].count, 2);
}

}  // namespace spawning
