#pragma once
// A pedestrian's walks between the street's places: choosing the next walk, following its
// waypoints, waiting at crossings, swinging doors and staying at destinations.
#include <vector>

#include "city/pedestrians_controller.h"
#include "city/traffic_light.h"
#include "platform/animation/animator.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/tween/tween.h"

namespace platform {
template <class T>
class Schema;
}

namespace Kestrova::Quennet {

class CityPedestrian;

/// One pedestrian of a PedestriansController. Stays and crossing polls count real (unscaled) time;
/// at most one of them is pending, and Reset or deactivation cancels it.
class CityPedestrianAI final : public platform::Component {
public:
    static void Describe(platform::Schema<CityPedestrianAI>& s);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// Puts the pedestrian back at its recorded start, standing, at its starting place.
    void Reset();
    /// Chooses the next walk from actualPlace and starts it; a place with no walk (or a path with
    /// fewer than two waypoints) leaves the pedestrian standing, with one warning.
    void SetPath();
    /// A new array with orgPath's elements in reverse order, also kept as reversedPath().
    const std::vector<platform::Vec3>& ReversePath(const std::vector<platform::Vec3>& orgPath);

    /// True while the pedestrian neither turns nor moves.
    bool stopped() const { return stopped_; }
    Places previousPlace() const { return previousPlace_; }
    Places startingPlace() const { return startingPlace_; }
    const std::vector<platform::Vec3>& path() const { return path_; }
    const std::vector<platform::Vec3>& reversedPath() const { return reversedPath_; }
    int waypointIndex() const { return waypointIndex_; }
    int crosswalkWaypoint() const { return crosswalkWaypoint_; }
    int doorWaypoint() const { return doorWaypoint_; }

    /// Squared distance below which a waypoint counts as reached.
    static constexpr float kReachDistanceSq = 0.1f;
    /// How fast the pedestrian turns towards its waypoint (times the frame time, as a slerp
    /// factor).
    static constexpr float kTurnRate = 4.0f;

    platform::Ref<PedestriansController> controller;
    Places goToPlace = Places::Null;
    Places actualPlace = Places::StartPoint;

private:
    static constexpr float kCrossingPollSeconds = 0.5f;
    static constexpr float kDoorOpenSeconds = 0.5f;
    static constexpr float kDoorHeldOpenSeconds = 2.0f;
    static constexpr float kDoorCloseSeconds = 1.0f;

    void CheckPoint();
    void AskPermissionToCross();
    void PathEnded();
    void ChangeLook();
    void GoToATM();
    void GoToBus();
    void GoToWander();
    void StayThenSetPath();
    void Resume();
    void SetMoving(bool moving);
    void EnterBuilding(const std::vector<platform::Vec3>& buildingPath,
                       const platform::Ref<platform::Node>& buildingDoor);
    void LeaveBuilding(const std::vector<platform::Vec3>& buildingPath,
                       const platform::Ref<platform::Node>& buildingDoor);
    void Cross(const std::vector<platform::Vec3>& crossing, bool reversed,
               const platform::Ref<TrafficLight>& light);
    void Walk(const std::vector<platform::Vec3>& walkPath, bool reversed);

    Places previousPlace_ = Places::StartPoint;
    std::vector<platform::Vec3> path_;
    std::vector<platform::Vec3> reversedPath_;
    std::int32_t crosswalkWaypoint_ = -1;
    std::int32_t doorWaypoint_ = -1;
    std::int32_t waypointIndex_ = 0;
    bool stopped_ = true;
    platform::Ref<platform::Node> door_;
    platform::Ref<TrafficLight> trafficLight_;
    platform::Ref<platform::Animator> characterAnimator_;
    int isMovingHash_ = 0;
    int isSittingHash_ = 0;
    platform::Vec3 startingPosition_{0.0f};
    platform::Quat startingRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Places startingPlace_ = Places::StartPoint;
    platform::Ref<CityPedestrian> look_;
    // The one pending stay or crossing poll.
    platform::TweenHandle pendingCall_;
};

}  // namespace Kestrova::Quennet
