// Clip metadata, read as each of the three clip kinds and played for a few
// frames of very different lengths (a state's events, a sound's end).
#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/video/video_clip.h"
#include "engine/video/video_player.h"
#include "fuzz/fuzz_support.h"

// An input that a loader turns down leaves that clip empty and skips its block, but the object is
// still made and the frames still run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kvfuzz::Init();
    using namespace engine;
    // The three clip owners stay alive until the function returns, past the Reset below; the
    // components are given only raw pointers from get().
    auto anim = AnimationClip::LoadFromFile(kvfuzz::WriteInput(data, size, "Fuzzed.anim.json"));
    auto sound = AudioClip::LoadFromFile(kvfuzz::WriteInput(data, size, "Fuzzed.audio.json"));
    auto video = VideoClip::LoadFromFile(kvfuzz::WriteInput(data, size, "Fuzzed.video.json"));
    GameObject* go = CurrentScene().CreateGameObject("Fuzzed");
    if (anim) {
        auto* player = go->AddComponent<Animation>();
        player->AddClip(anim.get(), Name("Forwards"));
        // The same clip under a second name gives a second state, so speed and layer can change on
        // one without touching the other.
        player->AddClip(anim.get(), Name("Backwards"));
        player->State(Name("Backwards")).SetSpeed(-3.0f);
        player->State(Name("Backwards")).SetLayer(1);
        player->Play(Name("Forwards"));
        player->CrossFade(Name("Backwards"), 0.2f);
    }
    if (sound) {
        auto* source = go->AddComponent<AudioSource>();
        source->clip = sound.get();
        source->Play();
        source->PlayOneShot(sound.get());
    }
    if (video) {
        auto* player = go->AddComponent<VideoPlayer>();
        player->clip = video.get();
        player->Play();
    }
    // Measured against the 0.2 fade, the first step ends inside it and the second brings the total
    // to about 0.517, past its end.
    for (float dt : {1.0f / 60.0f, 0.5f, 1e-4f, 5.0f}) Engine::Get().Step(dt);
    Engine::Get().Reset();
    return 0;
}
