/*
 * Turns an accepted tap into one pass over the collected actions, then holds a flag that drops
 * further taps until a delayed call clears it.
 */
#include "places/tap_reaction.h"

#include "platform/scene/scene_object.h"

namespace Kestrova::Quennet {

void TapReaction::Describe(platform::Schema<TapReaction>& s) {
    s.Field("cooldownTime", &TapReaction::cooldownTime, "seconds after an accepted tap during which taps are ignored");
    s.Method("EndCooldown", &TapReaction::EndCooldown);
}

void TapReaction::Awake() { Object().GetComponents<IFeedbackAction>(feedbackActions_); }

void TapReaction::OnTap(platform::PointerEventData& eventData) {
    if (isPlayingFeedback_) return;
    isPlayingFeedback_ = true;
    TriggerTapReaction(&eventData);
    if (platform::TweenService* tweens = platform::Tweens(GetWorld())) {
        // EndCooldown can reopen taps while the old call is still pending; left alive, that call
        // would cut the new cooldown short.
        cooldown_.Kill();
        cooldown_ = tweens->DelayedCall(*this, cooldownTime, &TapReaction::EndCooldown, {.unscaled = true});
    } else {
        // No service means nothing would clear the flag later, so it is cleared now.
        isPlayingFeedback_ = false;
    }
}

void TapReaction::TriggerTapReaction(platform::PointerEventData* eventData) {
    for (const platform::Ref<IFeedbackAction>& action : feedbackActions_) {
        if (IFeedbackAction* a = action.Get()) a->PlayFeedbackAction(eventData);
    }
}

}  // namespace Kestrova::Quennet
