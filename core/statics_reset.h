#pragma once
// Statics of game classes go back to their program-start values in one place
// per class: between tests always, and when a scene is unloaded for the
// statics that a scene fills (the next scene refills them).
namespace korvane {

enum class StaticsLife {
    Run,    // kept across scene loads (catalogues, arena progress)
    Scene,  // filled by a scene's creation steps
};

// Declared once per class at namespace scope in its source file.
struct StaticsReset {
    StaticsReset(void (*reset)(), StaticsLife life);
    // Called by the creation step of every component that fills scene
    // statics: from then on a scene unload resets them.
    static void SceneFilling();
};

}  // namespace korvane
