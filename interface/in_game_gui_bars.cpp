/*
 * Runs a one-line log bar as a chain of timed phases: bar in, line in and hold, line out, bar out.
 * LogMessage starts the chain or swaps the text midway, and each phase but the last resets
 * logTimer and puts its successor in logAction when its time is up. Phases measure time from that
 * reset, so a phase change has to restart the timer. A separate message bar is switched on and off
 * at once, without fading.
 */
#include "interface/in_game_gui.h"

namespace korvane {

namespace {
const engine::Name kLogBarPopUp{"LogBarPopUp"};
const engine::Name kLogBarClose{"LogBarClose"};
// Lengths of the fade phases: bar in, line in, line out, bar out.
constexpr float kBarInTime = 0.1f;
constexpr float kLineInTime = 0.2f;
constexpr float kLineOutTime = 0.1f;
constexpr float kBarOutTime = 0.3f;
constexpr float kBarAlpha = 0.5f;
constexpr float kLineOutFrom = 0.5f;
}  // namespace

void InGameGUI::LogMessage(const std::string& message, float time, bool importance) {
    if (!logIsUpdating) {
        importantMessage = importance;
        if (engine::Text* line = logMessageGui.get()) line->SetText(message);
        logTextTime = time;
        ShowLog();
        return;
    }
    // An important line can't be replaced, even by another important one: the new message is
    // dropped, not queued.
    if (importantMessage) return;
    // The new line fades in over the bar as it is now.
    importantMessage = importance;
    if (engine::Text* line = logMessageGui.get()) line->SetText(message);
    // logSpeed holds the length of the current phase in seconds, not a rate.
    logSpeed = kLineInTime;
    logTextTime = time;
    logTimer.Reset();
    logAction.Set(this, &InGameGUI::ShowingMessage);
}

void InGameGUI::ShowLog() {
    logTimer.Reset();
    logSpeed = kBarInTime;
    logIsUpdating = true;
    logAction.Set(this, &InGameGUI::ShowingLog);
}

void InGameGUI::ShowingLog() {
    const float t = logTimer.Seconds();
    if (t < logSpeed) {
        if (engine::Animation* clip = logBarAnimation.get()) clip->Play(kLogBarPopUp);
        SetAlpha(logBarGui.get(), t / logSpeed * kBarAlpha);
    }
    if (t >= logSpeed) {
        logTimer.Reset();
        logSpeed = kLineInTime;
        logAction.Set(this, &InGameGUI::ShowingMessage);
    }
}

void InGameGUI::ShowingMessage() {
    const float t = logTimer.Seconds();
    if (t < logSpeed) {
        if (engine::Animation* clip = logBarAnimation.get()) clip->Play(kLogBarPopUp);
        SetAlpha(logMessageGui.get(), t / logSpeed);
    }
    // The hold is counted from the start of the fade-in: with logTextTime 6 the line starts to
    // leave after 0.2 + 6 = 6.2 seconds.
    if (t > logSpeed + logTextTime) {
        logTimer.Reset();
        logSpeed = kLineOutTime;
        logAction.Set(this, &InGameGUI::HidingMessage);
    }
}

void InGameGUI::HidingMessage() {
    // Falls from 0.5 to 0 over the phase: 0.05 s into 0.1 s gives 0.25.
    const float a = kLineOutFrom - logTimer.Seconds() / logSpeed * kLineOutFrom;
    SetAlpha(logMessageGui.get(), a);
    if (engine::Animation* clip = logBarAnimation.get()) clip->Play(kLogBarClose);
    if (a < 0) {
        logTimer.Reset();
        logSpeed = kBarOutTime;
        // From here a new message is accepted again, and it takes the bar back to ShowingMessage.
        importantMessage = false;
        logAction.Set(this, &InGameGUI::HidingLog);
    }
}

void InGameGUI::HidingLog() {
    const float t = logTimer.Seconds();
    if (t < logSpeed) {
        SetAlpha(logBarGui.get(), kBarAlpha - t / logSpeed * kBarAlpha);
        if (engine::Animation* clip = logBarAnimation.get()) clip->Play(kLogBarClose);
    }
    if (t >= logSpeed) logIsUpdating = false;
}

void InGameGUI::SetMessageText(const std::string& text) {
    if (engine::Transform* bar = messageBar.get()) bar->gameObject()->SetActive(true);
    if (engine::Text* line = messageTextGui.get()) line->SetText(text);
}

void InGameGUI::DisableMessage() {
    if (engine::Transform* bar = messageBar.get()) bar->gameObject()->SetActive(false);
    if (engine::Text* line = messageTextGui.get()) line->SetText("");
}

}  // namespace korvane
