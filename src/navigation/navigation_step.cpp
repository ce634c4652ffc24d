/*
 * Runs the timing that navigation steps share. Starting a step stores the continuation, schedules
 * it after a delay and then plays the step's own action; a step that ends with its own animation
 * cancels the delayed call and completes the hand-over itself. The lookups of scene objects can
 * return null after a warning, so callers check the pointer before use.
 */
#include "navigation/navigation_step.h"

#include <string>
#include <typeindex>

#include "camera/camera_path.h"
#include "navigation/navigation_context.h"
#include "platform/canvas/graphic.h"
#include "platform/scene/log.h"

namespace Kestrova::Quennet::Navigation {

void StepHandOver::Complete() {
    // An early hand-over stops the timer too, so the delay can't fire a second one.
    delayedCall.Kill();
    // Taken out first: the next step may start this one's list again.
    const platform::Callback<> continuation = next;
    next.Reset();
    continuation.Invoke();
}

void LocationNavigationStep::Describe(platform::Schema<LocationNavigationStep>& s) {
    s.Field("delayForNextStep", &LocationNavigationStep::delayForNextStep,
            "seconds from this step's start to the next step's");
}

void LocationNavigationStep::StartStep(platform::Callback<> onCompleteTransition) {
    // On a restart the earlier run's timer has to go first, or it would call the continuation
    // stored below too soon.
    handOver_.Cancel();
    handOver_.next = onCompleteTransition;
    // Scheduled before the step plays, so that PlayStepTransition can still cancel it. Without a
    // tween service there is no timer, and only the step itself can hand over.
    if (platform::TweenService* tweens = Tweens()) {
        handOver_.delayedCall =
            tweens->DelayedCall(*this, delayForNextStep, &LocationNavigationStep::CompleteTransition, {.unscaled = true});
    }
    PlayStepTransition();
}

void WarnMissingSetting(const platform::Component& component, std::string_view setting) {
    // typeid on a reference to a polymorphic object gives its actual class, so the warning names
    // the concrete step and not the base.
    const platform::ClassInfo* info = platform::detail::FindClassInfo(std::type_index(typeid(component)));
    const std::string name = info != nullptr ? info->fullName : std::string("navigation step");
    platform::Log::WarningOnce(name + "." + std::string(setting),
                               name + " needs " + std::string(setting) + "; it does nothing and the move goes on",
                               &component.Object());
}

platform::Node* LocationNavigationStep::Rig() const {
    const platform::Ref<SceneNavigationController> navigation = SceneNavigationController::instance();
    platform::Node* rig = navigation ? navigation->cameraTransform.Get() : nullptr;
    if (rig == nullptr) WarnMissing("the scene's camera rig (SceneNavigationController.cameraTransform)");
    return rig;
}

platform::Image* LocationNavigationStep::Curtain() const {
    const platform::Ref<SceneNavigationController> navigation = SceneNavigationController::instance();
    platform::Image* curtain = navigation ? navigation->locationCurtain.Get() : nullptr;
    if (curtain == nullptr) WarnMissing("the scene's curtain (SceneNavigationController.locationCurtain)");
    return curtain;
}

CP_CameraPath* LocationNavigationStep::Path() const {
    const platform::Ref<CameraNavigationController> camera = CameraNavigationController::instance();
    CP_CameraPath* path = camera ? camera->cameraPath.Get() : nullptr;
    if (path == nullptr) WarnMissing("the scene's camera path (CameraNavigationController.cameraPath)");
    return path;
}

}  // namespace Kestrova::Quennet::Navigation
