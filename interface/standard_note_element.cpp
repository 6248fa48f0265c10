/*
 * Fills one diary page and keeps it fitted to the scroll content that is its parent. Init gathers
 * the references, writes the text and hooks the shared back button; Update then lays the page out
 * each frame, and OnDestroy unhooks the button.
 */
#include "interface/standard_note_element.h"

#include "core/level_control.h"
#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "interface/diary_helper.h"
#include "interface/in_game_gui.h"

namespace korvane {

namespace {
constexpr float kTextLeftOffset = 40;
}

KV_REGISTER(StandardNoteElement) {}

// Needs the page already parented and messageCode already set: the content rect is taken from the
// parent, and the text is copied once, after a leading line break.
void StandardNoteElement::Init() {
    engine::Transform* parent = transform()->parent();
    contentRect = parent ? parent->GetComponent<engine::RectTransform>() : nullptr;
    selfText = GetComponentInChildren<engine::Text>(true);
    if (engine::Text* text = selfText.TryGet()) text->SetText("\n" + messageCode);
    selfTextRect = GetComponent<engine::RectTransform>();
    InGameGUI* gui = LevelControl::gameGui.TryGet();
    engine::GameObject* panel = gui ? gui->diaryPanel.TryGet() : nullptr;
    engine::Transform* back = panel ? panel->transform()->Find("BackButton") : nullptr;
    backButton = back ? back->GetComponent<engine::Button>() : nullptr;
    KV_WARN_IF(!backButton, "the diary panel has no BackButton: the page closes only from code");
    // The next page destroys this one: the button must not call it afterwards.
    if (engine::Button* button = backButton.TryGet())
        backListener_ = button->onClick.AddListener(this, [this] { CloseDiary(); });
}

void StandardNoteElement::OnDestroy() {
    // The button belongs to the panel and can outlive the page, while the listener captures this
    // page.
    if (engine::Button* button = backButton.TryGet()) button->onClick.RemoveListener(backListener_);
}

void StandardNoteElement::Update() {
    engine::RectTransform* content = contentRect.TryGet();
    engine::RectTransform* page = selfTextRect.TryGet();
    if (!content || !page) return;
    // The content takes the page's current height, so the scroll range follows the length of the
    // text.
    content->SetSizeDelta({0, page->rect().height});
    page->SetAnchoredPosition({0, 0});
    // Only the left offset is replaced, by 40; the vertical one is read back after the move above
    // and stays as it is.
    page->SetOffsetMin({kTextLeftOffset, page->offsetMin().y});
    transform()->SetLocalScale({1, 1, 1});
}

void StandardNoteElement::CloseDiary() { DiaryHelper::CloseDiary(); }

}  // namespace korvane
