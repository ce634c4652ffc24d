/*
 * Moves a camera along a chain of points, with Bezier curves between the positions and blended
 * rotations. The shared state is a point index and a fraction towards the next point: the timed
 * routine and the manual index calls both write it, and RefreshTransform turns it into a position
 * and rotation on the moved node. Start has to come before playing, since it picks the camera and
 * fills in the preset blend curves. Manual indexing always treats the points as a ring, while the
 * timed play walks the closing segment only when looped is set.
 */
#include "camera/camera_path.h"

#include <cmath>

#include "navigation/navigation_context.h"
#include "platform/data/registry.h"
#include "platform/math/euler.h"
#include "platform/render/camera.h"
#include "platform/scene/log.h"
#include "platform/scene/node.h"
#include "platform/time/time.h"

namespace Kestrova::Quennet {

using platform::Quat;
using platform::Vec3;

void CP_Point::Describe(platform::Schema<CP_Point>& s) {
    s.Field("position", &CP_Point::position, "world position of the camera at this point");
    s.Field("rotation", &CP_Point::rotation, "camera rotation at this point", platform::FieldHint::EulerDegrees);
    // Being offsets, the handles travel with the point when its position changes;
    // GetBezierPosition adds the position back.
    s.Field("handleprev", &CP_Point::handleprev, "incoming handle, relative to the position");
    s.Field("handlenext", &CP_Point::handlenext, "outgoing handle, relative to the position");
    s.Field("curveTypeRotation", &CP_Point::curveTypeRotation, "shape of the rotation blend from here");
    s.Field("rotationCurve", &CP_Point::rotationCurve, "the rotation blend when the shape is Custom");
    s.Field("curveTypePosition", &CP_Point::curveTypePosition, "shape of the motion from here");
    s.Field("positionCurve", &CP_Point::positionCurve, "the position blend when the shape is Custom");
    s.Field("chained", &CP_Point::chained, "editing keeps the handles opposite each other");
}

void CP_Visual::Describe(platform::Schema<CP_Visual>& s) {
    s.Field("pathColor", &CP_Visual::pathColor, "editor colour of the path");
    s.Field("inactivePathColor", &CP_Visual::inactivePathColor, "editor colour of an unselected path");
    s.Field("frustrumColor", &CP_Visual::frustrumColor, "editor colour of the camera frustum");
    s.Field("handleColor", &CP_Visual::handleColor, "editor colour of the handles");
}

void CP_CameraPath::Describe(platform::Schema<CP_CameraPath>& s) {
    s.Field("useMainCamera", &CP_CameraPath::useMainCamera, "move the scene's main camera rig");
    s.Field("selectedCamera", &CP_CameraPath::selectedCamera, "the camera moved when useMainCamera is off");
    s.Field("lookAtTarget", &CP_CameraPath::lookAtTarget, "aim at target instead of the points' rotations");
    s.Field("target", &CP_CameraPath::target, "what the camera looks at with lookAtTarget");
    s.Field("playOnAwake", &CP_CameraPath::playOnAwake, "play the path on the first frame");
    s.Field("playOnAwakeTime", &CP_CameraPath::playOnAwakeTime, "seconds of that play");
    s.Field("points", &CP_CameraPath::points, "the control points in path order");
    s.Field("visual", &CP_CameraPath::visual, "editor colours");
    s.Field("looped", &CP_CameraPath::looped, "the timed play runs from the last point back to the first");
    s.Field("alwaysShow", &CP_CameraPath::alwaysShow, "editor drawing");
    s.Field("afterLoop", &CP_CameraPath::afterLoop, "what the timed play does at the end of a loop");
}

void CP_CameraPath::Start() {
    const platform::Ref<Navigation::SceneNavigationController> navigation =
        Navigation::SceneNavigationController::instance();
    const platform::Ref<platform::Camera> mainCamera = navigation ? navigation->mainCamera : platform::Ref<platform::Camera>();
    // Reported even when useMainCamera is off, because the main camera is also the fallback for a
    // missing selectedCamera.
    if (!mainCamera) platform::Log::Error("There is no main camera in the scene!", &Object());
    if (useMainCamera) {
        camera_ = mainCamera;
    } else if (!selectedCamera) {
        platform::Log::Warning("No camera selected for following path, defaulting to main camera", &Object());
        camera_ = mainCamera;
    } else {
        camera_ = selectedCamera;
    }
    // Clearing the flag here makes RefreshTransform use the points' own rotations from the first
    // frame.
    if (lookAtTarget && !target) {
        lookAtTarget = false;
        platform::Log::Warning("No target selected to look at, defaulting to normal rotation", &Object());
    }
    // The preset shapes overwrite whatever curve the point carried, so an authored curve survives
    // only when its shape is neither EaseInAndOut nor Linear. This has to precede PlayPath below,
    // as the routine evaluates these curves.
    for (CP_Point& point : points) {
        if (point.curveTypeRotation == CP_ECurveType::EaseInAndOut) {
            point.rotationCurve = platform::Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
        } else if (point.curveTypeRotation == CP_ECurveType::Linear) {
            point.rotationCurve = platform::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        }
        if (point.curveTypePosition == CP_ECurveType::EaseInAndOut) {
            point.positionCurve = platform::Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
        } else if (point.curveTypePosition == CP_ECurveType::Linear) {
            point.positionCurve = platform::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        }
    }
    if (playOnAwake) PlayPath(playOnAwakeTime);
}

float CP_CameraPath::WrapIndex(float p, int pointCount) {
    // Stopping 0.01 short of the count keeps the floor of the result a valid point index. With 5
    // points the limit is 4.99: 5.5 becomes 0.51, and -1 becomes 3.99. With no points the limit is
    // negative and the result is 0.
    const float n = static_cast<float>(pointCount) - 0.01f;
    if (n <= 0.0f) return 0.0f;
    if (p >= 0.0f && p <= n) return p;
    // A true modulo: an index any number of laps away still lands on the path.
    p = std::fmod(p, n);
    if (p < 0.0f) p += n;
    return p;
}

void CP_CameraPath::SetIndex(float p) {
    curCamIdx_ = WrapIndex(p, static_cast<int>(points.size()));
    // The whole part is the point being left and the rest is the way to the next one: 2.75 means
    // three quarters of the way from point 2 to point 3.
    currentWaypointIndex_ = static_cast<std::int32_t>(std::floor(curCamIdx_));
    currentTimeInWaypoint_ = curCamIdx_ - std::floor(curCamIdx_);
}

void CP_CameraPath::SetPositionInPath(float position) {
    if (points.empty()) return;
    SetIndex(position);
    RefreshTransform();
}

float CP_CameraPath::UpdatePathIndex(float movementDelta) {
    if (points.empty()) return curCamIdx_;
    // The delta is subtracted, so a positive one moves back towards the first point and wraps past
    // it: with 5 points, 0.2 and a delta of 0.5 give -0.3, then 4.69. Only the index changes here;
    // the camera moves at the next RefreshTransform.
    SetIndex(curCamIdx_ - movementDelta);
    return curCamIdx_;
}

int CP_CameraPath::NextPoint(int index) const {
    // The last point leads back to the first, even when looped is off.
    return index + 1 < static_cast<int>(points.size()) ? index + 1 : 0;
}

Vec3 CP_CameraPath::GetBezierPosition(int index, float s) const {
    if (points.empty()) return Vec3(0.0f);
    const int count = static_cast<int>(points.size());
    index = std::clamp(index, 0, count - 1);
    const CP_Point& from = points[static_cast<std::size_t>(index)];
    const CP_Point& to = points[static_cast<std::size_t>(NextPoint(index))];
    // The curve of the point being left reshapes the fraction, which changes the pace along the
    // segment but not its route.
    const float t = from.positionCurve.Evaluate(s);
    const Vec3 p0 = from.position;
    const Vec3 p1 = from.position + from.handlenext;
    const Vec3 p2 = to.position + to.handleprev;
    const Vec3 p3 = to.position;
    // Repeated blending of the four control points gives the cubic Bezier. Even with zero handles
    // the motion eases: between 0 and 1, t = 0.25 gives 0.15625, not 0.25.
    const Vec3 a = glm::mix(p0, p1, t);
    const Vec3 b = glm::mix(p1, p2, t);
    const Vec3 c = glm::mix(p2, p3, t);
    return glm::mix(glm::mix(a, b, t), glm::mix(b, c, t), t);
}

Quat CP_CameraPath::GetLerpRotation(int index, float s) const {
    if (points.empty()) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    const int count = static_cast<int>(points.size());
    index = std::clamp(index, 0, count - 1);
    const CP_Point& from = points[static_cast<std::size_t>(index)];
    const Quat a = platform::Euler(from.rotation);
    Quat b = platform::Euler(points[static_cast<std::size_t>(NextPoint(index))].rotation);
    // The same rotation has two quaternions; blending towards the nearer one takes the short arc.
    if (glm::dot(a, b) < 0.0f) b = -b;
    const float f = from.rotationCurve.Evaluate(s);
    // A weighted sum of two unit quaternions is shorter than one, about 0.92 halfway between
    // rotations 90 degrees apart, so it is normalized before use as a rotation.
    return glm::normalize(a * (1.0f - f) + b * f);
}

Vec3 CP_CameraPath::GetCameraPositionInTrack() const {
    return GetBezierPosition(currentWaypointIndex_, currentTimeInWaypoint_);
}

Quat CP_CameraPath::GetCameraRotationInTrack() const {
    return GetLerpRotation(currentWaypointIndex_, currentTimeInWaypoint_);
}

platform::Node* CP_CameraPath::MovedNode() const {
    if (useMainCamera) {
        // The navigation rig is preferred over the camera's own node, and is looked up on each
        // call, so a rig that appears after Start is still picked up.
        const platform::Ref<Navigation::SceneNavigationController> navigation =
            Navigation::SceneNavigationController::instance();
        if (navigation && navigation->cameraTransform) return navigation->cameraTransform.Get();
    }
    // Before Start has set camera_, selectedCamera can already be moved, but only with
    // useMainCamera off.
    const platform::Camera* camera = camera_ ? camera_.Get() : (useMainCamera ? nullptr : selectedCamera.Get());
    return camera != nullptr ? &camera->GetNode() : nullptr;
}

void CP_CameraPath::RefreshTransform() {
    platform::Node* node = MovedNode();
    if (node == nullptr || points.empty()) return;
    const Vec3 position = GetCameraPositionInTrack();
    Quat rotation = GetCameraRotationInTrack();
    if (lookAtTarget) {
        if (const platform::Node* aim = target.Get()) {
            const Vec3 forward = aim->Position() - position;
            // With the camera exactly on the target there is no direction to look in, so the
            // blended rotation stays.
            if (glm::dot(forward, forward) > 0.0f) rotation = platform::LookRotation(forward);
        }
    }
    node->SetPositionAndRotation(position, rotation);
}

void CP_CameraPath::UpdateTimeInSeconds(float seconds) {
    // An open path has one segment fewer than points. For 5 points and 8 seconds that is 4
    // segments of 2 seconds, or 5 of 1.6 when looped. A single open point gives 0, which
    // FollowPath takes as nothing to walk.
    const int segments = static_cast<int>(points.size()) - (looped ? 0 : 1);
    timePerSegment_ = segments > 0 ? seconds / static_cast<float>(segments) : 0.0f;
}

void CP_CameraPath::PlayPath(float time) {
    paused_ = false;
    playing_ = true;
    // An earlier play is stopped first, since two routines would both advance the same index.
    if (platform::RoutineService* routines = platform::Routines(GetWorld())) routines->Stop(followRoutine_);
    // A zero or negative time becomes a tiny positive one, so the path is still walked, one
    // segment per frame, instead of being rejected for having no segment time.
    followRoutine_ = platform::StartRoutine(*this, &CP_CameraPath::FollowPath, time > 0.0f ? time : 0.001f);
    if (!followRoutine_) playing_ = false;
}

void CP_CameraPath::StopPath() {
    paused_ = false;
    playing_ = false;
    // The camera stays where it is. The index is kept too, but the next PlayPath starts again from
    // the first point.
    if (platform::RoutineService* routines = platform::Routines(GetWorld())) routines->Stop(followRoutine_);
    followRoutine_ = {};
}

void CP_CameraPath::PausePath() {
    // The routine is not stopped; it keeps waiting frame by frame without advancing, so ResumePath
    // carries on from the same spot in the segment.
    paused_ = true;
    playing_ = false;
}

void CP_CameraPath::ResumePath() {
    if (paused_) playing_ = true;
    paused_ = false;
}

platform::Routine CP_CameraPath::FollowPath(float time) {
    UpdateTimeInSeconds(time);
    const int count = static_cast<int>(points.size());
    // No segment to walk (no points, or one point that does not loop back to itself): stop now.
    if (count == 0 || timePerSegment_ <= 0.0f) {
        paused_ = false;
        playing_ = false;
        co_return;
    }
    currentWaypointIndex_ = 0;
    currentTimeInWaypoint_ = 0.0f;
    while (true) {
        bool stop = false;
        // Time beyond the end of a segment is dropped, not carried over, so at most one point is
        // passed per frame. With 3 points an open path stops on reaching index 2; a looped one
        // goes on to index 3, which becomes 0 and either starts another lap or ends there.
        while (currentTimeInWaypoint_ >= 1.0f && !stop) {
            ++currentWaypointIndex_;
            currentTimeInWaypoint_ = 0.0f;
            if (currentWaypointIndex_ == count - 1 && !looped) {
                stop = true;
            } else if (currentWaypointIndex_ >= count) {
                if (afterLoop == CP_EAfterLoop::Continue) {
                    currentWaypointIndex_ = 0;
                } else {
                    currentWaypointIndex_ = 0;
                    stop = true;
                }
            }
        }
        if (stop) {
            curCamIdx_ = static_cast<float>(currentWaypointIndex_);
            // One more refresh with the fraction at 0 puts the camera exactly on the final point:
            // the last of an open path, the first of a looped one.
            RefreshTransform();
            break;
        }
        if (!paused_) {
            // Dividing by the segment's seconds turns frame time into a fraction: a 0.02 second
            // frame in a 2 second segment adds 0.01.
            currentTimeInWaypoint_ += platform::Time::DeltaTime() / timePerSegment_;
            // The blend curves hold their end values past 1, so an overshoot rests on the next point.
            curCamIdx_ = static_cast<float>(currentWaypointIndex_) + std::min(currentTimeInWaypoint_, 1.0f);
            RefreshTransform();
        }
        co_await platform::WaitFrame();
    }
    paused_ = false;
    playing_ = false;
    // The finished run's handle is dropped, so a later PlayPath or StopPath does not pass it to
    // Stop.
    followRoutine_ = {};
}

}  // namespace Kestrova::Quennet
