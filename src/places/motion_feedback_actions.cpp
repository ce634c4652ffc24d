/*
 * Plays node motions in answer to a tap, using the world's tween service. Each action resolves its
 * target and the service, gives up if either is missing, kills its own earlier tween and then
 * starts a new one. The kept tween handles are the state that links one tap to the next. Bounce
 * and jump set a displaced pose at once and animate back to a fixed rest, while the rotation
 * actions animate towards their angles.
 */
#include "places/motion_feedback_actions.h"

#include "places/sound_feedback_actions.h"
#include "platform/math/euler.h"
#include "platform/math/random.h"
#include "platform/scene/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace Kestrova::Quennet {

using platform::Vec3;

namespace {
/// The target node, or nullptr after one warning naming the action's object.
platform::Node* TargetOf(const platform::Ref<platform::Node>& target, const platform::Component& action) {
    // The callers still test the result for null, since the warning doesn't stop them. The
    // component is passed in only so that the log entry can point at its object.
    platform::Node* node = target.Get();
    if (node == nullptr) {
        platform::Log::WarningOnce("FeedbackAction.target", "Feedback action doesn't have a Target reference",
                                   &action.Object());
    }
    return node;
}
}  // namespace

void FeedbackActionBounce::Describe(platform::Schema<FeedbackActionBounce>& s) {
    s.Interface<IFeedbackAction>();
    s.Field("target", &FeedbackActionBounce::target, "the node that bounces");
    s.Field("scaleBounce", &FeedbackActionBounce::scaleBounce, "local scale set at the tap");
    s.Field("duration", &FeedbackActionBounce::duration, "seconds of the spring back to unit scale");
}

void FeedbackActionBounce::PlayFeedbackAction(platform::PointerEventData*) {
    platform::Node* node = TargetOf(target, *this);
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    // Checked before the kill, so a tap that can't animate leaves the node and its running tween
    // as they are.
    if (node == nullptr || tweens == nullptr) return;
    // A tween left from a quick earlier tap would go on writing the scale and fight the new one.
    tween_.Kill();
    // The squash is immediate and only the return is animated. With the defaults the scale jumps
    // to (1.2, 0.8, 1.2) and springs to (1, 1, 1) in half a second.
    node->SetLocalScale(scaleBounce);
    // The end is unit scale, not the scale the node had before the tap, so a target authored at
    // another scale needs a parent node to hold it.
    tween_ = tweens->Scale(*node, Vec3(1.0f), {.duration = duration, .ease = platform::Ease::OutElastic});
}

void FeedbackActionJump::Describe(platform::Schema<FeedbackActionJump>& s) {
    s.Interface<IFeedbackAction>();
    s.Field("target", &FeedbackActionJump::target, "the node that jumps (its rest is local zero)");
    s.Field("jumpHeight", &FeedbackActionJump::jumpHeight, "local position set at the tap");
    s.Field("duration", &FeedbackActionJump::duration, "seconds of the bouncing fall back");
}

void FeedbackActionJump::PlayFeedbackAction(platform::PointerEventData*) {
    platform::Node* node = TargetOf(target, *this);
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (node == nullptr || tweens == nullptr) return;
    tween_.Kill();
    // This replaces the local position rather than adding to it. By default the node appears at y
    // 0.2 and falls to 0, so an offset in the scene belongs on a parent.
    node->SetLocalPosition(jumpHeight);
    tween_ = tweens->LocalMove(*node, Vec3(0.0f), {.duration = duration, .ease = platform::Ease::OutBounce});
}

void FeedbackActionSwing::Describe(platform::Schema<FeedbackActionSwing>& s) {
    s.Interface<IFeedbackAction>();
    s.Field("target", &FeedbackActionSwing::target, "the node that swings (its rest is no rotation)");
    s.Field("rotation", &FeedbackActionSwing::rotation, "local rotation of the tilt", platform::FieldHint::EulerDegrees);
    s.Field("duration", &FeedbackActionSwing::duration, "seconds of the swing back");
    s.Field("delay", &FeedbackActionSwing::delay, "seconds of the tilt");
    s.Field("easeAnim", &FeedbackActionSwing::easeAnim, "shape of the swing back over [0, 1] (default ease when empty)");
}

