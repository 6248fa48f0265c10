#pragma once
// Diary pages opened by level scripts on the level interface's diary panel.
// The level keeps running while a page is shown.
#include <string>

namespace korvane {

class DiaryHelper {
public:
    static constexpr const char* kPageTemplate = "Prefabs/Gui/Diary/StandartNote";
    // "Diary/<code><stored Language>", else "Diary/<code>English"; picCode 0
    // is the plain background, 1 the tsantsa one, any other none.
    static void OpenStandardDiary(const std::string& code, int picCode);
    static void CleanOldDiary();
    static void SetDiaryPic(int val);
    static void CloseDiary();
};

}  // namespace korvane
