#pragma once
// The street camera's closed curve: control points joined by cubic Bezier segments, each point
// carrying a camera position and rotation, walked by a fractional point index or played over time.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/curve.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/time/routine.h"

namespace platform {
template <class T>
class Schema;
template <class E>
struct EnumNames;
class Camera;
class Node;
}  // namespace platform

namespace Kestrova::Quennet {

/// The shape of a blend along one segment.
enum class CP_ECurveType : std::int32_t {
    EaseInAndOut = 0,  ///< 3s^2 - 2s^3, flat at both ends
    Linear = 1,        ///< straight
    Custom = 2,        ///< the keyed curve given in the scene
};

/// What the timed play does at the end of a looped path.
enum class CP_EAfterLoop : std::int32_t {
    Continue = 0,  ///< back to the first point and on
    Stop = 1,      ///< stop there
};

/// One control point of a camera path.
struct CP_Point {
    static void Describe(platform::Schema<CP_Point>& s);

    /// World position of the camera at this point.
    platform::Vec3 position{0.0f};
    /// The camera's rotation at this point, Euler degrees.
    platform::Vec3 rotation{0.0f};
    /// Incoming handle, relative to position.
    platform::Vec3 handleprev{0.0f, 0.0f, -1.0f};
    /// Outgoing handle, relative to position.
    platform::Vec3 handlenext{0.0f, 0.0f, 1.0f};
    CP_ECurveType curveTypeRotation = CP_ECurveType::EaseInAndOut;
    /// Rotation blend over the segment that starts here (replaced on the first frame unless Custom).
    platform::Curve rotationCurve = platform::Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    CP_ECurveType curveTypePosition = CP_ECurveType::Linear;
    /// Position blend over the segment that starts here (replaced on the first frame unless Custom).
    platform::Curve positionCurve = platform::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    /// Editing keeps the two handles opposite each other.
    bool chained = true;
};

/// Colours an editor draws the path with; the game never draws it.
struct CP_Visual {
    static void Describe(platform::Schema<CP_Visual>& s);
    platform::Color pathColor{0.0f, 1.0f, 0.0f, 1.0f};
    platform::Color inactivePathColor{0.5f, 0.5f, 0.5f, 1.0f};
    platform::Color frustrumColor{1.0f, 1.0f, 1.0f, 1.0f};
    platform::Color handleColor{1.0f, 1.0f, 0.0f, 1.0f};
};

/// A closed camera path. Its coordinate is the fractional point index: the whole part names the
/// segment (the point it starts from), the fraction the place along it. The segment from the last
/// point leads back to the first.
class CP_CameraPath final : public platform::Component {
public:
    static void Describe(platform::Schema<CP_CameraPath>& s);

    /// Picks the moved camera, checks the look-at target, sets up the points' curves and plays when
    /// asked to.
    void Start() override;

    /// The current fractional point index.
    float GetCurrentCameraIndex() const { return curCamIdx_; }
    /// Sets the index (wrapped onto the path) and moves the camera there. Ignored without points.
    void SetPositionInPath(float position);
    /// Shifts the index by -movementDelta (wrapped) without moving the camera; returns the new
    /// index (the unchanged one without points).
    float UpdatePathIndex(float movementDelta);
    /// The camera position and rotation at the current index (zero and identity without points).
    platform::Vec3 GetCameraPositionInTrack() const;
    platform::Quat GetCameraRotationInTrack() const;
    /// Moves the camera to the pose at the current index.
    void RefreshTransform();

    /// Position on the segment from point index at fraction s (0 ... 1) of its position curve.
    platform::Vec3 GetBezierPosition(int index, float s) const;
    /// Rotation on that segment at fraction s of its rotation curve, the short way round.
    platform::Quat GetLerpRotation(int index, float s) const;

    /// Plays the path from its first point over time seconds (0.001 when time <= 0).
    void PlayPath(float time);
    void StopPath();
    /// Holds the timed play where it is; ResumePath goes on from there.
    void PausePath();
    void ResumePath();
    bool IsPaused() const { return paused_; }
    bool IsPlaying() const { return playing_; }
    /// Seconds per segment of the timed play for a whole play of seconds.
    void UpdateTimeInSeconds(float seconds);

    std::int32_t GetCurrentWayPoint() const { return currentWaypointIndex_; }
    void SetCurrentWayPoint(std::int32_t value) { currentWaypointIndex_ = value; }
    float GetCurrentTimeInWaypoint() const { return currentTimeInWaypoint_; }
    void SetCurrentTimeInWaypoint(float value) { currentTimeInWaypoint_ = value; }
    float timePerSegment() const { return timePerSegment_; }
    /// The node the path moves: the rig of the main camera, or the selected camera's own node.
    platform::Node* MovedNode() const;
    /// The index p onto a path of pointCount points: [0, pointCount - 0.01], wrapping around.
    static float WrapIndex(float p, int pointCount);

    bool useMainCamera = true;
    platform::Ref<platform::Camera> selectedCamera;
    bool lookAtTarget = false;
    platform::Ref<platform::Node> target;
    bool playOnAwake = false;
    float playOnAwakeTime = 10.0f;
    std::vector<CP_Point> points;
    CP_Visual visual;
    bool looped = false;
    bool alwaysShow = true;
    CP_EAfterLoop afterLoop = CP_EAfterLoop::Continue;

private:
    void SetIndex(float p);
    int NextPoint(int index) const;
    platform::Routine FollowPath(float time);

    platform::Ref<platform::Camera> camera_;
    std::int32_t currentWaypointIndex_ = 0;
    float currentTimeInWaypoint_ = 0.0f;
    float timePerSegment_ = 0.0f;
    bool paused_ = false;
    bool playing_ = false;
    float curCamIdx_ = 0.0f;
    platform::RoutineHandle followRoutine_;
};

}  // namespace Kestrova::Quennet

namespace platform {
template <>
struct EnumNames<Kestrova::Quennet::CP_ECurveType> {
    static constexpr std::array<std::pair<std::string_view, int>, 3> values{
        {{"EaseInAndOut", 0}, {"Linear", 1}, {"Custom", 2}}};
};
template <>
struct EnumNames<Kestrova::Quennet::CP_EAfterLoop> {
    static constexpr std::array<std::pair<std::string_view, int>, 2> values{{{"Continue", 0}, {"Stop", 1}}};
};
}  // namespace platform
