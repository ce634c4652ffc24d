/*
 * Drives one vehicle along the road by rays and trigger markers. Every fifth update a forward ray
 * sets vehicleState_, each update turns that state into currentSpeed_, and the speed moves the
 * vehicle straight on or round a turn's pivot and spins the wheels. Triggers act from outside that
 * loop: a direction marker lines the vehicle up and may begin a turn, a respawn marker puts it
 * back at a start. Parking takes the vehicle out of the loop: while parking_ is set, tweens move
 * the node and Update only spins the wheels, until Unparking hands control back.
 */
#include "city/vehicle_ai.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "city/direction_option.h"
#include "platform/data/registry.h"
#include "platform/math/euler.h"
#include "platform/math/functions.h"
#include "platform/math/random.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"
#include "platform/scene/log.h"
#include "platform/time/time.h"

namespace Kestrova::Quennet {

void VehicleAI::Describe(platform::Schema<VehicleAI>& s) {
    s.Field("acceleration", &VehicleAI::acceleration,
            "speed gained per second while moving forward");
    s.Field("deceleration", &VehicleAI::deceleration,
            "speed lost per second while stopping or backing off");
    s.Field("maxMoveSpeed", &VehicleAI::maxMoveSpeed, "top speed, units per second");
    s.Field("FrontWheels", &VehicleAI::FrontWheels,
            "the front wheel assembly, spun about its own x axis");
    s.Field("BackWheels", &VehicleAI::BackWheels,
            "the back wheel assembly; copies the front wheels' rotation");
    s.Field("BlinkersLeft", &VehicleAI::BlinkersLeft, "left indicator lamps");
    s.Field("BlinkersRight", &VehicleAI::BlinkersRight, "right indicator lamps");
    s.Field("BrakeLights", &VehicleAI::BrakeLights,
            "lit while the vehicle brakes, stands or backs off");
    s.Field("parkingVehicle", &VehicleAI::parkingVehicle, "this vehicle may use the parking bay");
    s.Field("parkingTrafficLight", &VehicleAI::parkingTrafficLight,
            "the light that lets it leave the bay");
    s.Field("horn", &VehicleAI::horn, "plays when the vehicle starts backing off");
    s.Field("debugVehicle", &VehicleAI::debugVehicle, "log this vehicle's triggers and ray hits");
}

void VehicleAI::Awake() {
    body_ = Object().GetComponent<platform::BoxCollider>();
    // Kept in local space and written back by OnEnable on each activation, so a reactivated
    // vehicle starts from here and not from where it stopped.
    startingPosition_ = GetNode().LocalPosition();
    startingRotation_ = GetNode().LocalRotation();
    vehicleState_ = VehicleState::MovingForward;
}

void VehicleAI::OnEnable() {
    // A parking manoeuvre interrupted by deactivation must not go on dragging the vehicle.
    if (platform::TweenService* tweens = platform::Tweens(GetWorld()))
        tweens->KillTweensOf(GetNode());
    parkingTween_.Kill();
    GetNode().SetLocalPosition(startingPosition_);
    GetNode().SetLocalRotation(startingRotation_);
    turningRight_ = false;
    turningLeft_ = false;
    optionalDirection_ = false;
    parking_ = false;
    wheelsSpeedWhileParking_ = 0.0f;
    SetState(VehicleState::MovingForward);
    // The vehicle enters at full speed, with no run-up from zero.
    currentSpeed_ = maxMoveSpeed;
    ShowBlinkers(false, false);
}

void VehicleAI::OnDisable() {
    parkingTween_.Kill();
    if (platform::TweenService* tweens = platform::Tweens(GetWorld()))
        tweens->KillTweensOf(GetNode());
}

void VehicleAI::Update() {
    const float deltaTime = platform::Time::DeltaTime();
    // Obstacle checks and normal movement must rest here, or they would pull the node against the
    // parking tweens. currentSpeed_ is left alone and keeps its value for the drive away.
    if (parking_) {
        SpinWheels(wheelsSpeedWhileParking_ * deltaTime * kWheelDegreesPerUnit);
        return;
    }
    CheckForObstacles();
    UpdateSpeed(deltaTime);
    MoveVehicle(deltaTime);
}

void VehicleAI::SetState(VehicleState state) {
    // The old state is compared before it is overwritten, so the horn sounds on the change to
    // MovingBackward and a repeated call with that state is silent.
    if (state == VehicleState::MovingBackward && vehicleState_ != VehicleState::MovingBackward) {
        if (platform::AudioSource* source = horn.Get()) source->Play();
    }
    vehicleState_ = state;
    platform::SetActive(BrakeLights, state != VehicleState::MovingForward);
}

void VehicleAI::CheckForObstacles() {
    ++updaterCount_;
    // Four updates out of five skip the ray and keep the last state, while speed and position
    // still advance on each one.
    if (updaterCount_ % 5 != 0) return;
    platform::Node& node = GetNode();
    platform::RaycastHit hit;
    const platform::PhysicsQuery query{.origin = node.Position(),
                                       .direction = node.Forward(),
                                       .maxDistance = kLookAhead,
                                       .layerMask = 1u << kTrafficLayer,
                                       .ignore = &Object()};
    if (!platform::Physics::Of(GetWorld()).Raycast(query, hit)) {
        SetState(VehicleState::MovingForward);
        return;
    }
    platform::Collider* collider = hit.collider.Get();
    if (collider == nullptr) {
        SetState(VehicleState::MovingForward);
        return;
    }
    platform::SceneObject& other = collider->Object();
    // Components are looked up once per newly met collider; while the ray stays on the same one,
    // the cached references serve.
    if (seenCollider_ != hit.collider) {
        seenCollider_ = hit.collider;
        seenVehicle_ = other.GetComponent<VehicleAI>();
        seenLight_ = other.GetComponent<TrafficLight>();
    }

    if (other.CompareTag("Vehicle")) {
        if (debugVehicle) platform::Log::Info("Collision: Vehicle", &Object());
        const platform::Vec3 offset = node.Position() - other.GetNode().Position();
        const float q = glm::dot(offset, offset);
        const VehicleAI* ahead = seenVehicle_.Get();
        // Beyond the far limit the vehicle reacts only to one ahead that is stopped for a
        // collision, by backing off; otherwise the state of the last check stays.
        if (q > kFarDistanceSq) {
            if (ahead != nullptr && ahead->vehicleState() == VehicleState::StoppedForCollision) {
                SetState(VehicleState::MovingBackward);
            }
        } else if (q > kNearDistanceSq) {
            SetState(VehicleState::StoppedForCollision);
            // Applied at each check within this band, on top of the normal deceleration: 8 falls
            // to 4, then 2, then 1.
            currentSpeed_ *= 0.5f;
            if (ahead != nullptr) {
                if (ahead->vehicleState() == VehicleState::StoppedForCollision) {
                    SetState(VehicleState::MovingBackward);
                } else if (ahead->vehicleState() == VehicleState::StoppedForTrafficLight) {
                    // Taking over the light state passes the wait back along a queue: the next
                    // vehicle sees StoppedForTrafficLight here too and waits rather than backs
                    // off.
                    SetState(VehicleState::StoppedForTrafficLight);
                }
            }
        } else {
            SetState(VehicleState::MovingBackward);
        }
        return;
    }
    if (other.CompareTag("TrafficLight")) {
        const TrafficLight* light = seenLight_.Get();
        if (light == nullptr) {
            platform::Log::WarningOnce("VehicleAI.stopLine",
                                       "A stop line tagged TrafficLight has no Traffic Light",
                                       &other);
            SetState(VehicleState::MovingForward);
            return;
        }
        if (debugVehicle) {
            platform::Log::Info("Collision: Traffic Light - " + std::string(TrafficSystemStateName(
                                                                    light->trafficSystemState())),
                                &Object());
        }
        // Yellow counts as stop, the same as red.
        SetState(light->trafficSystemState() == TrafficSystemStates::GreenLight
                     ? VehicleState::MovingForward
                     : VehicleState::StoppedForTrafficLight);
        return;
    }
    // The draw comes last, so only a parking vehicle at a bay marker uses up a random number. It
    // is repeated at each check while the ray meets the marker: at one in two per check, three
    // checks make parking 7 in 8 likely.
    if (other.CompareTag("Parking") && parkingVehicle && !parking_ &&
        GetWorld().GetRandom().RangeInclusive(0, 1) == 0) {
        if (debugVehicle) platform::Log::Info("Collision: Parking", &Object());
        Parking();
        return;
    }
    SetState(VehicleState::MovingForward);
}

void VehicleAI::UpdateSpeed(float deltaTime) {
    // The lower bounds set the states apart: 0 lets a stopping vehicle come to rest, -1 lets one
    // backing off reach 1 unit per second in reverse. Leaving reverse jumps to 0 or more at once,
    // since the clamp lifts any negative speed. maxMoveSpeed must not be negative, because
    // std::clamp needs its lower bound no greater than its upper.
    switch (vehicleState_) {
        case VehicleState::MovingForward:
            currentSpeed_ =
                std::clamp(currentSpeed_ + acceleration * deltaTime, 0.0f, maxMoveSpeed);
            break;
        case VehicleState::StoppedForTrafficLight:
        case VehicleState::StoppedForCollision:
            currentSpeed_ =
                std::clamp(currentSpeed_ - deceleration * deltaTime, 0.0f, maxMoveSpeed);
            break;
        case VehicleState::MovingBackward:
            currentSpeed_ =
                std::clamp(currentSpeed_ - deceleration * deltaTime, -1.0f, maxMoveSpeed);
            break;
    }
}

void VehicleAI::MoveVehicle(float deltaTime) {
    if (turningRight_) {
        Turn(platform::Vec3(0.0f, 1.0f, 0.0f), rotationRightSpeed, BlinkersRight, deltaTime);
    } else if (turningLeft_) {
        Turn(platform::Vec3(0.0f, -1.0f, 0.0f), rotationLeftSpeed, BlinkersLeft, deltaTime);
    } else {
        platform::Node& node = GetNode();
        node.SetPosition(node.Position() + node.Forward() * (currentSpeed_ * deltaTime));
    }
    SpinWheels(currentSpeed_ * deltaTime * kWheelDegreesPerUnit);
}

void VehicleAI::SpinWheels(float degrees) {
    platform::Node* front = FrontWheels.Get();
    if (front == nullptr) return;
    // Multiplying on the right turns the assembly about its own axis; negative degrees, from
    // reversing, spin it backwards. The back wheels copy the result, so without front wheels
    // neither pair turns.
    front->SetLocalRotation(front->LocalRotation() *
                            platform::AngleAxis(degrees, platform::Vec3(1.0f, 0.0f, 0.0f)));
    if (platform::Node* back = BackWheels.Get()) back->SetRotation(front->Rotation());
}

void VehicleAI::Turn(platform::Vec3 VectorDir, float rotationSpeed,
                     const platform::Ref<platform::SceneObject>& Blinkers, float deltaTime) {
    platform::Node& node = GetNode();
    const platform::Quat turn =
        platform::AngleAxis(currentSpeed_ * rotationSpeed * deltaTime, VectorDir);
    // Position and heading turn by the same angle, so the vehicle follows a circle round
    // direction_. The angle scales with the speed, so a halted vehicle stays where it is in the
    // turn. Normalizing keeps rounding errors from building up over many steps.
    node.SetPositionAndRotation(direction_ + turn * (node.Position() - direction_),
                                platform::Normalized(turn * node.Rotation()));
    const float angle = platform::Angle(node.Rotation(), finalRotation_);
    // Lamps flash only where the marker offered a choice. In each half second they are off for 0.2
    // and on for 0.3: time 3.1 leaves 0.1, off; 3.3 leaves 0.3, on.
    if (optionalDirection_)
        platform::SetActive(Blinkers, std::fmod(platform::Time::FixedTime(), 0.5) >= 0.2);
    // With remaining angles of 4, 1, then 2, the third step ends the turn. Speed must be positive,
    // because in reverse the angle grows although the heading has not been reached.
    if (angle > checkRotation_ && currentSpeed_ > 0.0f) {
        // The angle has started to grow again: the heading was passed, so land on it exactly.
        platform::SetActive(Blinkers, false);
        turningRight_ = false;
        turningLeft_ = false;
        node.SetRotation(finalRotation_);
    }
    checkRotation_ = angle;
}

void VehicleAI::OnTriggerEnter(const platform::Collision& collision) {
    platform::SceneObject* marker = collision.object.Get();
    if (marker == nullptr) return;
    if (marker->CompareTag("DirectionOption")) {
        if (debugVehicle) platform::Log::Info("Trigger: DirectionOption", &Object());
        OnDirectionOption(*marker);
    } else if (marker->CompareTag("Respawn")) {
        if (debugVehicle) platform::Log::Info("Trigger: Respawn", &Object());
        Respawn(*marker);
    }
}

void VehicleAI::OnDirectionOption(platform::SceneObject& marker) {
    // A turning vehicle's box may leave a marker and meet it again; turning once more from a
    // half-turned heading would end off the road.
    if (turningRight_ || turningLeft_) return;
    const platform::Ref<DirectionOption> option = marker.GetComponent<DirectionOption>();
    if (!option) {
        platform::Log::WarningOnce("VehicleAI.directionOption",
                                   "A marker tagged DirectionOption has no Direction Option",
                                   &marker);
        return;
    }
    const std::vector<platform::Ref<platform::Node>>& ways = option->Directions;
    // A marker without ways lets the vehicle drive on as it is.
    if (ways.empty()) return;
    const platform::Node* way = ways[static_cast<std::size_t>(GetWorld().GetRandom().RangeExclusive(
                                         0, static_cast<int>(ways.size())))]
                                    .Get();

    platform::Node& node = GetNode();
    if (currentSpeed_ > 0.0f) {
        const float yaw = platform::EulerAngles(node.Rotation()).y;
        // Snaps the heading to the nearest quarter turn, so errors left by earlier driving do not
        // carry into the next turn: yaw 93 gives 1.03, rounds to 1 and becomes 90.
        const float snapped = platform::RoundHalfEven(yaw / 90.0f) * 90.0f;
        node.SetPositionAndRotation(marker.GetNode().TransformPoint(kMarkerLanePoint),
                                    platform::Euler(0.0f, snapped, 0.0f));
    }
    optionalDirection_ = ways.size() > 1;
    if (way == nullptr) return;
    const std::string& name = way->Object().Name();
    if (name == "Right" || name == "Left") {
        const bool right = name == "Right";
        // No angle to the new heading exceeds 180, so the first step of Turn cannot take itself
        // for an overshoot.
        checkRotation_ = 180.0f;
        direction_ = way->Position();
        finalRotation_ = platform::LookRotation(right ? node.Right() : -node.Right(), node.Up());
        turningRight_ = right;
        turningLeft_ = !right;
    }
}

void VehicleAI::Respawn(const platform::SceneObject& marker) {
    const bool left = marker.Name() == "Respawn L";
    platform::Node& node = GetNode();
    node.SetPositionAndRotation(left ? kRespawnLeftPosition : kRespawnPosition,
                                platform::Euler(left ? kRespawnLeftEuler : kRespawnEuler));
    // A vehicle put down inside another could never see it (a ray does not meet a box it starts
    // in) and the two would drive on as one: wait further back, behind the one already there.
    for (int step = 0; step < kRespawnSteps && StartIsTaken(); ++step) {
        node.SetPosition(node.Position() - node.Forward() * kRespawnStep);
    }
}

bool VehicleAI::StartIsTaken() const {
    const platform::BoxCollider* body = body_.Get();
    if (body == nullptr) return false;
    const platform::Node& node = GetNode();
    const platform::Vec3 center = node.TransformPoint(body->Center());
    // OverlapBox takes half sizes in world scale: a box of 2 by 1 by 4 at scale 1 gives 1, 0.5 and
    // 2.
    const platform::Vec3 halfExtents = body->Size() * node.LossyScale() * 0.5f;
    std::array<platform::Ref<platform::Collider>, 8> found;
    const int count =
        platform::Physics::Of(GetWorld())
            .OverlapBox(center, halfExtents, node.Rotation(), 1u << kTrafficLayer, found);
    for (int i = 0; i < count; ++i) {
        const platform::Collider* other = found[static_cast<std::size_t>(i)].Get();
        // The vehicle's own collider can be among the hits and must not count as another.
        if (other != nullptr && &other->Object() != &Object() &&
            other->Object().CompareTag("Vehicle"))
            return true;
    }
    return false;
}

void VehicleAI::Parking() {
    wheelsSpeedWhileParking_ = 3.0f;
    parking_ = true;
    currentSpeed_ = maxMoveSpeed * 0.5f;
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (tweens == nullptr) return;
    platform::Node& node = GetNode();
    tweens->Rotate(node, platform::Euler(kBayEuler),
                   {.duration = kManoeuvreSeconds, .ease = platform::Ease::InOutQuad});
    // The two easings bend the path: at half time InQuad has covered a quarter of the way in x and
    // OutQuad three quarters in z, so most of the sideways move comes late.
    tweens->MoveX(node, kBayX, {.duration = kManoeuvreSeconds, .ease = platform::Ease::InQuad});
    tweens->MoveZ(node, kBayZ, {.duration = kManoeuvreSeconds, .ease = platform::Ease::OutQuad})
        .OnComplete(*this, &VehicleAI::StopMovingWheelsForParking);
    parkingTween_.Kill();
    // The stay is counted from the start of the manoeuvre and includes it.
    parkingTween_ = tweens->DelayedCall(*this, GetWorld().GetRandom().Range(4.0f, 7.0f),
                                        &VehicleAI::TryToUnpark, {.unscaled = true});
}

void VehicleAI::TryToUnpark() {
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (tweens == nullptr) return;
    const TrafficLight* light = parkingTrafficLight.Get();
    // A missing light counts as not green, so the vehicle stays and asks again after
    // kUnparkRetrySeconds.
    if (light == nullptr || light->trafficSystemState() != TrafficSystemStates::GreenLight) {
        parkingTween_ = tweens->DelayedCall(*this, kUnparkRetrySeconds, &VehicleAI::TryToUnpark,
                                            {.unscaled = true});
        return;
    }
    wheelsSpeedWhileParking_ = -3.0f;
    platform::Node& node = GetNode();
    tweens
        ->Rotate(node, platform::Quat(1.0f, 0.0f, 0.0f, 0.0f),
                 {.duration = kManoeuvreSeconds, .ease = platform::Ease::InOutQuad})
        .OnComplete(*this, &VehicleAI::Unparking);
    // The easings are swapped against Parking, so the way out bends the other way round: x leads
    // and z follows.
    tweens->MoveX(node, kBayExitX,
                  {.duration = kManoeuvreSeconds, .ease = platform::Ease::OutQuad});
    tweens->MoveZ(node, kBayExitZ, {.duration = kManoeuvreSeconds, .ease = platform::Ease::InQuad});
}

void VehicleAI::Unparking() {
    wheelsSpeedWhileParking_ = 0.0f;
    // Update resumes with the half of maxMoveSpeed that Parking stored, and speeds up or brakes
    // from there.
    parking_ = false;
}

void VehicleAI::StopMovingWheelsForParking() {
    wheelsSpeedWhileParking_ = 0.0f;
}

void VehicleAI::ShowBlinkers(bool left, bool right) {
    platform::SetActive(BlinkersLeft, left);
    platform::SetActive(BlinkersRight, right);
}

}  // namespace Kestrova::Quennet
