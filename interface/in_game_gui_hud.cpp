/*
 * Writes game state into the HUD widgets: crosshair, weapon, grenades, health, boss bar, arena log
 * and arena statistics. The boss and arena parts have a setup method that looks widgets up by path
 * and keeps references; the later update calls go through those references, so setup has to come
 * first. A widget that wasn't found is skipped, in some places with a log entry, and the rest of
 * the HUD carries on.
 */
#include <cmath>

#include <fmt/format.h>

#include "arena/arena_status.h"
#include "arena/exp.h"
#include "engine/base/log.h"
#include "engine/ui/sprite.h"
#include "interface/in_game_gui.h"

namespace korvane {

using engine::GameObject;
using engine::Image;
using engine::Text;
using engine::Transform;

namespace {
constexpr std::string_view kBossPanelPath = "/_global/Menu Canvas/BossHealth/Panel";
constexpr std::string_view kArenaLogPath = "/_global/Menu Canvas/Messages";
constexpr std::string_view kArenaStatsPath = "/_global/Menu Canvas/ArenaStats";
constexpr std::string_view kWaveMessagePath = "/_global/Menu Canvas/MessagePanel/WaveMessage";
constexpr float kBlinkPeriod = 0.2f;
const engine::Name kTextFade{"TextFade"};
const engine::Name kLevelupClip{"ArenaMessageLevelup"};
const engine::Name kNextwaveClip{"ArenaMessageNextwave"};

void SetText(Text* text, const std::string& value) {
    if (text) text->SetText(value);
}
}  // namespace

void InGameGUI::ShowCross() {
    if (Image* img = crossGui.get()) img->SetEnabled(true);
}

void InGameGUI::HideCross() {
    if (Image* img = crossGui.get()) img->SetEnabled(false);
}

void InGameGUI::SetNewWeaponIcon(engine::Sprite* newTexture) {
    if (Image* img = weaponIconGui.get()) img->SetSprite(newTexture);
}

void InGameGUI::SetWeaponBulletText(int mag, int all) {
    SetText(weaponIconTextGui.get(), fmt::format("{}/{}", mag, all));
}

void InGameGUI::SetWeaponBulletTextInfinite(int mag) { SetText(weaponIconTextGui.get(), fmt::format("{}", mag)); }

void InGameGUI::SetGrenadeGui(int val) {
    Image* icon = grenadeIconGui.get();
    Text* count = grenadeIconTextGui.get();
    // At 0 both widgets are switched off. They come back on the first non-zero value that finds
    // the icon disabled; while the icon is already on, just the number changes.
    if (val == 0) {
        if (icon) icon->SetEnabled(false);
        if (count) count->SetEnabled(false);
    } else if (icon && !icon->enabled()) {
        icon->SetEnabled(true);
        if (count) count->SetEnabled(true);
    }
    SetText(count, fmt::format("{}", val));
}

void InGameGUI::SetHealthPack(bool val) {
    if (Image* img = healthBackGui.get()) img->SetSprite(val ? healthPackTexture : healthSimpleTexture);
}

// Rounding can hide a small remainder: 0.4 is shown as "hp: 0", though the value is still above
// zero.
void InGameGUI::UpdateHealthText(float val) {
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    SetText(healthTextGui.get(), fmt::format("hp: {}", static_cast<long>(std::nearbyint(val))));
}

void InGameGUI::BlinkFindCoverText() {
    // Starts from fully visible, so the first flip in BlinkingText hides the text.
    SetAlpha(healthTextGui.get(), 1);
    blinkTextTimer.Reset();
    updateTextBlink = true;
}

void InGameGUI::BlinkingText() {
    if (blinkTextTimer.Seconds() <= kBlinkPeriod) return;
    blinkTextTimer.Reset();
    Text* text = healthTextGui.get();
    // Alpha switches between exactly 1 and 0. Whatever other value it may have had is brought to 1
    // first.
    SetAlpha(text, Alpha(text) != 1.0f ? 1.0f : 0.0f);
}

void InGameGUI::StopBlinkingText() {
    updateTextBlink = false;
    // The blink may have been stopped in its invisible half, so the text is made visible again.
    SetAlpha(healthTextGui.get(), 1);
}

void InGameGUI::HideGui(bool val) {
    Transform* holder = guiHolderStatic.get();
    // The missing holder was reported when the interface looked for it.
    if (holder) holder->gameObject()->SetActive(!val);
}

// Has to run before UpdateBossHealth, because it sets the bar that method fills. The face, name
// and bar are looked up below the panel, and without a panel the earlier references are left as
// they were.
void InGameGUI::SetBossHealthBar(engine::Sprite* face, const std::string& bName) {
    GameObject* panel = FindWidget(kBossPanelPath);
    if (!panel) return;
    bossPanel = panel->transform();
    panel->SetActive(true);
    if (Image* img = FindWidgetPart<Image>("BossFace", bossPanel.get())) img->SetSprite(face);
    if (Text* name = FindWidgetPart<Text>("BossName", bossPanel.get())) name->SetText(bName);
    bossHealth = FindWidgetPart<Image>("HealthBar", bossPanel.get());
}

void InGameGUI::UpdateBossHealth(float bHealth) {
    Image* bar = bossHealth.get();
    KV_WARN_ONCE_IF(!bar, "UpdateBossHealth: no boss bar was set up");
    // The value goes to the fill amount unscaled, so callers pass a fraction of full health, not
    // points.
    if (bar) bar->SetFillAmount(bHealth);
}

void InGameGUI::HideBossHealthBar() {
    if (Transform* panel = bossPanel.get()) panel->gameObject()->SetActive(false);
}

void InGameGUI::SetUpArenaLog() {
    // Cleared before the lookup, so when the holder is missing the list is empty and ArenaMessage
    // reports it instead of using slots from an earlier setup.
    mesAnimations.clear();
    GameObject* holder = FindWidget(kArenaLogPath);
    if (!holder) return;
    messageHolder = holder->transform();
    // One entry per child in child order; a child without an animation still takes up its index.
    for (int i = 0; i < messageHolder->childCount(); ++i)
        mesAnimations.emplace_back(messageHolder->GetChild(i)->GetComponent<engine::Animation>());
}

// Uses the slots in turn and shows one at a time: with three slots, messages go to 0, 1, 2 and
// then 0 again.
void InGameGUI::ArenaMessage(const std::string& message) {
    const int slots = static_cast<int>(mesAnimations.size());
    KV_FAIL_IF(slots == 0, , "ArenaMessage: no arena log slots for \"{}\"", message);
    // >= rather than ==: an index carried over from an arena with more slots wraps too.
    if (lastMessage >= slots) lastMessage = 0;
    engine::Animation* slot = mesAnimations[lastMessage].get();
    KV_FAIL_IF(!slot, , "ArenaMessage: arena log slot {} has no clip player", lastMessage);
    if (Text* text = slot->GetComponentInChildren<Text>(true)) text->SetText(message);
    for (auto& other : mesAnimations)
        if (engine::Animation* a = other.get()) a->gameObject()->SetActive(false);
    slot->gameObject()->SetActive(true);
    // A reused slot may have stopped partway through its clip; rewinding makes the new message
    // play from the start.
    slot->State(kTextFade).SetNormalizedTime(0);
    slot->Play();
    ++lastMessage;
}

void InGameGUI::SetUpArenaStats() {
    GameObject* stats = FindWidget(kArenaStatsPath);
    if (stats) {
        arenaStats = stats->transform();
        stats->SetActive(true);
        cacheText = FindWidgetPart<Text>("Cache", arenaStats.get());
        enemyLeftText = FindWidgetPart<Text>("Enemies", arenaStats.get());
        waveText = FindWidgetPart<Text>("Wave", arenaStats.get());
        expBar = FindWidgetPart<Image>("ExpBar", arenaStats.get());
    }
    // Looked up outside the block above, since the wave banner doesn't depend on the statistics
    // panel.
    waveMessage = FindWidgetPart<Text>(kWaveMessagePath);
    if (Text* banner = waveMessage.get()) {
        // The clips that move the banner are played by the text's parent, so MakeWaveMessage
        // switches on and animates that object rather than the text.
        Transform* parent = banner->transform()->parent();
        waveMesAni = parent ? parent->GetComponent<engine::Animation>() : nullptr;
    }
}

void InGameGUI::LoadArenaStats() {
    UpdateArenaStats();
    SetText(waveText.get(), fmt::format("wave\n{}", ArenaStatus::arenaCurrentWave));
    SetText(enemyLeftText.get(), "0");
}

void InGameGUI::UpdateArenaStats() {
    SetText(cacheText.get(), fmt::format("${}", Exp::cache));
    // A table that failed to load leaves no experience to the next level: an empty bar, not a NaN.
    if (Image* bar = expBar.get()) bar->SetFillAmount(Exp::expToUpgrade != 0 ? Exp::currentExp / Exp::expToUpgrade : 0);
}

// Type 1 plays the level-up clip and type 0 the next-wave clip. Another type still shows the
// banner and sets its text, but starts no clip.
void InGameGUI::MakeWaveMessage(const std::string& mes, int type) {
    engine::Animation* ani = waveMesAni.get();
    if (ani) ani->gameObject()->SetActive(true);
    SetText(waveMessage.get(), mes);
    if (!ani || (type != 0 && type != 1)) return;
    const engine::Name clip = type == 1 ? kLevelupClip : kNextwaveClip;
    // Rewound first, so two messages of the same type in a row both play in full; the zero fade
    // length switches clips at once.
    ani->State(clip).SetNormalizedTime(0);
    ani->CrossFade(clip, 0);
}

}  // namespace korvane
