/*
 * Feeds ParseJson malformed text, over-deep nesting and numbers too large for a double, and
 * expects an error string led by the file name, with line and column for syntax and depth errors.
 * The same overflow then goes through the prefab, audio, animation, build and scene readers, which
 * must return null or false and log one error apiece. The scene checks also confirm that a failed
 * load, direct or requested, leaves the current objects in place.
 */
#include "engine/resources/json_file.h"

#include <fstream>
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/scene_data.h"
#include "engine/scene/scene_manager.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

class JsonFileTest : public kvtest::EngineTest {};

TEST_F(JsonFileTest, HostileTextIsAnErrorWithItsPlace) {
    // 512 levels are the limit, so the 513th bracket is refused at column 513, however many follow
    // it.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {R"({"position": [0, 1e400, 0]})", "f: number overflow parsing '1e400'"},
        {R"({"length": -1e400})", "f: number overflow parsing '-1e400'"},
        {deep, "f:1:513: nested deeper than 512 levels"},
        {R"({"a": "[[[[", "b": {"c": [1, 2}})", "f:1:31: syntax error"},
        // Columns count characters, not bytes.
        {"{\"name\": \"\xC3\xA9t\xC3\xA9\xE2\x82\xAC\", x}", "f:1:18: syntax error"},
        {"{\n  \"\xF0\x9F\x98\x80\": ]", "f:2:8: syntax error"},
    };
    // In the "name" case the accented letters and the euro sign take one column each, which puts x
    // at 18; counted in bytes it would be 22.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseJson(c.text, "f", &error)) << c.error;
        // Only the start of the message is compared, so any detail the parser adds after it may
        // change freely.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
    }
    const std::string nested = std::string(512, '[') + std::string(512, ']');
    EXPECT_TRUE(ParseJson(nested, "f", nullptr));
    // 1.5e308 still fits below the largest double, about 1.8e308, so it must come through
    // unchanged.
    EXPECT_EQ(ParseJson(R"({"a": 1.5e308})", "f", nullptr)->at("a").get<double>(), 1.5e308);
}

TEST_F(JsonFileTest, EveryFileReaderRefusesANumberOutOfRange) {
    auto dir = kvtest::MakeTempDir("json");
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    };
    EXPECT_EQ(Template::LoadFromFile(write("t.prefab.json", R"({"name": "T", "position": [1e400, 0, 0]})")), nullptr);
    EXPECT_EQ(AudioClip::LoadFromFile(write("a.audio.json", R"({"length": 1e400})")), nullptr);
    EXPECT_EQ(AnimationClip::LoadFromFile(write("w.anim.json", R"({"length": 1e999})")), nullptr);
    write("build.json", R"({"scenes": ["S"], "version": 1e400})");
    EXPECT_FALSE(SceneManager::SetScenesFolder(dir));
    // Exists before the load, so a loader that emptied the scene before parsing the new file would
    // lose it.
    Create("Survivor");
    EXPECT_FALSE(SceneManager::LoadSceneFile(write("s.scene.json", R"({"objects": [{"position": [0, 1e400, 0]}]})")));
    EXPECT_NE(GameObject::Find("Survivor"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 5u) << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "s.scene.json: number overflow parsing '1e400'")) << log.Dump();
}

TEST_F(JsonFileTest, ASceneRequestedMidGameThatCantBeReadLeavesTheGameRunning) {
    auto dir = kvtest::MakeTempDir("json");
    std::ofstream(dir / "build.json") << R"({"scenes": ["First", "Huge"]})";
    std::ofstream(dir / "First.scene.json") << R"({"objects": [{"name": "Here"}]})";
    std::ofstream(dir / "Huge.scene.json") << R"({"objects": [{"name": "There", "scale": [1e400, 1, 1]}]})";
    ASSERT_TRUE(SceneManager::SetScenesFolder(dir));
    ASSERT_TRUE(SceneManager::LoadSceneNow(0));
    SceneManager::LoadScene("Huge");
    // LoadScene is a request, unlike LoadSceneNow above, so frames must run before the failure can
    // show.
    Frames(2);
    EXPECT_NE(GameObject::Find("Here"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Huge.scene.json: number overflow parsing '1e400'")) << log.Dump();
}

}  // namespace
