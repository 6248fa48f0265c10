/*
 * Adapts the base loading screen to a level by overriding its hooks, while the base keeps running
 * the fades. A load request blocks pausing and closes the menu before the base starts its fade-in.
 */
#include "interface/splash_screen.h"

#include "core/level_control.h"
#include "engine/scene/field_codec.h"
#include "interface/in_game_gui.h"

namespace korvane {

namespace {
constexpr const char* kLoadingCode = "LOADSCREEN";
}

KV_REGISTER(SplashScreen) {
    t.Field("loadSpecial", &SplashScreen::loadSpecial).Field("loadSpecialScreen", &SplashScreen::loadSpecialScreen);
}

int SplashScreen::StartPicture() { return loadSpecialScreen ? loadSpecial : SplashScreenMenu::StartPicture(); }

std::string SplashScreen::LoadingText() {
    InGameGUI* gui = LevelControl::gameGui.TryGet();
    return gui ? gui->GetMenuTranslatedString(kLoadingCode) : SplashScreenMenu::LoadingText();
}

void SplashScreen::ShowNextLevelSplash(int next) {
    LevelControl::allowPause = false;
    if (InGameGUI* gui = LevelControl::gameGui.TryGet()) gui->CloseMenu();
    SplashScreenMenu::ShowNextLevelSplash(next);
}

void SplashScreen::EndFadeIn() {
    // The base only returns to Wait, so the block set by a load or restart request is lifted here.
    LevelControl::allowPause = true;
    SplashScreenMenu::EndFadeIn();
}

}  // namespace korvane
