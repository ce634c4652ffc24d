/*
 * Runs the arrival steps of a move one after another and then reports the end of the move to
 * SceneNavigationController.
 */
#include "navigation/location_entry_point.h"

#include "navigation/navigation_context.h"
#include "platform/scene/scene_object.h"

namespace Kestrova::Quennet::Navigation {

void LocationEntryPoint::Describe(platform::Schema<LocationEntryPoint>& s) {
    s.Field("location", &LocationEntryPoint::location, "the location this entry point leads into");
}

void LocationEntryPoint::Awake() { Object().GetComponents<LocationNavigationStep>(steps_); }

void LocationEntryPoint::LocationNavigationButtonSequenceEnded() {
    // Every step is prepared before the first one starts, and the count restarts so that the entry
    // point can be used again.
    for (const platform::Ref<LocationNavigationStep>& step : steps_) {
        if (LocationNavigationStep* s = step.Get()) s->SetupStep();
    }
    stepNum_ = 0;
    ContinueSteps();
}

// Also the callback given to each started step, so finishing one starts the next; when none is
// left to start, the move ends.
void LocationEntryPoint::ContinueSteps() {
    if (StartNextStep(steps_, stepNum_, platform::Callback<>(*this, &LocationEntryPoint::ContinueSteps),
                      &LocationNavigationStep::StartStep)) {
        return;
    }
    if (const platform::Ref<SceneNavigationController> navigation = SceneNavigationController::instance()) {
        navigation->NavigationMovementEnd();
    }
}

void EnterThrough(const platform::Ref<LocationEntryPoint>& entryPoint) {
    if (LocationEntryPoint* entry = entryPoint.Get()) {
        entry->LocationNavigationButtonSequenceEnded();
    } else if (const platform::Ref<SceneNavigationController> navigation = SceneNavigationController::instance()) {
        navigation->NavigationMovementEnd();
    }
}

}  // namespace Kestrova::Quennet::Navigation
