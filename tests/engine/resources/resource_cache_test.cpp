/*
 * Exercises the resource cache through a minimal resource type: lookups that miss, a name outside
 * the root, and a second Add under a name already in use. After that Add, Load returns the new
 * object while pointers to the old one stay readable.
 */
#include "engine/resources/resources.h"
#include "engine/scene/scene_data.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

struct Note : Resource {
    static constexpr const char* kExtension = ".note.json";
    // Never returns null, so a null from Load<Note> means that the lookup failed before the loader
    // ran.
    static std::unique_ptr<Note> LoadFromFile(const std::filesystem::path&) { return std::make_unique<Note>(); }
    int value = 0;
};

class ResourceCacheTest : public kvtest::EngineTest {};

TEST_F(ResourceCacheTest, MissesAreRememberedAndReplacedResourcesStayAlive) {
    EXPECT_EQ(Resources::Load<Note>("Notes/None"), nullptr);
    EXPECT_EQ(Resources::Load<Note>("Notes/None"), nullptr);
    EXPECT_EQ(Resources::Load<Template>("../outside"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "../outside"));

    auto first = std::make_unique<Note>();
    first->value = 1;
    Note* held = Resources::Add<Note>("Notes/A", std::move(first));
    // The name is the last part of the path, without its folder.
    EXPECT_EQ(held->name(), "A");
    auto second = std::make_unique<Note>();
    second->value = 2;
    Resources::Add<Note>("Notes/A", std::move(second));
    EXPECT_EQ(Resources::Load<Note>("Notes/A")->value, 2);
    EXPECT_EQ(held->value, 1);  // whoever held the old one can still read it
}

}  // namespace
