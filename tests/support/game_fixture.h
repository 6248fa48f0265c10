#pragma once
// The game's tests: the engine fixture on the game's own Resources/ folder,
// with a way to play against a small resource folder of the test's own.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/resources/resource_path.h"
#include "engine/resources/resources.h"
#include "engine/scene/component.h"
#include "support/engine_fixture.h"

namespace kvtest {

// Stands in for a weapon's own "Renew" until the weapons exist: counts the resets.
class RenewCounter : public engine::Component {
    KV_COMPONENT(RenewCounter, engine::Component)
public:
    int renewed = 0;
    void Renew() { ++renewed; }
};

// An enemy's name without the instance id a soldier adds to it at creation
// ("ShotgunGuy(Clone) 598 no 0" reads "ShotgunGuy(Clone) no 0"), for tables
// that should not depend on how many objects a scene made before it.
inline std::string WithoutInstanceId(std::string name) {
    const std::size_t clone = name.find("(Clone) ");
    if (clone == std::string::npos) return name;
    const std::size_t from = clone + 7;  // the space after "(Clone)"
    std::size_t to = from + 1;
    while (to < name.size() && (std::isdigit(static_cast<unsigned char>(name[to])) || name[to] == '-')) ++to;
    if (to > from + 1) name.erase(from, to - from);
    return name;
}

class GameTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::ResourceRoot::Set(std::filesystem::path(KV_SOURCE_DIR) / "Resources");
    }

    // Switches to an empty resource folder; files are then added with WriteResource.
    void UseOwnResources() {
        ownRoot_ = MakeTempDir("resources");
        engine::ResourceRoot::Set(ownRoot_);
        engine::Resources::ClearCache();
    }
    // Switches to the game's own resources with the files WriteResource adds
    // laid over them: the folders are links into Resources/ until a file is
    // written inside one.
    void OverlayResources() {
        ownRoot_ = MakeTempDir("resources");
        LinkChildren(std::filesystem::path(KV_SOURCE_DIR) / "Resources", ownRoot_);
        engine::ResourceRoot::Set(ownRoot_);
        engine::Resources::ClearCache();
    }
    // `file` with its ending: "Settings/Exp.txt", "Prefabs/Weapons/Knife.prefab.json".
    void WriteResource(const std::string& file, std::string_view text) {
        namespace fs = std::filesystem;
        const fs::path path = ownRoot_ / file;
        fs::path dir = ownRoot_;
        for (const fs::path& part : fs::path(file).parent_path()) {
            dir /= part;
            if (fs::is_symlink(dir)) {  // a linked folder of the overlay becomes the test's own
                const fs::path target = fs::read_symlink(dir);
                fs::remove(dir);
                fs::create_directory(dir);
                LinkChildren(target, dir);
            }
        }
        fs::create_directories(path.parent_path());
        fs::remove(path);  // a link to the game's file, not the file itself
        std::ofstream(path, std::ios::binary) << text;
    }

private:
    static void LinkChildren(const std::filesystem::path& from, const std::filesystem::path& to) {
        for (const auto& entry : std::filesystem::directory_iterator(from))
            std::filesystem::create_symlink(entry.path(), to / entry.path().filename());
    }

    std::filesystem::path ownRoot_;
};

}  // namespace kvtest
