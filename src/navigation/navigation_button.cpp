/*
 * Carries a tapped button's move from the tap to the destination's entry point. An accepted tap
 * runs the pre-transitions in one pass, announces the move to the scene's navigation controller,
 * and then starts the transitions one at a time. Each transition arms a timer that calls back into
 * ContinueTransitions, which starts the next one or, when none is left, goes through the entry
 * point. The place in that chain is kept in transitionNum_.
 */
#include "navigation/navigation_button.h"

#include "navigation/location_entry_point.h"
#include "navigation/navigation_context.h"
#include "platform/scene/log.h"
#include "platform/scene/scene_object.h"

namespace Kestrova::Quennet::Navigation {

void NavigationButtonPreTransition::Describe(platform::Schema<NavigationButtonPreTransition>&) {}

void NavigationButtonPreTransition::Awake() { navigationButton_ = Object().GetComponent<NavigationButton>(); }

void NavigationButtonTransition::Describe(platform::Schema<NavigationButtonTransition>& s) {
    s.Field("delayForNextTransition", &NavigationButtonTransition::delayForNextTransition,
            "seconds from this transition's start to the next one's");
}

void NavigationButtonTransition::Awake() { navigationButton_ = Object().GetComponent<NavigationButton>(); }

void NavigationButtonTransition::StartTransition(platform::Callback<> onCompleteTransition) {
    // A hand-over left from an earlier start is dropped before its callback and timer are
    // replaced, so the old timer cannot end this run early.
    handOver_.Cancel();
    handOver_.next = onCompleteTransition;
    if (platform::TweenService* tweens = platform::Tweens(GetWorld())) {
        handOver_.delayedCall = tweens->DelayedCall(*this, delayForNextTransition,
                                                    &NavigationButtonTransition::CompleteTransition, {.unscaled = true});
    }
    // Played after the timer is armed, so that an override can cancel it, as the horizontal slide
    // does when it has too little distance to cover.
    PlayTransition();
}

void NavigationButton::Describe(platform::Schema<NavigationButton>& s) {
    s.Field("buttonDestination", &NavigationButton::buttonDestination, "the entry point the button leads to");
    s.Method("NavigationButtonTapped", &NavigationButton::NavigationButtonTapped);
}

void NavigationButton::Awake() {
    Object().GetComponents<NavigationButtonPreTransition>(preTransitions_);
    Object().GetComponents<NavigationButtonTransition>(transitions_);
}

void NavigationButton::OnTap(platform::PointerEventData&) { NavigationButtonTapped(); }

bool NavigationButton::HasDestination() const {
    const LocationEntryPoint* entry = buttonDestination.Get();
    return entry != nullptr && entry->location;
}

void NavigationButton::NavigationButtonTapped() {
    const platform::Ref<SceneNavigationController> navigation = SceneNavigationController::instance();
    if (!navigation || navigation->isNavigating()) return;
    if (!HasDestination()) {
        platform::Log::WarningOnce("NavigationButton.buttonDestination",
                                   "Navigation Button has no destination with a location; the tap is ignored", &Object());
        return;
    }
    for (const platform::Ref<NavigationButtonPreTransition>& pre : preTransitions_) {
        if (NavigationButtonPreTransition* p = pre.Get()) p->BeforeTransitionStarts();
    }
    // The length is announced before any transition runs: delays of 0.5, 0 and 1.25 give 1.75
    // seconds. A skipped slide hands over sooner, so the real time can be shorter.
    float duration = 0.0f;
    for (const platform::Ref<NavigationButtonTransition>& transition : transitions_) {
        if (const NavigationButtonTransition* t = transition.Get()) duration += t->delayForNextTransition;
    }
    navigation->NavigationMovementStart(buttonDestination->location, duration);
    transitionNum_ = 0;
    ContinueTransitions();
}

void NavigationButton::ContinueTransitions() {
    // With no transitions on the object this fails on the first call, and the entry point is
    // reached within the tap itself.
    if (StartNextStep(transitions_, transitionNum_, platform::Callback<>(*this, &NavigationButton::ContinueTransitions),
                      &NavigationButtonTransition::StartTransition)) {
        return;
    }
    EnterThrough(buttonDestination);
}

}  // namespace Kestrova::Quennet::Navigation
