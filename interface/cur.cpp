/*
 * Applies one flag to the pointer at start and again every frame, and flips it when "c" goes down;
 * true means the pointer is visible.
 */
#include "interface/cur.h"

#include "engine/input/cursor.h"
#include "engine/input/input.h"
#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(Cur) { t.Field("hideState", &Cur::hideState); }

void Cur::Start() { engine::Cursor::SetVisible(hideState); }

void Cur::Update() {
    if (engine::Input::GetKeyDown("c")) hideState = !hideState;
    engine::Cursor::SetVisible(hideState);
}

}  // namespace korvane
