#pragma once
// Phone entries added and removed by level scripts, through the level's
// interface (LevelControl::gameGui). Without an interface a call is logged
// and does nothing.
#include <string>

namespace engine {
class Sprite;
}

namespace korvane {

class NoteHelper {
public:
    static void AddNote(const std::string& code);
    static void AddNoteSMS(const std::string& code);
    // The picture is accepted for the callers' sake and not shown.
    static void AddNote(const std::string& code, engine::Sprite* pic);
    static void AddSMS(const std::string& code);
    static void AddMMS(const std::string& code, engine::Sprite* pic);
    static void RemoveNote(const std::string& code);
    // The checkpoint portals call it at every sector change; the list keeps its entries.
    static void RemoveAllNotes();
};

}  // namespace korvane
