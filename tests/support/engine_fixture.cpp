/*
 * Resets the engine, the preferences, the resource cache and the random seed before each test, so
 * these do not carry over from the one before. MakeTempDir adds each folder to a shared list,
 * which TearDown deletes from disk and then empties.
 */
#include "support/engine_fixture.h"

#include <unistd.h>
#include <atomic>

#include "engine/base/random.h"
#include "engine/resources/resource_path.h"
#include "engine/resources/resources.h"
#include "engine/storage/key_value_store.h"

namespace kvtest {
namespace {
std::vector<std::filesystem::path>& TempDirs() {
    static std::vector<std::filesystem::path> dirs;
    return dirs;
}
}  // namespace

std::filesystem::path DataDir() { return KV_TEST_DATA; }

std::filesystem::path MakeTempDir(const std::string& tag) {
    // The process id keeps parallel test runs apart and the counter separates calls within one
    // run: tag "resources" gives "kv-resources-<pid>-0", and the next call ends in 1.
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("kv-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    TempDirs().push_back(dir);
    return dir;
}

void EngineTest::SetUp() {
    engine::Engine::Get().Reset();
    engine::Prefs::Close();
    engine::Prefs::DeleteAll();
    engine::ResourceRoot::Set(DataDir() / "resources");
    engine::Resources::ClearCache();
    engine::Random::Seed(12345);
}

void EngineTest::TearDown() {
    engine::Engine::Get().Reset();
    engine::Prefs::Close();
    for (const auto& d : TempDirs()) std::filesystem::remove_all(d);
    TempDirs().clear();
}

}  // namespace kvtest
