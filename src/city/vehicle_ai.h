#pragma once
// A vehicle that drives its lane on its own: it looks ahead with a ray, stops at red and yellow
// stop lines, keeps its distance from the vehicle in front, turns at markers and may park.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "city/traffic_light.h"
#include "platform/audio/audio_source.h"
#include "platform/math/types.h"
#include "platform/physics/collider.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/tween.h"

namespace platform {
template <class T>
class Schema;
template <class E>
struct EnumNames;
struct Collision;
}  // namespace platform

namespace Kestrova::Quennet {

/// What the last look ahead decided.
enum class VehicleState : std::int32_t {
    MovingForward = 0,
    MovingBackward = 1,
    StoppedForTrafficLight = 2,
    StoppedForCollision = 3,
};

/// One vehicle, on the object of its body collider (layer 29, tagged "Vehicle"), which is a trigger
/// so that it meets the road's markers.
class VehicleAI final : public platform::Component {
public:
    static void Describe(platform::Schema<VehicleAI>& s);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(const platform::Collision& collision) override;

    /// What the vehicle is doing, as the last look ahead decided.
    VehicleState vehicleState() const { return vehicleState_; }
    /// Signed speed along the forward axis, units per second.
    float currentSpeed() const { return currentSpeed_; }
    bool parking() const { return parking_; }
    bool turningRight() const { return turningRight_; }
    bool turningLeft() const { return turningLeft_; }
    /// The heading at the end of the current (or last) turn.
    platform::Quat finalRotation() const { return finalRotation_; }

    // The road's fixed places. A vehicle passing "Respawn L" starts the lane towards negative x
    // again; any other end marker starts the lane towards positive x.
    static constexpr platform::Vec3 kRespawnLeftPosition{70.0f, 0.0f, 0.08f};
    static constexpr platform::Vec3 kRespawnLeftEuler{0.0f, -90.0f, 0.08f};
    static constexpr platform::Vec3 kRespawnPosition{-70.0f, 0.0f, -4.1f};
    static constexpr platform::Vec3 kRespawnEuler{0.0f, 90.0f, 0.08f};
    /// Where a turning marker puts a moving vehicle, in the marker's own space.
    static constexpr platform::Vec3 kMarkerLanePoint{-10.5f, 0.0f, -2.1f};
    /// The parking bay (world x, z and heading) and the point the vehicle backs out to.
    static constexpr float kBayX = 16.6f;
    static constexpr float kBayZ = -20.0f;
    static constexpr platform::Vec3 kBayEuler{0.0f, 90.0f, 0.0f};
    static constexpr float kBayExitX = 12.3f;
    static constexpr float kBayExitZ = -24.0f;
    /// Physics layer of everything the forward ray looks for.
    static constexpr int kTrafficLayer = 29;
    /// Length of the forward ray, units.
    static constexpr float kLookAhead = 5.0f;
    static constexpr float rotationRightSpeed = 8.0f;
    static constexpr float rotationLeftSpeed = 5.0f;

    float acceleration = 1.5f;
    float deceleration = 10.0f;
    float maxMoveSpeed = 5.0f;
    platform::Ref<platform::Node> FrontWheels;
    platform::Ref<platform::Node> BackWheels;
    platform::Ref<platform::SceneObject> BlinkersLeft;
    platform::Ref<platform::SceneObject> BlinkersRight;
    /// Lit while the vehicle brakes, stands or backs off.
    platform::Ref<platform::SceneObject> BrakeLights;
    bool parkingVehicle = false;
    platform::Ref<TrafficLight> parkingTrafficLight;
    /// Plays when the vehicle starts backing off from the one in front.
    platform::Ref<platform::AudioSource> horn;
    bool debugVehicle = false;

private:
    // Squared distances to the vehicle seen ahead: beyond the far one it is ignored unless it is
    // itself backing off, between the two this vehicle stops, inside the near one it backs off.
    static constexpr float kFarDistanceSq = 50.0f;
    static constexpr float kNearDistanceSq = 30.0f;
    static constexpr float kManoeuvreSeconds = 2.0f;
    static constexpr float kWheelDegreesPerUnit = 90.0f;
    static constexpr float kUnparkRetrySeconds = 0.5f;
    // How far back along its lane a vehicle waits when its lane's start is taken, and how often.
    static constexpr float kRespawnStep = 1.0f;
    static constexpr int kRespawnSteps = 12;

    void CheckForObstacles();
    void UpdateSpeed(float deltaTime);
    void MoveVehicle(float deltaTime);
    void Turn(platform::Vec3 VectorDir, float rotationSpeed,
              const platform::Ref<platform::SceneObject>& Blinkers, float deltaTime);
    void SpinWheels(float degrees);
    void OnDirectionOption(platform::SceneObject& marker);
    void Respawn(const platform::SceneObject& marker);
    bool StartIsTaken() const;
    void Parking();
    void TryToUnpark();
    void Unparking();
    void StopMovingWheelsForParking();
    void SetState(VehicleState state);
    void ShowBlinkers(bool left, bool right);

    platform::Ref<platform::BoxCollider> body_;
    float currentSpeed_ = 5.0f;
    platform::Vec3 direction_{0.0f};
    platform::Quat finalRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    float checkRotation_ = 0.0f;
    platform::Vec3 startingPosition_{0.0f};
    platform::Quat startingRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    platform::TweenHandle parkingTween_;
    bool turningRight_ = false;
    bool turningLeft_ = false;
    bool parking_ = false;
    float wheelsSpeedWhileParking_ = 0.0f;
    bool optionalDirection_ = false;
    std::int32_t updaterCount_ = 0;
    VehicleState vehicleState_ = VehicleState::MovingForward;

    // The components last found on what the ray hit, so a vehicle queueing behind another does
    // not look them up again every check.
    platform::Ref<platform::Collider> seenCollider_;
    platform::Ref<VehicleAI> seenVehicle_;
    platform::Ref<TrafficLight> seenLight_;
};

}  // namespace Kestrova::Quennet

namespace platform {
template <>
struct EnumNames<Kestrova::Quennet::VehicleState> {
    static constexpr std::array<std::pair<std::string_view, int>, 4> values{
        {{"MovingForward", 0},
         {"MovingBackward", 1},
         {"StoppedForTrafficLight", 2},
         {"StoppedForCollision", 3}}};
};
}  // namespace platform
