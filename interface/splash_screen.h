#pragma once
// The loading screen of a level, on "LoadScreenCanvas": the menu's loading
// screen, with an optional special picture at the level's start, and loads
// that close the pause menu and block pausing while the screen fades in.
#include "interface/splash_screen_menu.h"

namespace korvane {

class SplashScreen : public SplashScreenMenu {
    KV_COMPONENT(SplashScreen, SplashScreenMenu)
public:
    int loadSpecial = 0;  // picture shown at this level's start instead of its own
    bool loadSpecialScreen = false;

    void ShowNextLevelSplash(int next) override;

protected:
    std::string LoadingText() override;
    int StartPicture() override;
    void EndFadeIn() override;
};

}  // namespace korvane
