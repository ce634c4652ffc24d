#include "city/city_pedestrian_ai.h"

#include "city/city_pedestrian.h"
#include "platform/data/registry.h"
#include "platform/math/euler.h"
#include "platform/math/random.h"
#include "platform/scene/log.h"
#include "platform/scene/scene_object.h"
#include "platform/time/time.h"

namespace Kestrova::Quennet {

void CityPedestrianAI::Describe(platform::Schema<CityPedestrianAI>& s) {
    s.Field("controller", &CityPedestrianAI::controller, "the street this pedestrian belongs to");
    s.Field("goToPlace", &CityPedestrianAI::goToPlace, "destination of the current walk");
    s.Field("actualPlace", &CityPedestrianAI::actualPlace, "the place where the pedestrian starts");
}

void CityPedestrianAI::Awake() {
    previousPlace_ = actualPlace;
    startingPlace_ = actualPlace;
    characterAnimator_ = Object().GetComponentInChildren<platform::Animator>(true);
    isMovingHash_ = platform::Animator::StringToHash("isMoving");
    isSittingHash_ = platform::Animator::StringToHash("isSitting");
    startingPosition_ = GetNode().LocalPosition();
    startingRotation_ = GetNode().LocalRotation();
    look_ = Object().GetComponent<CityPedestrian>();
}

void CityPedestrianAI::OnEnable() {
    // A pedestrian switched off on its own lost its pending decision; it decides again. When the
    // whole street comes back, the controller has already started a new walk.
    const PedestriansController* street = controller.Get();
    if (street != nullptr && street->isInitialized() && stopped_ && !pendingCall_.IsActive())
        SetPath();
}

void CityPedestrianAI::OnDisable() {
    pendingCall_.Kill();
}

void CityPedestrianAI::Reset() {
    pendingCall_.Kill();
    stopped_ = true;
    actualPlace = startingPlace_;
    previousPlace_ = startingPlace_;
    SetMoving(false);
    if (platform::Animator* animator = characterAnimator_.Get())
        animator->SetBool(isSittingHash_, false);
    GetNode().SetLocalPosition(startingPosition_);
    GetNode().SetLocalRotation(startingRotation_);
}

const std::vector<platform::Vec3>& CityPedestrianAI::ReversePath(
    const std::vector<platform::Vec3>& orgPath) {
    reversedPath_.assign(orgPath.rbegin(), orgPath.rend());
    return reversedPath_;
}

void CityPedestrianAI::Walk(const std::vector<platform::Vec3>& walkPath, bool reversed) {
    if (reversed) {
        ReversePath(walkPath);
        path_.assign(reversedPath_.begin(), reversedPath_.end());
    } else {
        path_.assign(walkPath.begin(), walkPath.end());
    }
}

void CityPedestrianAI::EnterBuilding(const std::vector<platform::Vec3>& buildingPath,
                                     const platform::Ref<platform::Node>& buildingDoor) {
    Walk(buildingPath, false);
    door_ = buildingDoor;
    doorWaypoint_ = static_cast<std::int32_t>(path_.size()) - 2;
}

void CityPedestrianAI::LeaveBuilding(const std::vector<platform::Vec3>& buildingPath,
                                     const platform::Ref<platform::Node>& buildingDoor) {
    Walk(buildingPath, true);
    door_ = buildingDoor;
    doorWaypoint_ = 0;
}

void CityPedestrianAI::Cross(const std::vector<platform::Vec3>& crossing, bool reversed,
                             const platform::Ref<TrafficLight>& light) {
    Walk(crossing, reversed);
    crosswalkWaypoint_ = 0;
    trafficLight_ = light;
}

void CityPedestrianAI::SetPath() {
    stopped_ = true;
    SetMoving(false);
    trafficLight_ = {};
    crosswalkWaypoint_ = -1;
    doorWaypoint_ = -1;
    waypointIndex_ = 0;
    path_.clear();
    const PedestriansController* street = controller.Get();
    if (street == nullptr) {
        platform::Log::WarningOnce("CityPedestrianAI.controller",
                                   "City Pedestrian AI doesn't have a Controller reference",
                                   &Object());
        return;
    }
    const PedestriansController& c = *street;
    // Room for the longest path once, so that choosing walks never allocates.
    path_.reserve(c.longestPath());
    reversedPath_.reserve(c.longestPath());
    platform::Random& random = GetWorld().GetRandom();
    const int r = random.RangeInclusive(0, 1);
    bool hasWalk = true;
    switch (actualPlace) {
        case Places::StartPoint: {
            // Never straight back to where it came from: draw again until another place comes up.
            Places destination = Places::Null;
            do {
                constexpr Places kFromStart[] = {Places::Building1, Places::ATM,
                                                 Places::PostCrosswalk1, Places::Crosswalk2};
                destination = kFromStart[random.RangeInclusive(0, 3)];
            } while (destination == previousPlace_);
            goToPlace = destination;
            if (destination == Places::Building1)
                EnterBuilding(c.pathToBuilding1(), c.doorBuilding1);
            else if (destination == Places::ATM)
                Walk(c.pathToATM(), false);
            else if (destination == Places::PostCrosswalk1)
                Cross(c.pathToCrosswalk1(), false, c.trafficLight1);
            else
                Walk(c.pathToLeft(), false);
            break;
        }
        case Places::PostCrosswalk1:
            if (previousPlace_ == Places::StartPoint) {
                goToPlace = r == 0 ? Places::Bus : Places::Club;
            } else if (previousPlace_ == Places::Club) {
                goToPlace = r == 0 ? Places::StartPoint : Places::Bus;
            } else if (previousPlace_ == Places::Bus) {
                goToPlace = r == 0 ? Places::StartPoint : Places::Club;
            } else {
                hasWalk = false;
                break;
            }
            if (goToPlace == Places::Bus)
                Walk(c.pathToBus(), false);
            else if (goToPlace == Places::Club)
                Walk(c.pathToClub(), false);
            else
                Cross(c.pathToCrosswalk1(), true, c.trafficLight1);
            break;
        case Places::Crosswalk2:
            if (previousPlace_ == Places::PostCrosswalk2) {
                goToPlace = r == 0 ? Places::Building2 : Places::StartPoint;
            } else if (previousPlace_ == Places::StartPoint) {
                goToPlace = r == 0 ? Places::Building2 : Places::PostCrosswalk2;
            } else {
                goToPlace = r == 0 ? Places::StartPoint : Places::PostCrosswalk2;
            }
            if (goToPlace == Places::Building2)
                EnterBuilding(c.pathToBuilding2(), c.doorBuilding2);
            else if (goToPlace == Places::StartPoint)
                Walk(c.pathToLeft(), true);
            else
                Cross(c.pathToCrosswalk2(), false, c.trafficLight2);
            break;
        case Places::PostCrosswalk2:
            if (previousPlace_ == Places::Works) {
                goToPlace = r == 0 ? Places::Crosswalk2 : Places::Building3;
            } else if (previousPlace_ == Places::Building3) {
                goToPlace = r == 0 ? Places::Crosswalk2 : Places::Works;
            } else if (previousPlace_ == Places::Crosswalk2) {
                goToPlace = r == 0 ? Places::Building3 : Places::Works;
            } else {
                hasWalk = false;
                break;
            }
            if (goToPlace == Places::Crosswalk2)
                Cross(c.pathToCrosswalk2(), true, c.trafficLight2);
            else if (goToPlace == Places::Building3)
                EnterBuilding(c.pathToBuilding3(), c.doorBuilding3);
            else
                Walk(c.pathToWorks(), false);
            break;
        case Places::Building1:
            goToPlace = Places::StartPoint;
            LeaveBuilding(c.pathToBuilding1(), c.doorBuilding1);
            break;
        case Places::Building2:
            goToPlace = Places::Crosswalk2;
            LeaveBuilding(c.pathToBuilding2(), c.doorBuilding2);
            break;
        case Places::Building3:
            goToPlace = Places::PostCrosswalk2;
            LeaveBuilding(c.pathToBuilding3(), c.doorBuilding3);
            break;
        case Places::Works:
            goToPlace = Places::PostCrosswalk2;
            Walk(c.pathToWorks(), true);
            break;
        case Places::Club:
            goToPlace = Places::PostCrosswalk1;
            Walk(c.pathToClub(), true);
            break;
        case Places::ATM:
            goToPlace = Places::StartPoint;
            Walk(c.pathToATM(), true);
            break;
        case Places::Bus: {
            // Off the bench before walking away.
            const platform::Vec3 local = GetNode().LocalPosition();
            GetNode().SetLocalPosition(platform::Vec3(local.x, 0.0f, local.z));
            if (platform::Animator* animator = characterAnimator_.Get())
                animator->SetBool(isSittingHash_, false);
            goToPlace = Places::PostCrosswalk1;
            Walk(c.pathToBus(), true);
            break;
        }
        case Places::Null:
            hasWalk = false;
            break;
    }
    if (!hasWalk) {
        platform::Log::WarningOnce("CityPedestrianAI.noWalk",
                                   "City Pedestrian AI has no walk from its place", &Object());
        return;
    }
    if (path_.size() < 2) {
        platform::Log::WarningOnce("CityPedestrianAI.shortPath",
                                   "City Pedestrian AI path has fewer than two waypoints",
                                   &Object());
        path_.clear();
        return;
    }
    stopped_ = false;
    previousPlace_ = actualPlace;
    SetMoving(true);
}

void CityPedestrianAI::Update() {
    if (stopped_ || waypointIndex_ < 0 || static_cast<std::size_t>(waypointIndex_) >= path_.size())
        return;
    const PedestriansController* street = controller.Get();
    if (street == nullptr) return;
    platform::Node& node = GetNode();
    const float deltaTime = platform::Time::DeltaTime();
    const platform::Vec3 target = path_[static_cast<std::size_t>(waypointIndex_)];
    platform::Vec3 facing = target - node.Position();
    if (glm::dot(facing, facing) > 0.0f) facing = glm::normalize(facing);
    facing.y = 0.0f;
    const platform::Quat desired = platform::LookRotation(facing, platform::Vec3(0.0f, 1.0f, 0.0f));
    node.SetRotation(platform::Slerp(node.Rotation(), desired, kTurnRate * deltaTime));
    const platform::Vec3 moved = node.Position() + node.Forward() * (street->speed * deltaTime);
    node.SetPosition(moved);
    const platform::Vec3 left = target - moved;
    if (glm::dot(left, left) < kReachDistanceSq) CheckPoint();
}

void CityPedestrianAI::SetMoving(bool moving) {
    if (platform::Animator* animator = characterAnimator_.Get())
        animator->SetBool(isMovingHash_, moving);
}

void CityPedestrianAI::Resume() {
    stopped_ = false;
    SetMoving(true);
}

void CityPedestrianAI::CheckPoint() {
    stopped_ = true;
    SetMoving(false);
    if (waypointIndex_ == static_cast<std::int32_t>(path_.size()) - 1) {
        PathEnded();
        return;
    }
    if (crosswalkWaypoint_ >= 0) {
        // A crossing ends on the kerb after the waiting waypoint, however many waypoints follow.
        if (waypointIndex_ == crosswalkWaypoint_) {
            AskPermissionToCross();
            return;
        }
        if (waypointIndex_ == crosswalkWaypoint_ + 1) {
            PathEnded();
            return;
        }
    }
    if (doorWaypoint_ >= 0 && doorWaypoint_ == waypointIndex_) {
        Resume();
        if (platform::Node* door = door_.Get()) {
            if (platform::TweenService* tweens = platform::Tweens(GetWorld())) {
                tweens->KillTweensOf(*door);
                tweens->LocalRotate(
                    *door, platform::Vec3(0.0f, -90.0f, 0.0f),
                    {.duration = kDoorOpenSeconds, .ease = platform::Ease::OutExpo});
                tweens->LocalRotate(*door, platform::Vec3(0.0f),
                                    {.duration = kDoorCloseSeconds,
                                     .ease = platform::Ease::InOutExpo,
                                     .delay = kDoorHeldOpenSeconds});
            }
        }
        ++waypointIndex_;
        return;
    }
    Resume();
    ++waypointIndex_;
}

void CityPedestrianAI::AskPermissionToCross() {
    pendingCall_.Kill();
    const TrafficLight* light = trafficLight_.Get();
    if (light != nullptr && light->trafficSystemState() == TrafficSystemStates::RedLight) {
        ++waypointIndex_;
        if (stopped_) Resume();
        return;
    }
    stopped_ = true;
    SetMoving(false);
    if (platform::TweenService* tweens = platform::Tweens(GetWorld())) {
        pendingCall_ =
            tweens->DelayedCall(*this, kCrossingPollSeconds,
                                &CityPedestrianAI::AskPermissionToCross, {.unscaled = true});
    }
}

void CityPedestrianAI::PathEnded() {
    stopped_ = true;
    actualPlace = goToPlace;
    switch (actualPlace) {
        case Places::StartPoint:
        case Places::PostCrosswalk1:
        case Places::Crosswalk2:
        case Places::PostCrosswalk2:
            SetPath();
            break;
        case Places::Building1:
        case Places::Building2:
        case Places::Building3:
            ChangeLook();
            break;
        case Places::Works:
        case Places::Club:
            GoToWander();
            break;
        case Places::ATM:
            GoToATM();
            break;
        case Places::Bus:
            GoToBus();
            break;
        case Places::Null:
            break;
    }
}

void CityPedestrianAI::ChangeLook() {
    SetMoving(false);
    if (CityPedestrian* look = look_.Get()) look->SetRandomLook();
    StayThenSetPath();
}

void CityPedestrianAI::GoToATM() {
    StayThenSetPath();
}
void CityPedestrianAI::GoToBus() {
    StayThenSetPath();
}
void CityPedestrianAI::GoToWander() {
    StayThenSetPath();
}

void CityPedestrianAI::StayThenSetPath() {
    pendingCall_.Kill();
    const PedestriansController* street = controller.Get();
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (street == nullptr || tweens == nullptr) return;
    const float stay = GetWorld().GetRandom().Range(street->minDelay, street->maxDelay);
    pendingCall_ = tweens->DelayedCall(*this, stay, &CityPedestrianAI::SetPath, {.unscaled = true});
}

}  // namespace Kestrova::Quennet
