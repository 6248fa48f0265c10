/*
 * Passes phone entries from level scripts to the level's interface, which is looked up anew on
 * each call. Notes and SMS both go through AddNewSMS and differ only in its flag.
 */
#include "interface/note_helper.h"

#include "core/level_control.h"
#include "engine/base/log.h"
#include "interface/in_game_gui.h"

namespace korvane {

namespace {

// Returns null after a warning that names the skipped entry, so each caller must test the result.
InGameGUI* Gui(const std::string& code) {
    InGameGUI* gui = LevelControl::gameGui.TryGet();
    KV_WARN_IF(!gui, "no interface in the level: phone entry {} skipped", code);
    return gui;
}

}  // namespace

void NoteHelper::AddNote(const std::string& code) {
    if (InGameGUI* gui = Gui(code)) gui->AddNewSMS(code, true);
}

void NoteHelper::AddNoteSMS(const std::string& code) { AddNote(code); }

void NoteHelper::AddNote(const std::string& code, engine::Sprite* /*pic*/) { AddNote(code); }

void NoteHelper::AddSMS(const std::string& code) {
    if (InGameGUI* gui = Gui(code)) gui->AddNewSMS(code, false);
}

void NoteHelper::AddMMS(const std::string& code, engine::Sprite* pic) {
    if (InGameGUI* gui = Gui(code)) gui->AddNewMMS(code, pic);
}

void NoteHelper::RemoveNote(const std::string& code) {
    if (InGameGUI* gui = Gui(code)) gui->RemoveObjectiveByCode(code);
}

void NoteHelper::RemoveAllNotes() {
    // There is no code to name in a warning, so a missing interface is passed over silently here.
    if (InGameGUI* gui = LevelControl::gameGui.TryGet()) gui->RemoveAllObjectives();
}

}  // namespace korvane