void FeedbackActionSwing::PlayFeedbackAction(platform::PointerEventData*) {
    platform::Node* node = TargetOf(target, *this);
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (node == nullptr || tweens == nullptr) return;
    // Both halves must go: a return still waiting out its delay from the last tap would otherwise
    // cut into the new tilt.
    tilt_.Kill();
    back_.Kill();
    tilt_ = tweens->LocalRotate(*node, rotation, {.duration = delay});
    // Both tweens are created now, and the return is held back by the length of the tilt. With the
    // defaults the tilt runs from 0 to 0.1 seconds and the return from 0.1 to 1.1. An empty curve
    // is passed as null, which leaves the default ease in charge.
    back_ = tweens->LocalRotate(*node, Vec3(0.0f),
                                {.duration = duration, .curve = easeAnim.keys.empty() ? nullptr : &easeAnim, .delay = delay});
}

void FeedbackActionRandomRotation::Describe(platform::Schema<FeedbackActionRandomRotation>& s) {
    s.Interface<IFeedbackAction>();
    s.Field("target", &FeedbackActionRandomRotation::target, "the node that turns");
    s.Field("playFeedbackSound", &FeedbackActionRandomRotation::playFeedbackSound, "play the scene's tap sound");
    s.Field("playFeedbackParticle", &FeedbackActionRandomRotation::playFeedbackParticle, "show tap stars at the finger");
    s.Field("MinRotation", &FeedbackActionRandomRotation::MinRotation, "lowest angle of each axis",
            platform::FieldHint::EulerDegrees);
    s.Field("MaxRotation", &FeedbackActionRandomRotation::MaxRotation, "highest angle of each axis",
            platform::FieldHint::EulerDegrees);
    s.Field("duration", &FeedbackActionRandomRotation::duration, "seconds of the turn");
}

void FeedbackActionRandomRotation::PlayFeedbackAction(platform::PointerEventData* eventData) {
    // Sound and stars come before the target check, so they still answer the tap when there is no
    // node to turn.
    if (playFeedbackSound) PlayTapSound();
    if (playFeedbackParticle) ShowTapParticlesAt(eventData);
    platform::Node* node = TargetOf(target, *this);
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (node == nullptr || tweens == nullptr) return;
    platform::Random& random = GetWorld().GetRandom();
    // Each axis is drawn separately, and the result is the rotation to end at, not an amount added
    // to the current one. An axis whose two limits are equal has a fixed angle: 0 and 0 on x and y
    // with -15 and 15 on z turns the node about z alone.
    const Vec3 angles(random.Range(MinRotation.x, MaxRotation.x), random.Range(MinRotation.y, MaxRotation.y),
                      random.Range(MinRotation.z, MaxRotation.z));
    tween_.Kill();
    // OutBack runs a little past the chosen angle before settling, so the node can briefly leave
    // the range between the two limits.
    tween_ = tweens->LocalRotate(*node, angles, {.duration = duration, .ease = platform::Ease::OutBack});
}

void FeedbackActionRotateLoop::Describe(platform::Schema<FeedbackActionRotateLoop>& s) {
    s.Interface<IFeedbackAction>();
    s.Field("target", &FeedbackActionRotateLoop::target, "the node that turns");
    s.Field("finalRotation", &FeedbackActionRotateLoop::finalRotation, "local rotation it turns to and back from",
            platform::FieldHint::EulerDegrees);
    s.Field("delay", &FeedbackActionRotateLoop::delay, "seconds before it starts");
    s.Field("duration", &FeedbackActionRotateLoop::duration, "seconds of one way");
    s.Field("loops", &FeedbackActionRotateLoop::loops, "ways there and back (2 turns it there and back once)");
    s.Field("easeFunction", &FeedbackActionRotateLoop::easeFunction, "ease of each way");
}

void FeedbackActionRotateLoop::PlayFeedbackAction(platform::PointerEventData*) {
    platform::Node* node = TargetOf(target, *this);
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (node == nullptr || tweens == nullptr) return;
    tween_.Kill();
    // With Yoyo each loop is one way, so the count decides where the node stops. Two loops of 0.5
    // seconds take one second and end where the turn began; three would end at finalRotation.
    tween_ = tweens->LocalRotate(*node, finalRotation,
                                 {.duration = duration,
                                  .ease = easeFunction,
                                  .delay = delay,
                                  .loops = loops,
                                  .loopType = platform::LoopType::Yoyo});
}

}  // namespace Kestrova::Quennet
