#pragma once
// Phone notes added by level scripts.
namespace korvane {

class NoteHelper {
public:
    // Notes live in the phone list, which is rebuilt per level: nothing to drop.
    static void RemoveAllNotes() {}
};

}  // namespace korvane
