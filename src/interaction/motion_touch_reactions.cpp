/*
 * Animates a target node, or the whole interactable, in answer to touch callbacks. The first four
 * reactions share one pattern: at touch start they fetch the target and the tween service, kill
 * the tween they still hold, and start a new one whose handle they keep. The looping ones stop and
 * reset in OnTouchWillEnd, while the rotation setter starts a second turn in OnTouchEnded. The
 * last reaction records a home pose in Start, returns there after a drop and marks the
 * interactable busy until a callback fires, so its Start must run before its first drop.
 */
#include "interaction/motion_touch_reactions.h"

#include "interaction/interactable.h"
#include "platform/data/registry.h"
#include "platform/math/euler.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/log.h"
#include "platform/scene/scene_object.h"

namespace Kestrova::Quennet {

namespace {
// Still returns null after warning, so callers must check the result before using the node.
platform::Node* TargetOrWarn(const platform::Ref<platform::Node>& target, const platform::Component& reaction) {
    platform::Node* node = target.Get();
    if (node == nullptr) {
        platform::Log::WarningOnce("TouchReaction.target", "Touch reaction doesn't have a Target reference",
                                   &reaction.Object());
    }
    return node;
}
}  // namespace

// --- BounceOnTouchEvents ----------------------------------------------------------------------

void BounceOnTouchEvents::Describe(platform::Schema<BounceOnTouchEvents>& s) {
    s.Base<TouchEvent>();
    s.Field("target", &BounceOnTouchEvents::target, "the node that bounces");
    s.Field("scaleBounce", &BounceOnTouchEvents::scaleBounce, "local scale set at drag begin");
    s.Field("duration", &BounceOnTouchEvents::duration, "seconds of the spring back to unit scale");
}

bool BounceOnTouchEvents::OnTouchStarted(platform::PointerEventData*) {
    platform::Node* node = TargetOrWarn(target, *this);
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (node == nullptr || tweens == nullptr) return false;
    // Kill the old spring before setting the scale: if the object is grabbed again 0.2 s into a
    // 0.5 s spring, the old tween would go on writing the scale alongside the new one.
    tween_.Kill();
    node->SetLocalScale(scaleBounce);
    // The spring ends at scale 1 on each axis, not at the scale the target had before the touch; a
    // target authored at scale 2 would end at 1. Nothing here stops it at release, so a short tap
    // still plays it out.
    tween_ = tweens->Scale(*node, platform::Vec3(1.0f), {.duration = duration, .ease = platform::Ease::OutElastic});
    return false;
}

// --- MoveOnTouchEvents ------------------------------------------------------------------------

void MoveOnTouchEvents::Describe(platform::Schema<MoveOnTouchEvents>& s) {
    s.Base<TouchEvent>();
    s.Field("target", &MoveOnTouchEvents::target, "the node that moves");
    s.Field("startPosition", &MoveOnTouchEvents::startPosition, "local position at drag begin");
    s.Field("endPosition", &MoveOnTouchEvents::endPosition, "local position it moves to and back from");
    s.Field("duration", &MoveOnTouchEvents::duration, "seconds of one way");
    s.Field("easeFunction", &MoveOnTouchEvents::easeFunction, "ease of each way");
    s.Field("loopType", &MoveOnTouchEvents::loopType, "how each loop starts");
    s.Field("stepAudioClip", &MoveOnTouchEvents::stepAudioClip, "played at the end of every loop when set");
}

bool MoveOnTouchEvents::OnTouchStarted(platform::PointerEventData*) {
    platform::Node* node = TargetOrWarn(target, *this);
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (node == nullptr || tweens == nullptr) return false;
    tween_.Kill();
    node->SetLocalPosition(startPosition);
    // The negative loop count sets no end, so the motion runs until OnTouchWillEnd kills it. With
    // the default 0.4 s and Yoyo, there and back takes 0.8 s, and OnStep runs at the end of each
    // 0.4 s way.
    tween_ = tweens->LocalMove(*node, endPosition,
                               {.duration = duration, .ease = easeFunction, .loops = -1, .loopType = loopType})
                 .OnLoop(*this, &MoveOnTouchEvents::OnStep);
    return false;
}

bool MoveOnTouchEvents::OnTouchWillEnd(platform::PointerEventData*) {
    tween_.Kill();
    // The rest pose is the local origin, not startPosition: even with a start of (0, 0.1, 0) the
    // target ends at (0, 0, 0). Give the target a parent that carries its real offset. The kill
    // comes first so that the tween can't overwrite this position.
    if (platform::Node* node = target.Get()) node->SetLocalPosition(platform::Vec3(0.0f));
    return false;
}

// Called by the loop tween, so the clip follows the motion's duration and falls silent once the
// tween is killed.
void MoveOnTouchEvents::OnStep() { PlayEffectsClip(stepAudioClip); }

// --- RotateOnTouchEvents ----------------------------------------------------------------------

void RotateOnTouchEvents::Describe(platform::Schema<RotateOnTouchEvents>& s) {
    s.Base<TouchEvent>();
    s.Field("target", &RotateOnTouchEvents::target, "the node that swings");
    s.Field("startRotation", &RotateOnTouchEvents::startRotation, "local rotation at drag begin",
            platform::FieldHint::EulerDegrees);
    s.Field("endRotation", &RotateOnTouchEvents::endRotation, "local rotation it swings to and back from",
            platform::FieldHint::EulerDegrees);
    s.Field("duration", &RotateOnTouchEvents::duration, "seconds of one way");
    s.Field("easeFunction", &RotateOnTouchEvents::easeFunction, "ease of each way");
    s.Field("loopType", &RotateOnTouchEvents::loopType, "how each loop starts");
    s.Field("stepAudioClip", &RotateOnTouchEvents::stepAudioClip, "played at the end of every loop when set");
}

bool RotateOnTouchEvents::OnTouchStarted(platform::PointerEventData*) {
    platform::Node* node = TargetOrWarn(target, *this);
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (node == nullptr || tweens == nullptr) return false;
    tween_.Kill();
    // Snaps to the start angles first, because the tween takes only the end rotation and swings
    // from wherever the node is.
    node->SetLocalEulerAngles(startRotation);
    tween_ = tweens->LocalRotate(*node, endRotation,
                                 {.duration = duration, .ease = easeFunction, .loops = -1, .loopType = loopType},
                                 platform::RotateMode::Shortest)
                 .OnLoop(*this, &RotateOnTouchEvents::OnStep);
    return false;
}

bool RotateOnTouchEvents::OnTouchWillEnd(platform::PointerEventData*) {
    tween_.Kill();
    // Rest is the identity rotation, whatever startRotation says, so a target with a tilt of its
    // own needs that tilt on a parent node.
    if (platform::Node* node = target.Get()) node->SetLocalRotation(platform::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    return false;
}

void RotateOnTouchEvents::OnStep() { PlayEffectsClip(stepAudioClip); }

// --- SetRotationOnTouchEvents -----------------------------------------------------------------

void SetRotationOnTouchEvents::Describe(platform::Schema<SetRotationOnTouchEvents>& s) {
    s.Base<TouchEvent>();
    s.Field("target", &SetRotationOnTouchEvents::target, "the node that turns");
    s.Field("duration", &SetRotationOnTouchEvents::duration, "seconds of each turn");
    s.Field("startedEase", &SetRotationOnTouchEvents::startedEase, "ease of the turn at drag begin");
    s.Field("startedRotation", &SetRotationOnTouchEvents::startedRotation, "local rotation while held",
            platform::FieldHint::EulerDegrees);
    s.Field("endedEase", &SetRotationOnTouchEvents::endedEase, "ease of the turn after the drop");
    s.Field("endedRotation", &SetRotationOnTouchEvents::endedRotation, "local rotation after the drop",
            platform::FieldHint::EulerDegrees);
}

bool SetRotationOnTouchEvents::OnTouchStarted(platform::PointerEventData*) {
    platform::Node* node = TargetOrWarn(target, *this);
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (node == nullptr || tweens == nullptr) return false;
    tween_.Kill();
    // No start pose is set, unlike in the looping reactions: the turn begins at the node's present
    // rotation, so a grab in the middle of the turn back carries on without a jump.
    tween_ = tweens->LocalRotate(*node, platform::Euler(startedRotation), {.duration = duration, .ease = startedEase});
    return false;
}

bool SetRotationOnTouchEvents::OnTouchEnded(platform::PointerEventData*) {
    // Reads the target directly rather than through TargetOrWarn, since the touch start has
    // already reported a missing one.
    platform::Node* node = target.Get();
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (node == nullptr || tweens == nullptr) return false;
    // Both turns share one handle; a release before the first turn is done must end it, or two
    // tweens would pull the node towards different rotations.
    tween_.Kill();
    tween_ = tweens->LocalRotate(*node, platform::Euler(endedRotation), {.duration = duration, .ease = endedEase});
    return false;
}

// --- BackToPositionAndRotationOnDropTouchEvent ------------------------------------------------

void BackToPositionAndRotationOnDropTouchEvent::Describe(
    platform::Schema<BackToPositionAndRotationOnDropTouchEvent>& s) {
    s.Base<TouchEvent>();
}

void BackToPositionAndRotationOnDropTouchEvent::Start() {
    interactable_ = Object().GetComponent<Interactable>();
    Interactable* interactable = interactable_.Get();
    if (interactable == nullptr) {
        platform::Log::Warning("Back To Position doesn't have an Interactable reference", &Object());
        return;
    }
    // Taken once, so later drops return here and not to the place of the previous drop. Moving the
    // object by other means after Start doesn't move its home.
    startPosition_ = interactable->GetNode().Position();
    if (platform::SceneObject* view = interactable->view().Get()) startViewRotation_ = view->GetNode().EulerAngles();
}

bool BackToPositionAndRotationOnDropTouchEvent::OnTouchStarted(platform::PointerEventData*) {
    // Before the first drop there is no saved flag. Without this check the default false in
    // wasKinematic_ would make a body that was authored kinematic dynamic at its first drag.
    if (!holding_) return false;
    holding_ = false;
    if (Interactable* interactable = interactable_.Get()) {
        if (platform::Rigidbody* body = interactable->interactableRigidbody().Get()) body->SetKinematic(wasKinematic_);
    }
    return false;
}

bool BackToPositionAndRotationOnDropTouchEvent::OnTouchEnded(platform::PointerEventData*) {
    Interactable* interactable = interactable_.Get();
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    // Leave before SetBusy: without the tween service no callback would come to clear the busy
    // state again.
    if (interactable == nullptr || tweens == nullptr) return false;
    interactable->SetBusy(true);
    // Kinematic from here to the next drag: a contact during the return or after it must not give
    // the body a velocity that nothing (not even gravity) would ever take away again.
    if (platform::Rigidbody* body = interactable->interactableRigidbody().Get()) {
        // Save the flag only on the first drop since the last drag begin. A second drop in between
        // would read the true set below, and the next drag would then leave a dynamic body
        // kinematic.
        if (!holding_) wasKinematic_ = body->IsKinematic();
        holding_ = true;
        body->SetUseGravity(false);
        body->SetVelocity(platform::Vec3(0.0f));
        body->SetAngularVelocity(platform::Vec3(0.0f));
        body->SetKinematic(true);
    }
    // The hop and the view's turn both last kReturnSeconds, so the end of the turn stands for the
    // end of both. Giving the hop a longer time of its own would clear the busy state while the
    // object is still in the air.
    tweens->Jump(interactable->GetNode(), startPosition_, {.height = 1.0f, .jumps = 1},
                 {.duration = kReturnSeconds, .ease = platform::Ease::OutQuad});
    if (platform::SceneObject* view = interactable->view().Get()) {
        tweens->Rotate(view->GetNode(), startViewRotation_, {.duration = kReturnSeconds}, platform::RotateMode::Shortest)
            .OnComplete(*this, &BackToPositionAndRotationOnDropTouchEvent::OnReturned);
    } else {
        // With no view there is no turn to wait for, so a plain delay of the same length ends the
        // busy state.
        tweens->DelayedCall(*this, kReturnSeconds, &BackToPositionAndRotationOnDropTouchEvent::OnReturned);
    }
    return false;
}

void BackToPositionAndRotationOnDropTouchEvent::OnReturned() {
    // Only the busy state ends here; the body stays held until OnTouchStarted.
    if (Interactable* interactable = interactable_.Get()) interactable->SetBusy(false);
}

}  // namespace Kestrova::Quennet
