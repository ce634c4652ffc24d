/*
 * Implements the steps that a move plays on the scene, each configured through its schema fields
 * and set off by PlayStepTransition. The fading, moving and turning steps hand a tween to the
 * tween service and return at once, so the change goes on after the call. Moving and turning also
 * follow the component's life: Start remembers the prop's pose, and OnDisable stops the motion and
 * restores it. The location, back button and shadow steps make their change immediately and do not
 * undo it themselves. The last three steps only log a warning.
 */
#include "navigation/scene_navigation_steps.h"

#include "interaction/touch_event.h"
#include "navigation/location_navigation_button.h"
#include "navigation/navigation_context.h"
#include "platform/canvas/graphic.h"
#include "platform/render/light.h"
#include "platform/scene/log.h"
#include "platform/scene/node.h"

namespace Kestrova::Quennet::Navigation {

// --- curtain ----------------------------------------------------------------------------------

void NavigationStepFadeCurtain::Describe(platform::Schema<NavigationStepFadeCurtain>& s) {
    s.Base<LocationNavigationStep>();
    s.Field("target", &NavigationStepFadeCurtain::target, "the image faded (usually the location curtain)");
    s.Field("alphaValue", &NavigationStepFadeCurtain::alphaValue, "alpha at the end (1 hides the scene)");
    s.Field("delay", &NavigationStepFadeCurtain::delay, "seconds before the fade");
    s.Field("duration", &NavigationStepFadeCurtain::duration, "seconds of the fade");
    s.Field("easingMethod", &NavigationStepFadeCurtain::easingMethod, "ease of the fade");
}

void NavigationStepFadeCurtain::PlayStepTransition() {
    platform::TweenService* tweens = Tweens();
    // Checked before the tween service, so a missing target is reported even where there is no
    // service.
    if (!target) {
        WarnMissing("target");
        return;
    }
    if (tweens == nullptr) return;
    // Only the end alpha is given; unlike the move and turn steps, no start value is set first.
    // With delay 0.2 and duration 0.3, the image reaches alphaValue 0.5 seconds after the step
    // plays.
    tweens->Fade(platform::Ref<platform::IAlphaTweenTarget>(target), alphaValue,
                 {.duration = duration, .ease = easingMethod, .delay = delay});
}

// --- props for the visit ----------------------------------------------------------------------

void NavigationStepMoveTarget::Describe(platform::Schema<NavigationStepMoveTarget>& s) {
    s.Base<LocationNavigationStep>();
    s.Field("target", &NavigationStepMoveTarget::target, "the prop moved");
    s.Field("targetPositionOnStartTransition", &NavigationStepMoveTarget::targetPositionOnStartTransition,
            "local position set when the step starts");
    s.Field("targetPositionOnTransition", &NavigationStepMoveTarget::targetPositionOnTransition,
            "local position it moves to");
    s.Field("delay", &NavigationStepMoveTarget::delay, "seconds before the move");
    s.Field("duration", &NavigationStepMoveTarget::duration, "seconds of the move");
    s.Field("easingMethod", &NavigationStepMoveTarget::easingMethod, "ease of the move");
}

// Has to run before the first PlayStepTransition, which overwrites the prop's position;
// remembering later would record a moved prop as its resting place.
void NavigationStepMoveTarget::Start() { motion_.Remember(target.Get()); }

// Restores the position alone, although motion_ holds the rotation too. A turn step on the same
// prop can therefore restore its own part without either undoing the other. If Start never ran,
// the prop is left where it is.
void NavigationStepMoveTarget::OnDisable() { motion_.RestorePosition(target.Get()); }

void NavigationStepMoveTarget::PlayStepTransition() {
    platform::Node* node = target.Get();
    platform::TweenService* tweens = Tweens();
    if (node == nullptr) {
        WarnMissing("target");
        return;
    }
    if (tweens == nullptr) return;
    // The start position is applied at once and the delay holds back only the tween. With delay
    // 0.5 and duration 1, the prop jumps to the start value, waits there half a second and arrives
    // 1.5 seconds after the step plays.
    motion_.Move(*tweens, *node, targetPositionOnStartTransition, targetPositionOnTransition,
                 {.duration = duration, .ease = easingMethod, .delay = delay});
}

void NavigationStepRotateTarget::Describe(platform::Schema<NavigationStepRotateTarget>& s) {
    s.Base<LocationNavigationStep>();
    s.Field("target", &NavigationStepRotateTarget::target, "the prop turned");
    // Both rotations are Euler angles in degrees, local to the prop's parent.
    s.Field("targetRotationOnStartTransition", &NavigationStepRotateTarget::targetRotationOnStartTransition,
            "local rotation set when the step starts", platform::FieldHint::EulerDegrees);
    s.Field("targetRotationOnTransition", &NavigationStepRotateTarget::targetRotationOnTransition,
            "local rotation it turns to", platform::FieldHint::EulerDegrees);
    s.Field("delay", &NavigationStepRotateTarget::delay, "seconds before the turn");
    s.Field("duration", &NavigationStepRotateTarget::duration, "seconds of the turn");
    s.Field("easingMethod", &NavigationStepRotateTarget::easingMethod, "ease of the turn");
}

// Takes the resting rotation before any transition can replace it with
// targetRotationOnStartTransition.
void NavigationStepRotateTarget::Start() { motion_.Remember(target.Get()); }

// Kills a turn still under way before restoring, so a step disabled halfway leaves the prop at its
// remembered rotation and not at an angle in between.
void NavigationStepRotateTarget::OnDisable() { motion_.RestoreRotation(target.Get()); }

void NavigationStepRotateTarget::PlayStepTransition() {
    platform::Node* node = target.Get();
    platform::TweenService* tweens = Tweens();
    if (node == nullptr) {
        WarnMissing("target");
        return;
    }
    if (tweens == nullptr) return;
    // As with the move step, the prop snaps to the start rotation right away, and delay postpones
    // only the turn from there.
    motion_.Rotate(*tweens, *node, targetRotationOnStartTransition, targetRotationOnTransition,
                   {.duration = duration, .ease = easingMethod, .delay = delay});
}

// --- locations, back button, light, sound -----------------------------------------------------

void NavigationStepSetLocationVisible::Describe(platform::Schema<NavigationStepSetLocationVisible>& s) {
    s.Base<LocationNavigationStep>();
    s.Field("locations", &NavigationStepSetLocationVisible::locations, "the locations shown or hidden, in order");
    s.Field("setVisible", &NavigationStepSetLocationVisible::setVisible, "show them (else hide them)");
}

// Empty entries are passed over without a warning, and the rest are still handled. Order matters
// when a location appears in the list next to others that react to it being shown or hidden.
void NavigationStepSetLocationVisible::PlayStepTransition() {
    for (const platform::Ref<LocationNavigationController>& ref : locations) {
        LocationNavigationController* location = ref.Get();
        if (location == nullptr) continue;
        if (setVisible) {
            location->SetLocationVisible();
        } else {
            location->SetLocationInvisible();
        }
    }
}

void NavigationStepSetBackButton::Describe(platform::Schema<NavigationStepSetBackButton>& s) {
    s.Base<LocationNavigationStep>();
    s.Field("location", &NavigationStepSetBackButton::location, "the location whose back button changes");
    s.Field("newBackButton", &NavigationStepSetBackButton::newBackButton, "its new back button (none hides it)");
}

// Replaces only the reference held by the location; nothing here redraws a button already on
// screen. An empty newBackButton is a valid setting, so only a missing location is warned about.
void NavigationStepSetBackButton::PlayStepTransition() {
    if (LocationNavigationController* changed = location.Get()) {
        changed->backLocationNavigationButton = newBackButton;
    } else {
        WarnMissing("location");
    }
}

void NavigationStepSetLightShadows::Describe(platform::Schema<NavigationStepSetLightShadows>& s) {
    s.Base<LocationNavigationStep>();
    s.Field("light", &NavigationStepSetLightShadows::light, "the light");
    s.Field("allowShadows", &NavigationStepSetLightShadows::allowShadows, "hard shadows (else none)");
}

// The light keeps this setting after the visit, as the step has no OnDisable to restore it.
// Getting the earlier shadows back takes another change, such as a second step with the opposite
// allowShadows.
void NavigationStepSetLightShadows::PlayStepTransition() {
    if (platform::Light* changed = light.Get()) {
        changed->shadows = allowShadows ? platform::LightShadows::Hard : platform::LightShadows::None;
    } else {
        WarnMissing("light");
    }
}

void NavigationStepPlayClip::Describe(platform::Schema<NavigationStepPlayClip>& s) {
    s.Base<LocationNavigationStep>();
    s.Field("stepAudioClip", &NavigationStepPlayClip::stepAudioClip, "the clip played");
}

// The clip is requested as soon as the step plays; there is no delay field here as there is on the
// tweening steps.
void NavigationStepPlayClip::PlayStepTransition() { PlayEffectsClip(stepAudioClip); }

// --- machines of later places -----------------------------------------------------------------

namespace {
// The key is what limits the warning to once, so steps of one type share a single warning however
// many the scene holds. The step is passed along to tie the message to its scene object.
void WarnNotBuilt(const platform::Component& step, const char* key, const char* text) {
    platform::Log::WarningOnce(key, text, &step.Object());
}
}  // namespace

void NavigationStepElevator::Describe(platform::Schema<NavigationStepElevator>& s) {
    s.Base<LocationNavigationStep>();
    s.Field("elevator", &NavigationStepElevator::elevator, "the metro lift whose doors close");
}

void NavigationStepElevator::PlayStepTransition() {
    WarnNotBuilt(*this, "NavigationStepElevator",
                 "NavigationStepElevator: the metro lift is not in this build; its doors stay as they are");
}

void NavigationStepOpenBankSewer::Describe(platform::Schema<NavigationStepOpenBankSewer>& s) {
    s.Base<LocationNavigationStep>();
    s.Field("bankCarpet", &NavigationStepOpenBankSewer::bankCarpet, "the bank's carpet over the sewer lid");
}

void NavigationStepOpenBankSewer::PlayStepTransition() {
    WarnNotBuilt(*this, "NavigationStepOpenBankSewer",
                 "NavigationStepOpenBankSewer: the bank's carpet is not in this build; nothing is folded");
}

void NavigationStepOpenAlleySewer::Describe(platform::Schema<NavigationStepOpenAlleySewer>& s) {
    s.Base<LocationNavigationStep>();
    s.Field("alleySewer", &NavigationStepOpenAlleySewer::alleySewer, "the alley's sewer cover");
}

void NavigationStepOpenAlleySewer::PlayStepTransition() {
    // Uses a key of its own, so this message still appears when the lift or carpet warning has
    // already been logged.
    WarnNotBuilt(*this, "NavigationStepOpenAlleySewer",
                 "NavigationStepOpenAlleySewer: the alley's sewer is not in this build; nothing opens");
}

}  // namespace Kestrova::Quennet::Navigation
