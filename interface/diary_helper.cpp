/*
 * Shows a diary page on the panel of the level's interface. Opening loads the text, removes the
 * previous page, builds a new one from a template, sets the background, then shows the panel and
 * hides the level's GUI holder; closing undoes those last two switches. No state is kept here: the
 * interface and the holder are looked up through LevelControl on each call, and whatever is
 * missing is skipped or ends the call.
 */
#include "interface/diary_helper.h"

#include <optional>

#include <fmt/format.h>

#include "core/level_control.h"
#include "engine/base/log.h"
#include "engine/resources/text_resources.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_data.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"
#include "interface/in_game_gui.h"
#include "interface/languages.h"
#include "interface/standard_note_element.h"

namespace korvane {

namespace {

// The position in this table is the picture code, so reordering it changes what existing callers
// get; SetDiaryPic takes its range from the table's length.
constexpr const char* kBackgrounds[] = {"Textures/Gui/PauseMenu/NoteBackground",
                                        "Textures/Gui/PauseMenu/NoteBackgroundTsantsa"};

InGameGUI* Gui() {
    InGameGUI* gui = LevelControl::gameGui.TryGet();
    KV_WARN_IF(!gui, "no interface in the level: the diary does nothing");
    return gui;
}

// With "German" stored, code "p1" tries "Diary/p1German" and then "Diary/p1English"; the result is
// empty only when both fail.
std::optional<std::string> LoadPage(const std::string& code) {
    const std::string language = engine::Prefs::GetString(kLanguageKey, "");
    if (auto page = engine::LoadText("Diary/" + code + language)) return page;
    return engine::LoadText("Diary/" + code + "English");
}

}  // namespace

void DiaryHelper::OpenStandardDiary(const std::string& code, int picCode) {
    InGameGUI* gui = Gui();
    if (!gui) return;
    std::optional<std::string> page = LoadPage(code);
    KV_FAIL_IF(!page, , "Diary/{}English not found: the diary stays closed", code);
    engine::Transform* content = gui->diaryContent.TryGet();
    KV_FAIL_IF(!content, , "no diary content: diary page {} not shown", code);
    // Text and parent are checked before this point, so if either is missing the page already
    // there is left alone.
    CleanOldDiary();
    const auto* tpl = engine::Resources::Load<engine::Template>(kPageTemplate);
    KV_FAIL_IF(!tpl, , "no template {}: diary page {} not shown", kPageTemplate, code);
    engine::GameObject* go = engine::Instantiate(tpl);
    StandardNoteElement* note = go ? go->GetComponent<StandardNoteElement>() : nullptr;
    // The copy is already in the scene, so it has to be destroyed before the check below returns,
    // or it would be left behind.
    if (!note && go) engine::Destroy(go);
    KV_FAIL_IF(!note, , "template {} has no StandardNoteElement: diary page {} not shown", kPageTemplate, code);
    go->transform()->SetParent(content, false);
    // The field receives the loaded text itself, not the page code, and has to be set before Init.
    note->messageCode = *page;
    note->Init();
    SetDiaryPic(picCode);
    if (engine::GameObject* panel = gui->diaryPanel.TryGet()) panel->SetActive(true);
    if (engine::Transform* holder = LevelControl::guiHolder.TryGet()) holder->gameObject()->SetActive(false);
}

void DiaryHelper::CleanOldDiary() {
    InGameGUI* gui = Gui();
    engine::Transform* content = gui ? gui->diaryContent.TryGet() : nullptr;
    // Removes the first child only, matching the one page that each opening adds.
    if (content && content->childCount() > 0) engine::Destroy(content->GetChild(0)->gameObject());
}

void DiaryHelper::SetDiaryPic(int val) {
    InGameGUI* gui = Gui();
    engine::Image* pic = gui ? gui->diaryPic.TryGet() : nullptr;
    if (!pic) return;
    // Both ends are tested before indexing; the length is cast to int so that a negative val is
    // compared as a signed number.
    const bool known = val >= 0 && val < static_cast<int>(std::size(kBackgrounds));
    pic->SetSprite(known ? engine::Resources::Load<engine::Sprite>(kBackgrounds[val]) : nullptr);
}

void DiaryHelper::CloseDiary() {
    // Done before the interface is looked up, so the holder comes back even when there is no
    // interface.
    if (engine::Transform* holder = LevelControl::guiHolder.TryGet()) holder->gameObject()->SetActive(true);
    InGameGUI* gui = Gui();
    if (engine::GameObject* panel = gui ? gui->diaryPanel.TryGet() : nullptr) panel->SetActive(false);
}

}  // namespace korvane
