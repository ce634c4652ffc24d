/*
 * Carries out navigation steps on the camera rig when PlayStepTransition runs. Some start a tween
 * and return while it is still running; others write the rig's pose directly or set a point index
 * on the camera path. Each does nothing when the rig, path or tween service it needs is absent.
 * Glides share PathGlideNavigationStep: StartGlide picks the shorter way round, tweens an index
 * that drives the path, and on completion calls OnGlideEnded, where the horizontal movement step
 * completes its transition.
 */
#include "navigation/camera_navigation_steps.h"

#include <cmath>

#include "camera/camera_path.h"
#include "platform/math/euler.h"
#include "platform/scene/node.h"

namespace Kestrova::Quennet::Navigation {

using platform::Vec3;

// --- tweened camera moves ---------------------------------------------------------------------

void NavigationStepMoveCamera::Describe(platform::Schema<NavigationStepMoveCamera>& s) {
    s.Base<LocationNavigationStep>();
    s.Field("cameraTargetPosition", &NavigationStepMoveCamera::cameraTargetPosition, "where the rig goes (local)");
    s.Field("isRelative", &NavigationStepMoveCamera::isRelative, "the position is added to where the rig is");
    s.Field("delay", &NavigationStepMoveCamera::delay, "seconds before the move");
    s.Field("duration", &NavigationStepMoveCamera::duration, "seconds of the move");
    s.Field("easingMethod", &NavigationStepMoveCamera::easingMethod, "ease of the move");
}

void NavigationStepMoveCamera::PlayStepTransition() {
    platform::Node* rig = Rig();
    platform::TweenService* tweens = Tweens();
    if (rig == nullptr || tweens == nullptr) return;
    // Fixed when the step plays, before the delay runs, so a rig moved meanwhile does not shift
    // it. With the rig at (1, 2, 3), a target of (0, 0, 5) means (1, 2, 8) when relative and (0,
    // 0, 5) otherwise.
    const Vec3 destination = cameraTargetPosition + (isRelative ? rig->LocalPosition() : Vec3(0.0f));
    tweens->LocalMove(*rig, destination, {.duration = duration, .ease = easingMethod, .delay = delay});
}

void NavigationStepMoveForwardCamera::Describe(platform::Schema<NavigationStepMoveForwardCamera>& s) {
    s.Base<LocationNavigationStep>();
    s.Field("cameraForwardMovement", &NavigationStepMoveForwardCamera::cameraForwardMovement,
            "units along the rig's forward direction");
    s.Field("delay", &NavigationStepMoveForwardCamera::delay, "seconds before the move");
    s.Field("duration", &NavigationStepMoveForwardCamera::duration, "seconds of the move");
    s.Field("easingMethod", &NavigationStepMoveForwardCamera::easingMethod, "ease of the move");
}

void NavigationStepMoveForwardCamera::PlayStepTransition() {
    platform::Node* rig = Rig();
    platform::TweenService* tweens = Tweens();
    if (rig == nullptr || tweens == nullptr) return;
    // World space, hence Move and not LocalMove. The direction is read once, so turning the rig
    // during the tween does not bend the line; a negative movement goes backwards.
    const Vec3 destination = rig->Position() + rig->Forward() * cameraForwardMovement;
    tweens->Move(*rig, destination, {.duration = duration, .ease = easingMethod, .delay = delay});
}

void NavigationStepRotateCamera::Describe(platform::Schema<NavigationStepRotateCamera>& s) {
    s.Base<LocationNavigationStep>();
    s.Field("cameraTargetRotation", &NavigationStepRotateCamera::cameraTargetRotation, "the rig's rotation at the end",
            platform::FieldHint::EulerDegrees);
    s.Field("time", &NavigationStepRotateCamera::time, "seconds of the turn");
    s.Field("delay", &NavigationStepRotateCamera::delay, "seconds before the turn");
    s.Field("easingMethod", &NavigationStepRotateCamera::easingMethod, "ease of the turn");
}

void NavigationStepRotateCamera::PlayStepTransition() {
    platform::Node* rig = Rig();
    platform::TweenService* tweens = Tweens();
    if (rig == nullptr || tweens == nullptr) return;
    // The angles are applied in the rig's local space, whereas NavigationStepSetCameraRotation
    // applies its own in world space; under a turned parent the same numbers give different views.
    tweens->LocalRotate(*rig, platform::Euler(cameraTargetRotation),
                        {.duration = time, .ease = easingMethod, .delay = delay});
}

// --- camera placed at once --------------------------------------------------------------------

void NavigationStepSetCameraPosition::Describe(platform::Schema<NavigationStepSetCameraPosition>& s) {
    s.Base<LocationNavigationStep>();
    s.Field("cameraTargetPosition", &NavigationStepSetCameraPosition::cameraTargetPosition, "where the rig goes");
    s.Field("isRelative", &NavigationStepSetCameraPosition::isRelative, "the position is added to where the rig is");
    s.Field("isLocalPosition", &NavigationStepSetCameraPosition::isLocalPosition,
            "read and write the rig's local position (else its world position)");
}

void NavigationStepSetCameraPosition::PlayStepTransition() {
    platform::Node* rig = Rig();
    if (rig == nullptr) return;
    // Reading and writing use the same space, or a relative move would also add the parent's
    // offset: with an unturned parent at x 10 and the rig at local x 2, a relative 1 gives local 3
    // or world 13.
    const Vec3 current = isLocalPosition ? rig->LocalPosition() : rig->Position();
    const Vec3 destination = cameraTargetPosition + (isRelative ? current : Vec3(0.0f));
    if (isLocalPosition) {
        rig->SetLocalPosition(destination);
    } else {
        rig->SetPosition(destination);
    }
}

void NavigationStepSetCameraForwardPosition::Describe(platform::Schema<NavigationStepSetCameraForwardPosition>& s) {
    s.Base<LocationNavigationStep>();
    s.Field("cameraForwardMovement", &NavigationStepSetCameraForwardPosition::cameraForwardMovement,
            "units along the rig's forward direction");
}

void NavigationStepSetCameraForwardPosition::PlayStepTransition() {
    if (platform::Node* rig = Rig()) rig->SetPosition(rig->Position() + rig->Forward() * cameraForwardMovement);
}

void NavigationStepSetCameraRotation::Describe(platform::Schema<NavigationStepSetCameraRotation>& s) {
    s.Base<LocationNavigationStep>();
    s.Field("cameraTargetRotation", &NavigationStepSetCameraRotation::cameraTargetRotation,
            "the rig's world rotation", platform::FieldHint::EulerDegrees);
}

void NavigationStepSetCameraRotation::PlayStepTransition() {
    if (platform::Node* rig = Rig()) rig->SetRotation(platform::Euler(cameraTargetRotation));
}

void NavigationStepSetCameraPositionInPath::Describe(platform::Schema<NavigationStepSetCameraPositionInPath>& s) {
    s.Base<LocationNavigationStep>();
    s.Field("pathIndexGoal", &NavigationStepSetCameraPositionInPath::pathIndexGoal, "the point index on the path");
}

void NavigationStepSetCameraPositionInPath::PlayStepTransition() {
    if (CP_CameraPath* path = Path()) path->SetPositionInPath(pathIndexGoal);
}

// --- gliding along the path -------------------------------------------------------------------

void PathGlideNavigationStep::Describe(platform::Schema<PathGlideNavigationStep>& s) {
    s.Base<LocationNavigationStep>();
    s.Field("pathIndexGoal", &PathGlideNavigationStep::pathIndexGoal, "the point index the glide ends at");
}

// Both indices are expected within one lap. On 10 points, 1 to 9 differs by 8, more than 5, so it
// becomes 11 to 9, two points backwards; 9 to 1 becomes 9 to 11. A difference of exactly 5 stays
// as it is. A result can pass the last point, so the path has to accept indices beyond one lap.
std::pair<float, float> PathGlideNavigationStep::GlideRange(float start, float goal, int pointCount) {
    const float lap = static_cast<float>(pointCount);
    // Past half a lap the other way round the closed path is the shorter one.
    if (std::abs(start - goal) > 0.5f * lap) {
        if (start < goal) {
            start += lap;
        } else {
            goal += lap;
        }
    }
    return {start, goal};
}

bool PathGlideNavigationStep::StartGlide(float secondsPerUnit, platform::Ease ease) {
    CP_CameraPath* path = Path();
    platform::Node* rig = Rig();
    platform::TweenService* tweens = Tweens();
    if (path == nullptr || rig == nullptr || tweens == nullptr) return false;
    // Reached only when path, rig and tween service are all there, so a false result leaves the
    // step's next transition untouched. From here on the tween's completion reports the end.
    CancelNextTransition();
    const auto [start, goal] =
        GlideRange(path->GetCurrentCameraIndex(), pathIndexGoal, static_cast<int>(path->points.size()));
    // Kept as a Ref because the path may go away during the glide; the setter looks it up each
    // time and then moves nothing.
    glidePath_ = platform::Ref<CP_CameraPath>(path, path->Handle());
    // Set before the tween is made, since the tween reads its value through the getter below.
    glideIndex_ = start;
    // Measured in a straight line from this step's own node, not along the path, so where the step
    // is placed sets the time: 20 units at 0.05 seconds each last 1 second.
    const float duration = glm::distance(GetNode().Position(), rig->Position()) * secondsPerUnit;
    tweens
        ->TweenFloat(
            platform::Ref<PathGlideNavigationStep>(this, Handle()),
            [](const PathGlideNavigationStep& step) { return step.glideIndex_; },
            [](PathGlideNavigationStep& step, float index) {
                step.glideIndex_ = index;
                if (CP_CameraPath* glided = step.glidePath_.Get()) glided->SetPositionInPath(index);
            },
            goal, {.duration = duration, .ease = ease})
        .OnComplete(*this, &PathGlideNavigationStep::GlideEnded);
    return true;
}

void NavigationStepCameraHorizontalPathMovement::Describe(
    platform::Schema<NavigationStepCameraHorizontalPathMovement>& s) {
    s.Base<PathGlideNavigationStep>();
    s.Field("transitionEasing", &NavigationStepCameraHorizontalPathMovement::transitionEasing, "ease of the glide");
}

// The result is not used: when StartGlide returns false, OnGlideEnded does not run, and
// CancelNextTransition has not been called either.
void NavigationStepCameraHorizontalPathMovement::PlayStepTransition() { StartGlide(kSecondsPerUnit, transitionEasing); }

}  // namespace Kestrova::Quennet::Navigation
