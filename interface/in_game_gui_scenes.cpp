// Scene changes of the in-game interface (each behind the level's loading
// screen), the death and arena-end screens and the cutscene skip button.
#include "arena/exp.h"
#include "core/level_control.h"
#include "core/scene_params.h"
#include "engine/base/log.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_manager.h"
#include "interface/in_game_gui.h"
#include "interface/interface_messages.h"
#include "interface/splash_screen.h"
#include "levels/cutscene_manager.h"

namespace korvane {

namespace {
// Build index that Quit loads.
constexpr int kMainMenuScene = 0;
// With kRestartAfterPanel this sets the pace of both end screens: the panel shows 2 seconds after
// the black-out and RestartLevel is called 3 seconds later, so 5 in all before the loading
// screen's fade.
constexpr float kEndPanelDelay = 2;
constexpr float kRestartAfterPanel = 3;
// Used when the level has no loading screen: the load still waits as long.
constexpr float kFallbackFadeSeconds = 1;
}  // namespace

// Searches the scene by name only while splash is empty and then keeps the result. Callers must
// accept null: they then wait kFallbackFadeSeconds.
SplashScreen* InGameGUI::LoadingScreen() {
    if (!splash)
        if (engine::GameObject* go = engine::GameObject::Find("LoadScreenCanvas"))
            splash = go->GetComponent<SplashScreen>();
    KV_WARN_IF(!splash, "no SplashScreen on LoadScreenCanvas: the scene changes without a loading screen");
    return splash.TryGet();
}

void InGameGUI::StoreArenaProgress() {
    if (SceneParams::arenaStatus) Exp::SaveExp();
}

// First half of a restart: save, show the splash, then leave the reload to ActualRestart.
// ShowEndPanel also gets here, by a delayed call.
void InGameGUI::RestartLevel() {
    StoreArenaProgress();
    float fade = kFallbackFadeSeconds;
    if (SplashScreen* screen = LoadingScreen()) {
        screen->ShowRestartSplash();
        fade = static_cast<float>(screen->fadeTime);
    } else {
        CloseMenu();
    }
    // The delay equals the splash's fade, so the reload starts only once the fade has had its
    // time.
    Invoke(interface_messages::kActualRestart, fade);
}

void InGameGUI::ActualRestart() { engine::SceneManager::LoadScene(engine::SceneManager::GetActiveSceneBuildIndex()); }

void InGameGUI::LoadNextLevel(int next) {
    float fade = kFallbackFadeSeconds;
    if (SplashScreen* screen = LoadingScreen()) {
        screen->ShowNextLevelSplash(next);
        fade = static_cast<float>(screen->fadeTime);
    } else {
        CloseMenu();
    }
    // kActualLoad carries no argument, so the target has to wait in nextLevel until ActualLoad
    // reads it.
    nextLevel = next;
    Invoke(interface_messages::kActualLoad, fade);
}

void InGameGUI::ActualLoad() { engine::SceneManager::LoadScene(nextLevel); }

void InGameGUI::Quit() {
    // Saved before the load. Unlike a restart, this path has neither splash nor delay.
    StoreArenaProgress();
    engine::SceneManager::LoadScene(kMainMenuScene);
}

void InGameGUI::BlackOut() {
    blackout = true;
    if (engine::Transform* holder = LevelControl::guiHolder.TryGet()) holder->gameObject()->SetActive(false);
    if (engine::Image* black = blackScreenGui.TryGet()) black->gameObject()->SetActive(true);
}

// A null panel skips only the picture: the restart is still scheduled, so the player doesn't stay
// on the black screen.
void InGameGUI::ShowEndPanel(engine::GameObject* panel) {
    if (panel) panel->SetActive(true);
    HideBossHealthBar();
    Invoke(interface_messages::kRestartLevel, kRestartAfterPanel);
}

engine::Routine InGameGUI::SetDeathScreen() {
    BlackOut();
    co_await engine::WaitForSeconds(kEndPanelDelay);
    // The reference is resolved after the wait, so no raw pointer is held across the suspension.
    ShowEndPanel(deathPanel.TryGet());
}

engine::Routine InGameGUI::SetWinScreen() {
    BlackOut();
    co_await engine::WaitForSeconds(kEndPanelDelay);
    ShowEndPanel(arenaEndPanel.TryGet());
}

// Remembers whose button this is; SkipCutscene stops the cutscene set last.
void InGameGUI::SetSkipCutsceneButton(CutsceneManager* cutsceneManager) {
    currentCutscene = cutsceneManager;
    if (engine::Transform* button = skipButton.TryGet()) button->gameObject()->SetActive(true);
}

void InGameGUI::SkipCutscene() {
    if (engine::Transform* button = skipButton.TryGet()) button->gameObject()->SetActive(false);
    // With no cutscene left to resolve, the press just hides the button.
    if (CutsceneManager* cutscene = currentCutscene.TryGet()) cutscene->StopCutscene();
}

}  // namespace korvane
