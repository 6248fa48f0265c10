// A scene file: read, built and run for a few frames.
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kvfuzz::Init();
    const auto file = kvfuzz::WriteInput(data, size, "Fuzzed.scene.json");
    if (engine::SceneManager::LoadSceneFile(file)) engine::Engine::Get().RunFrames(3);
    engine::Engine::Get().Reset();
    return 0;
}
