#pragma once
// Traffic lights: one light post, the groups of posts that are green together, and the intersection
// that gives each group its turn.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/tween.h"

namespace platform {
template <class T>
class Schema;
template <class E>
struct EnumNames;
}  // namespace platform

namespace Kestrova::Quennet {

/// The state a light shows to vehicles. Pedestrians see green only while vehicles see red.
enum class TrafficSystemStates : std::int32_t { GreenLight = 0, RedLight = 1, YellowLight = 2 };

/// The name of a state as it appears in logs and scene data ("GreenLight", ...).
std::string_view TrafficSystemStateName(TrafficSystemStates state);

/// One light post: three lamps for vehicles and two for pedestrians. Its object may also carry the
/// stop line (a collider on layer 29 tagged "TrafficLight") that vehicles' rays read.
class TrafficLight final : public platform::Component {
public:
    static void Describe(platform::Schema<TrafficLight>& s);

    /// Shows newLightState on the vehicle lamps and its opposite on the pedestrian lamps.
    void SetLight(TrafficSystemStates newLightState);
    /// The state vehicles see.
    TrafficSystemStates trafficSystemState() const { return trafficSystemState_; }

    platform::Ref<platform::SceneObject> Vehicles_Red;
    platform::Ref<platform::SceneObject> Vehicles_Yellow;
    platform::Ref<platform::SceneObject> Vehicles_Green;
    platform::Ref<platform::SceneObject> Pedestrians_Red;
    platform::Ref<platform::SceneObject> Pedestrians_Green;

private:
    TrafficSystemStates trafficSystemState_ = TrafficSystemStates::GreenLight;
};

/// The lights that show green together: every TrafficLight on this object and below it.
class TrafficLightsGroup final : public platform::Component {
public:
    void Awake() override;

    /// Every light green when isGreenLight, else every light red.
    void UpdateLightState(bool isGreenLight);
    /// Turns the group's green lights yellow; red ones stay red.
    void SetYellowLight();
    const std::vector<platform::Ref<TrafficLight>>& trafficLights() const { return trafficLights_; }

private:
    std::vector<platform::Ref<TrafficLight>> trafficLights_;
};

/// Runs the light cycle of one intersection: each group in turn is green for three quarters of
/// switchTime, yellow for the last quarter, and red while the others have their turns. The cycle
/// counts real (unscaled) seconds.
class TrafficSystemIntersection final : public platform::Component {
public:
    static void Describe(platform::Schema<TrafficSystemIntersection>& s);
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    /// Gives the next group its turn and schedules the yellow and the end of the turn.
    void UpdateIntersection();
    /// Turns the green group yellow.
    void UpdateYellowLights();

    const std::vector<platform::Ref<TrafficLightsGroup>>& trafficLightsGroups() const {
        return trafficLightsGroups_;
    }
    /// Index of the group that has (or last had) green.
    int activeGroupNum() const { return activeGroupNum_; }

    /// Seconds of one group's turn.
    float switchTime = 8.0f;

private:
    std::vector<platform::Ref<TrafficLightsGroup>> trafficLightsGroups_;
    platform::TweenHandle updateIntersectionTween_;
    platform::TweenHandle updateYellowLightTween_;
    std::int32_t activeGroupNum_ = 0;
    bool isGameStarted_ = false;
};

}  // namespace Kestrova::Quennet

namespace platform {
template <>
struct EnumNames<Kestrova::Quennet::TrafficSystemStates> {
    static constexpr std::array<std::pair<std::string_view, int>, 3> values{
        {{"GreenLight", 0}, {"RedLight", 1}, {"YellowLight", 2}}};
};
}  // namespace platform
