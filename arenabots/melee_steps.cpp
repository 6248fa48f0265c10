/*
 * Shared steps that take a melee bot through a stab, a leap or a flinch by driving its agent,
 * clips, timers and `currentAction`. A stab parks the bot in `ArenaBot::Wait` with its agent off
 * and leaves the way out to a delayed call by name. A leap is begun once by BeginLeap and then
 * advanced each frame by Leaping, the two sharing `damageDone` and `lastMoveTimer`.
 */
#include "arenabots/melee_steps.h"

#include "enemies/ai_sound_manager.h"
#include "engine/base/time.h"

namespace korvane::melee {

namespace {
// The stab ends shortly before its clip does: a 2 s clip gives a call after 1.8 s.
constexpr float kStabEnd = 0.9f;  // of the stab clip
constexpr float kLeapHit = 0.7f;  // of the jump clip
constexpr int kJumpLayer = 10;
}  // namespace

void HitManFrontStab(ArenaBot& bot, engine::Transform* shooter) {
    if (bot.Dead() || shooter == nullptr) return;
    bot.currentAction.Set(&bot, &ArenaBot::Wait);
    bot.StopAgent();
    // With the agent off, navigation cannot pull the bot away from the place the stab puts it in.
    bot.SetAgentEnabled(false);
    // Stop comes before the cross-fade, as it would otherwise halt the stab clip too.
    if (engine::Animation* anim = bot.thisAnimation.TryGet()) anim->Stop();
    bot.CrossFade(bot.frontStabAnimation, 0.2f);
    bot.LerpPosRotInv(shooter);
    bot.Invoke(kEndFStab, kStabEnd * ArenaBot::Length(bot.frontStabAnimation));
}

void AddJumpClip(ArenaBot& bot, engine::AnimationClip* jump) { bot.AddClip(jump, kJumpLayer); }

void BeginLeap(ArenaBot& bot, engine::AnimationClip* jump) {
    bot.StopAgent();
    bot.damageDone = false;
    if (AISoundManager* voice = bot.soundManager.TryGet()) voice->MeleeGuyJumpAttack();
    bot.CrossFade(jump, 0.1f);
    bot.lastMoveTimer.Reset();
}

// With a 1 s clip the blow falls in the first frame past 0.7 s, and a later frame past 1 s resumes
// the agent and returns true. A long frame that skips from 0.6 s to 1.1 s still strikes first and
// ends the leap on the next call.
bool Leaping(ArenaBot& bot, engine::AnimationClip* jump, float speed) {
    // The stopped agent is carried by hand, so the leap keeps to the mesh.
    if (engine::NavMeshAgent* agent = bot.Agent(); agent != nullptr && agent->isActiveAndEnabled())
        agent->Move(bot.transform()->forward() * speed * engine::Time::deltaTime());
    bot.RotateToTarget();
    const float length = ArenaBot::Length(jump);
    const float elapsed = bot.lastMoveTimer.Seconds();
    if (!bot.damageDone && elapsed > kLeapHit * length) {
        bot.HurtTarget();
        bot.damageDone = true;
        return false;
    }
    if (elapsed <= length) return false;
    bot.ResumeAgent();
    return true;
}

void LumberjackStab(ArenaBot& bot, engine::Transform* shooter, engine::AnimationClip* reaction) {
    if (bot.Dead() || shooter == nullptr) return;
    bot.LerpPosRotInv(shooter);
    bot.currentAction.Set(&bot, &ArenaBot::Wait);
    bot.StopAgent();
    bot.SetAgentEnabled(false);
    bot.CrossFade(reaction, 0.2f);
    bot.Invoke(kEndStab, kStabEnd * ArenaBot::Length(reaction));
}

void LumberjackEndStab(ArenaBot& bot) {
    bot.Blend(bot.frontStabAnimation, 0, 0.3f);
    // The agent is switched back on before it is resumed, undoing LumberjackStab's two steps in
    // reverse.
    bot.SetAgentEnabled(true);
    bot.ResumeAgent();
    bot.ReviveAnimations();
    bot.Follow();
}

void LumberjackGetHit(ArenaBot& bot) {
    if (bot.Dead()) return;
    bot.lastMoveTimer.Reset();
    if (AISoundManager* voice = bot.soundManager.TryGet()) voice->HitSound();
}

}  // namespace korvane::melee
