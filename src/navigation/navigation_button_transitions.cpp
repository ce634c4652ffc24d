/*
 * Implements what a navigation button can do before and during its move: shut the washroom, slide
 * the camera rig, move or turn props, play clips, work the curtain and show locations. The base
 * class arms the hand-over to the next transition and then calls PlayTransition, so the actions
 * here start their effect and return without waiting for it. An effect can therefore outlast its
 * transition and overlap the next one. Only the horizontal slide changes the hand-over, when there
 * is almost nothing to slide. Actions that concern the scene as a whole go through the shared
 * SceneNavigationController.
 */
#include "navigation/navigation_button_transitions.h"

#include <algorithm>
#include <cmath>

#include "interaction/touch_event.h"
#include "navigation/location_entry_point.h"
#include "navigation/navigation_context.h"
#include "places/tap_reaction.h"
#include "places/toggle_feedback_actions.h"
#include "platform/scene/scene_object.h"

namespace Kestrova::Quennet::Navigation {

// --- pre-transitions --------------------------------------------------------------------------

void NavigationButtonPreTransitionCloseWC::Describe(platform::Schema<NavigationButtonPreTransitionCloseWC>& s) {
    s.Base<NavigationButtonPreTransition>();
    s.Field("wcDoorTapReaction", &NavigationButtonPreTransitionCloseWC::wcDoorTapReaction, "the washroom door's tap reaction");
    s.Field("wcDoorMoveTransform", &NavigationButtonPreTransitionCloseWC::wcDoorMoveTransform,
            "the door's open/closed toggle");
    s.Field("wcGroup", &NavigationButtonPreTransitionCloseWC::wcGroup, "the washroom's contents, hidden while away");
    s.Field("locationNavigationController", &NavigationButtonPreTransitionCloseWC::locationNavigationController,
            "the washroom's location");
}

void NavigationButtonPreTransitionCloseWC::Start() {
    if (const platform::Ref<SceneNavigationController> navigation = SceneNavigationController::instance()) {
        // The event is raised for moves in general, not just those of this button, so the handler
        // has to check where the move ended.
        navigation->navigationMovementEnded.Subscribe(*this, &NavigationButtonPreTransitionCloseWC::OnNavigationMovementEnded);
    }
}

void NavigationButtonPreTransitionCloseWC::BeforeTransitionStarts() {
    const FeedbackActionTogglePosition* door = wcDoorMoveTransform.Get();
    TapReaction* reaction = wcDoorTapReaction.Get();
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    // The toggle's enabled state stands for an open door. The tap reaction is triggered only then,
    // because it toggles: on a door already shut it would open it.
    if (door != nullptr && door->isEnabled() && reaction != nullptr && tweens != nullptr) {
        reaction->TriggerTapReaction(nullptr);
        // The group stays active while the door closes; hiding it at once would empty the washroom
        // in view of the player. The wait does not hold up the move, which starts as soon as the
        // pre-transitions return.
        tweens->DelayedCall(*this, kHideDelay, &NavigationButtonPreTransitionCloseWC::HideGroup, {.unscaled = true});
        return;
    }
    // With the door already shut, or a reference missing, there is no closing to wait for, so the
    // group is hidden before the move starts.
    HideGroup();
}

void NavigationButtonPreTransitionCloseWC::HideGroup() {
    if (platform::SceneObject* group = wcGroup.Get()) group->SetActive(false);
}

void NavigationButtonPreTransitionCloseWC::OnNavigationMovementEnded() {
    const platform::Ref<SceneNavigationController> navigation = SceneNavigationController::instance();
    // Ends without a change when the move led elsewhere, which keeps the group hidden while the
    // player is away. An unset location is rejected first, so it can never match a controller that
    // has no current location.
    if (!navigation || !locationNavigationController ||
        navigation->actualLocation() != locationNavigationController) {
        return;
    }
    if (platform::SceneObject* group = wcGroup.Get()) group->SetActive(true);
}

void NavigationButtonPreTransitionSetElevatorFloor::Describe(
    platform::Schema<NavigationButtonPreTransitionSetElevatorFloor>& s) {
    s.Base<NavigationButtonPreTransition>();
}

// --- camera -----------------------------------------------------------------------------------

void NavigationButtonTransitionHorizontalMovement::Describe(
    platform::Schema<NavigationButtonTransitionHorizontalMovement>& s) {
    // The base describes delayForNextTransition, the one setting shared by all transitions; the
    // fields below are added to it.
    s.Base<NavigationButtonTransition>();
    s.Field("overrideHorizontalCameraPosition", &NavigationButtonTransitionHorizontalMovement::overrideHorizontalCameraPosition,
            "slide to overridenHorizontalCameraPosition instead of the destination's camera position");
    s.Field("overridenHorizontalCameraPosition",
            &NavigationButtonTransitionHorizontalMovement::overridenHorizontalCameraPosition,
            "the rig's local x to slide to, within the destination's scroll limits");
}

float NavigationButtonTransitionHorizontalMovement::SlideSeconds(float distance) {
    // Time grows with the square root, so longer slides run faster on average: 1 unit takes 0.25 s
    // and 4 units take 0.5 s. At 9 units the root gives 0.75 s, which is cut to 0.5 s. The
    // distance must not be negative, which the caller ensures with std::abs.
    return std::min(0.5f, 0.25f * std::sqrt(distance));
}

void NavigationButtonTransitionHorizontalMovement::PlayTransition() {
    // Follows button, entry point and location one link at a time, so a gap anywhere ends as a
    // null destination and is reported by the single check below.
    const NavigationButton* button = navigationButton().Get();
    const LocationEntryPoint* entry = button != nullptr ? button->buttonDestination.Get() : nullptr;
    const LocationNavigationController* destination = entry != nullptr ? entry->location.Get() : nullptr;
    const platform::Ref<SceneNavigationController> navigation = SceneNavigationController::instance();
    platform::Node* rig = navigation ? navigation->cameraTransform.Get() : nullptr;
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (destination == nullptr || rig == nullptr || tweens == nullptr) {
        WarnMissing("a button with a destination and the scene's camera rig");
        return;
    }
    // Only the override is clamped; the destination's own camera position is used as set. With
    // limits of -3 and 3, an override of 5 becomes 3. The limits follow the screen shape, so the
    // same override can stop at different places on different screens. std::clamp needs the lower
    // limit to be no greater than the upper one.
    const float targetX = overrideHorizontalCameraPosition
                              ? std::clamp(overridenHorizontalCameraPosition, destination->locationMinScroll(),
                                           destination->locationMaxScroll())
                              : destination->locationCameraPosition.x;
    const float distance = std::abs(rig->LocalPosition().x - targetX);
    // With the rig at 1.0 and a target of 1.5 the distance is 0.5, below 0.8, so the rig stays at
    // 1.0 instead of being snapped to the target.
    if (distance < kMinDistance) {
        // Replaces the full-length timer armed by StartTransition with a zero-second one, so the
        // player does not wait for a slide that is not played. Going through the tween service
        // also keeps the next transition from being started inside this call.
        CancelNextTransition();
        tweens->DelayedCall(*this, 0.0f, &NavigationButtonTransitionHorizontalMovement::CompleteTransition,
                            {.unscaled = true});
        return;
    }
    // The slide's length and delayForNextTransition are independent: a 0.5 s slide with a delay of
    // 0.2 s is still running when the next transition starts.
    tweens->LocalMoveX(*rig, targetX, {.duration = SlideSeconds(distance), .ease = platform::Ease::InOutSine});
}

// --- props ------------------------------------------------------------------------------------

void NavigationButtonTransitionMoveTarget::Describe(platform::Schema<NavigationButtonTransitionMoveTarget>& s) {
    s.Base<NavigationButtonTransition>();
    s.Field("target", &NavigationButtonTransitionMoveTarget::target, "the prop moved");
    s.Field("targetPositionOnStartTransition", &NavigationButtonTransitionMoveTarget::targetPositionOnStartTransition,
            "local position set when the transition starts");
    s.Field("targetPositionOnTransition", &NavigationButtonTransitionMoveTarget::targetPositionOnTransition,
            "local position it moves to");
    s.Field("delay", &NavigationButtonTransitionMoveTarget::delay, "seconds before the move");
    s.Field("duration", &NavigationButtonTransitionMoveTarget::duration, "seconds of the move");
    s.Field("easingMethod", &NavigationButtonTransitionMoveTarget::easingMethod, "ease of the move");
}

// The resting pose has to be taken before the first play, since playing overwrites it with the
// start value. It is what OnDisable puts back.
void NavigationButtonTransitionMoveTarget::Start() { motion_.Remember(target.Get()); }

void NavigationButtonTransitionMoveTarget::OnDisable() { motion_.RestorePosition(target.Get()); }

void NavigationButtonTransitionMoveTarget::PlayTransition() {
    platform::Node* node = target.Get();
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (node == nullptr || tweens == nullptr) {
        WarnMissing("target");
        return;
    }
    // The start position applies when the transition starts and the delay holds the prop there.
    // With a delay of 0.5 and a duration of 1 it arrives after 1.5 seconds, whatever
    // delayForNextTransition says.
    motion_.Move(*tweens, *node, targetPositionOnStartTransition, targetPositionOnTransition,
                 {.duration = duration, .ease = easingMethod, .delay = delay});
}

void NavigationButtonTransitionRotateTarget::Describe(platform::Schema<NavigationButtonTransitionRotateTarget>& s) {
    s.Base<NavigationButtonTransition>();
    s.Field("target", &NavigationButtonTransitionRotateTarget::target, "the prop turned");
    // Both rotations are entered as Euler angles in degrees, which is why they are plain Vec3
    // fields.
    s.Field("targetRotationOnStartTransition", &NavigationButtonTransitionRotateTarget::targetRotationOnStartTransition,
            "local rotation set when the transition starts", platform::FieldHint::EulerDegrees);
    s.Field("targetRotationOnTransition", &NavigationButtonTransitionRotateTarget::targetRotationOnTransition,
            "local rotation it turns to", platform::FieldHint::EulerDegrees);
    s.Field("delay", &NavigationButtonTransitionRotateTarget::delay, "seconds before the turn");
    s.Field("duration", &NavigationButtonTransitionRotateTarget::duration, "seconds of the turn");
    s.Field("easingMethod", &NavigationButtonTransitionRotateTarget::easingMethod, "ease of the turn");
}

void NavigationButtonTransitionRotateTarget::Start() { motion_.Remember(target.Get()); }

// Restores the rotation alone, as this transition never changes the prop's position.
void NavigationButtonTransitionRotateTarget::OnDisable() { motion_.RestoreRotation(target.Get()); }

void NavigationButtonTransitionRotateTarget::PlayTransition() {
    platform::Node* node = target.Get();
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (node == nullptr || tweens == nullptr) {
        WarnMissing("target");
        return;
    }
    motion_.Rotate(*tweens, *node, targetRotationOnStartTransition, targetRotationOnTransition,
                   {.duration = duration, .ease = easingMethod, .delay = delay});
}

// --- sounds -----------------------------------------------------------------------------------

void NavigationButtonTransitionPlayAudioClip::Describe(platform::Schema<NavigationButtonTransitionPlayAudioClip>& s) {
    s.Base<NavigationButtonTransition>();
    s.Field("clip", &NavigationButtonTransitionPlayAudioClip::clip, "the clip played");
}

void NavigationButtonTransitionPlayAudioClip::PlayTransition() { PlayEffectsClip(clip); }

void NavigationButtonPlayClip::Describe(platform::Schema<NavigationButtonPlayClip>& s) {
    s.Base<NavigationButtonTransition>();
    s.Field("audioClip", &NavigationButtonPlayClip::audioClip, "the clip played");
    s.Field("delayToPlayClip", &NavigationButtonPlayClip::delayToPlayClip, "seconds (unscaled) before it plays");
}

void NavigationButtonPlayClip::PlayTransition() {
    if (platform::TweenService* tweens = platform::Tweens(GetWorld())) {
        // This timer runs beside the hand-over and does not delay it. With delayToPlayClip at 2
        // and delayForNextTransition at 0.5, the clip starts 1.5 seconds after the next transition
        // does.
        tweens->DelayedCall(*this, delayToPlayClip, &NavigationButtonPlayClip::PlayNow, {.unscaled = true});
    }
}

void NavigationButtonPlayClip::PlayNow() { PlayEffectsClip(audioClip); }

// --- curtain and locations --------------------------------------------------------------------

void NavigationButtonTransitionSetCurtainVisible::Describe(
    platform::Schema<NavigationButtonTransitionSetCurtainVisible>& s) {
    s.Base<NavigationButtonTransition>();
    s.Field("isFadeIn", &NavigationButtonTransitionSetCurtainVisible::isFadeIn, "close the curtain");
    s.Field("isFadeOut", &NavigationButtonTransitionSetCurtainVisible::isFadeOut, "open the curtain (when not closing it)");
}

void NavigationButtonTransitionSetCurtainVisible::PlayTransition() {
    const platform::Ref<SceneNavigationController> navigation = SceneNavigationController::instance();
    if (!navigation) return;
    // Closing wins when both flags are set. With neither set the curtain is left alone and the
    // transition is just a pause of delayForNextTransition seconds.
    if (isFadeIn) {
        navigation->FadeInCurtain();
    } else if (isFadeOut) {
        navigation->FadeOutCurtain();
    }
}

void NavigationButtonTransitionSetLocationVisible::Describe(
    platform::Schema<NavigationButtonTransitionSetLocationVisible>& s) {
    s.Base<NavigationButtonTransition>();
    s.Field("locations", &NavigationButtonTransitionSetLocationVisible::locations, "the locations shown, in order");
}

void NavigationButtonTransitionSetLocationVisible::PlayTransition() {
    for (const platform::Ref<LocationNavigationController>& ref : locations) {
        // Empty entries are skipped, and a location that is already visible is left as it is, so
        // the list may overlap with what is on show.
        if (LocationNavigationController* location = ref.Get()) location->SetLocationVisible();
    }
}

void NavigationButtonTransitionSetNextLocationVisible::Describe(
    platform::Schema<NavigationButtonTransitionSetNextLocationVisible>& s) {
    s.Base<NavigationButtonTransition>();
}

void NavigationButtonTransitionSetNextLocationVisible::PlayTransition() {
    if (const platform::Ref<SceneNavigationController> navigation = SceneNavigationController::instance()) {
        // Needs no setting of its own: the button gives the destination to NavigationMovementStart
        // before its first transition runs, so the controller already knows it here.
        navigation->SetNextLocationVisible();
    }
}

}  // namespace Kestrova::Quennet::Navigation
