#pragma once
// A resource root of the tests' own language files, written per test.
#include <fstream>
#include <map>
#include <string>

#include "engine/resources/resource_path.h"
#include "engine/storage/key_value_store.h"
#include "support/engine_fixture.h"

namespace kvtest {

class TranslationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root_ = MakeTempDir("languages");
        engine::ResourceRoot::Set(root_);
    }
    // Languages/<name>.txt with exactly this text.
    void WriteLanguage(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(root_ / "Languages");
        std::ofstream(root_ / "Languages" / (name + ".txt"), std::ios::binary) << text;
    }
    void StoreLanguage(const std::string& name) { engine::Prefs::SetString("Language", name); }

    std::filesystem::path root_;
};

}  // namespace kvtest
