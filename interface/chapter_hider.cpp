/*
 * Switches its own object off on waking, unless it is marked always open or its level's key is
 * stored.
 */
#include "interface/chapter_hider.h"

#include <fmt/format.h>

#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "engine/storage/key_value_store.h"

namespace korvane {

KV_REGISTER(ChapterHider) {
    t.Field("chapterAlwaysOpen", &ChapterHider::chapterAlwaysOpen)
        .Field("chapterLevelIndex", &ChapterHider::chapterLevelIndex);
}

void ChapterHider::Awake() {
    if (chapterAlwaysOpen) return;
    // Only the key's presence counts, not its value; index 3 looks for "Level3IsOpened".
    if (!engine::Prefs::HasKey(fmt::format("Level{}IsOpened", chapterLevelIndex))) gameObject()->SetActive(false);
}

}  // namespace korvane
