// A template file: read, copied into the scene twice (a copy of a copy) and run.
#include "engine/scene/scene.h"
#include "engine/scene/scene_data.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kvfuzz::Init();
    const auto file = kvfuzz::WriteInput(data, size, "Fuzzed.prefab.json");
    if (auto prefab = engine::Template::LoadFromFile(file)) {
        if (engine::GameObject* copy = engine::Instantiate(prefab.get(), engine::Vector3(0), engine::kIdentity))
            engine::Instantiate(copy);
        engine::Engine::Get().RunFrames(3);
    }
    engine::Engine::Get().Reset();
    return 0;
}
