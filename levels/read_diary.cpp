/*
 * StartAction begins the use through the shared helper; EndAction ends it and then opens the page
 * chosen by diaryCode and diaryPic. The object is left active, which is what lets it be used
 * again.
 */
#include "levels/read_diary.h"

#include "interface/diary_helper.h"
#include "levels/level_object_use.h"
#include "player/player_state_machine.h"

namespace korvane {

KV_REGISTER(ReadDiary) {
    t.Field("actionAnimation", &ReadDiary::actionAnimation)
        .Field("diaryCode", &ReadDiary::diaryCode)
        .Field("diaryPic", &ReadDiary::diaryPic)
        .Method(kStartAction, &ReadDiary::StartAction)
        .Method(kEndAction, &ReadDiary::EndAction);
}

void ReadDiary::StartAction(engine::Transform* owner) {
    if (PlayerStateMachine* machine = level_use::RegistryStateMachine())
        level_use::CommonUseStart(*machine, actionAnimation, gameObject(), owner);
}

void ReadDiary::EndAction() {
    // Only this step needs the state machine; the page opens without one.
    if (PlayerStateMachine* machine = level_use::RegistryStateMachine()) machine->EndExternalAction(true);
    DiaryHelper::OpenStandardDiary(diaryCode, static_cast<int>(diaryPic));
}

}  // namespace korvane
