/*
 * Starts sounds at drag begin and ends them at the drop, in two ways that share PlayEffectsClip.
 * One reaction keeps the channel it was given and stops it later; the other keeps no channel, only
 * a pending tween call that plays the clip again.
 */
#include "interaction/sound_touch_reactions.h"

#include "platform/data/registry.h"

namespace Kestrova::Quennet {

void PlaySoundOnTouchEvent::Describe(platform::Schema<PlaySoundOnTouchEvent>& s) {
    s.Base<TouchEvent>();
    s.Field("clip", &PlaySoundOnTouchEvent::clip, "played from drag begin until the drop");
    s.Field("playInLoop", &PlaySoundOnTouchEvent::playInLoop, "loops the clip while held");
}

bool PlaySoundOnTouchEvent::OnTouchStarted(platform::PointerEventData*) {
    channel_ = PlayEffectsClip(clip);
    // With no clip or no sound kit the channel is empty and there is nothing to loop. The flag is
    // written when false too, so the channel does not keep an earlier setting.
    if (platform::AudioSource* channel = channel_.Get()) channel->SetLoop(playInLoop);
    return false;
}

bool PlaySoundOnTouchEvent::OnTouchEnded(platform::PointerEventData*) {
    StopChannel();
    return false;
}

void PlaySoundOnTouchEvent::OnDestroy() { StopChannel(); }

void PlaySoundOnTouchEvent::StopChannel() {
    if (platform::AudioSource* channel = channel_.Get()) {
        // The kit may have handed the channel to another clip since; stop it only if it still plays ours.
        if (channel->Clip().Path() == clip.Path()) channel->Stop();
        channel->SetLoop(false);
    }
    // Forgetting the channel makes a later call, such as OnDestroy after the drop, do nothing.
    channel_.Reset();
}

void PlaySoundWhileTouchEvent::Describe(platform::Schema<PlaySoundWhileTouchEvent>& s) {
    s.Base<TouchEvent>();
    s.Field("clip", &PlaySoundWhileTouchEvent::clip, "played at drag begin and repeated while held");
    s.Field("delayBetweenReps", &PlaySoundWhileTouchEvent::delayBetweenReps, "seconds between repeats");
}

bool PlaySoundWhileTouchEvent::OnTouchStarted(platform::PointerEventData*) {
    touching_ = true;
    // Drops a call still pending from an earlier hold, which would otherwise run as a second chain
    // beside the new one.
    nextStep_.Kill();
    PlayStep();
    return false;
}

bool PlaySoundWhileTouchEvent::OnTouchEnded(platform::PointerEventData*) {
    touching_ = false;
    nextStep_.Kill();
    return false;
}

// Plays, then books itself again while held: with a delay of 0.5 the clip starts at 0, 0.5 and 1
// seconds, and a drop at 1.2 kills the call due at 1.5. Without a tween service it plays once per
// hold.
void PlaySoundWhileTouchEvent::PlayStep() {
    PlayEffectsClip(clip);
    if (!touching_) return;
    if (platform::TweenService* tweens = platform::Tweens(GetWorld())) {
        nextStep_ = tweens->DelayedCall(*this, delayBetweenReps, &PlaySoundWhileTouchEvent::PlayStep);
    }
}

}  // namespace Kestrova::Quennet
