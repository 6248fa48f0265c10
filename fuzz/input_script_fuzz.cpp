// An input script file: read, then played for a few frames.
#include <algorithm>

#include "engine/input/input_script.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kvfuzz::Init();
    if (auto script = engine::InputScript::Load(kvfuzz::WriteInput(data, size, "input.txt"))) {
        script->Play();
        engine::Engine::Get().RunFrames(std::min(script->lastFrame(), 64) + 1);
        script->Stop();
    }
    engine::Engine::Get().Reset();
    return 0;
}
