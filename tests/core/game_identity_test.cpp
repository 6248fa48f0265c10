/*
 * Applies the game's identity and checks both halves of it: the identifier and product name the
 * engine reports, and the file name the key-value store uses on disk.
 */
#include "core/game_identity.h"

#include <filesystem>

#include "engine/app/application.h"
#include "engine/storage/key_value_store.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

class GameIdentityTest : public kvtest::EngineTest {
protected:
    void TearDown() override {
        // The store outlives a test, so it is closed and given its default file name again;
        // otherwise later tests would write to korvane2.db.
        Prefs::Close();
        KeyValueStore::Instance().SetFileName(KeyValueStore::kDefaultFileName);
        kvtest::EngineTest::TearDown();
    }
};

TEST_F(GameIdentityTest, NamesTheApplicationAndTheStoreFile) {
    korvane::ApplyGameIdentity();
    EXPECT_EQ(Application::identifier(), "com.tallowGlen.Korvane2");
    EXPECT_EQ(Application::productName(), "Korvane 2");
    const auto dir = kvtest::MakeTempDir("identity");
    ASSERT_TRUE(Prefs::Open(dir));
    Prefs::SetInt("Difficulty", 1);
    Prefs::Close();
    EXPECT_TRUE(std::filesystem::exists(dir / "korvane2.db"));
    EXPECT_FALSE(std::filesystem::exists(dir / KeyValueStore::kDefaultFileName));
}

}  // namespace
