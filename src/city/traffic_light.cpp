/*
 * Drives a junction's lamps through a repeating cycle. The intersection picks the active group and
 * passes green or red down to the groups, which pass it to their lights, and SetLight switches the
 * lamps. Two delayed calls keep it going: one turns green lights yellow late in the turn, the
 * other calls UpdateIntersection again, which schedules the next pair. Both handles are killed on
 * disabling, so the cycle rests while the component is off.
 */
#include "city/traffic_light.h"

#include "platform/data/registry.h"
#include "platform/scene/log.h"

namespace Kestrova::Quennet {

// Looks the value up in the EnumNames table, so a new state needs an entry there; a value with no
// entry comes back as GreenLight.
std::string_view TrafficSystemStateName(TrafficSystemStates state) {
    for (const auto& [name, value] : platform::EnumNames<TrafficSystemStates>::values) {
        if (value == static_cast<int>(state)) return name;
    }
    return "GreenLight";
}

void TrafficLight::Describe(platform::Schema<TrafficLight>& s) {
    s.Field("Vehicles_Red", &TrafficLight::Vehicles_Red, "red lamp for vehicles");
    s.Field("Vehicles_Yellow", &TrafficLight::Vehicles_Yellow, "yellow lamp for vehicles");
    s.Field("Vehicles_Green", &TrafficLight::Vehicles_Green, "green lamp for vehicles");
    s.Field("Pedestrians_Red", &TrafficLight::Pedestrians_Red, "red lamp for pedestrians");
    s.Field("Pedestrians_Green", &TrafficLight::Pedestrians_Green, "green lamp for pedestrians");
}

void TrafficLight::SetLight(TrafficSystemStates newLightState) {
    trafficSystemState_ = newLightState;
    // Both pedestrian lamps follow this one flag, so yellow for vehicles already means red for
    // pedestrians.
    const bool red = newLightState == TrafficSystemStates::RedLight;
    platform::SetActive(Vehicles_Red, red);
    platform::SetActive(Vehicles_Yellow, newLightState == TrafficSystemStates::YellowLight);
    platform::SetActive(Vehicles_Green, newLightState == TrafficSystemStates::GreenLight);
    platform::SetActive(Pedestrians_Green, red);
    platform::SetActive(Pedestrians_Red, !red);
}

void TrafficLightsGroup::Awake() {
    trafficLights_.clear();
    Object().GetComponentsInChildren<TrafficLight>(trafficLights_, true);
}

void TrafficLightsGroup::UpdateLightState(bool isGreenLight) {
    const TrafficSystemStates state =
        isGreenLight ? TrafficSystemStates::GreenLight : TrafficSystemStates::RedLight;
    for (const platform::Ref<TrafficLight>& light : trafficLights_) {
        if (TrafficLight* l = light.Get()) l->SetLight(state);
    }
}

void TrafficLightsGroup::SetYellowLight() {
    for (const platform::Ref<TrafficLight>& light : trafficLights_) {
        TrafficLight* l = light.Get();
        // The check on green lets the caller address all groups at once: lights waiting on red
        // keep red.
        if (l != nullptr && l->trafficSystemState() == TrafficSystemStates::GreenLight) {
            l->SetLight(TrafficSystemStates::YellowLight);
        }
    }
}

void TrafficSystemIntersection::Describe(platform::Schema<TrafficSystemIntersection>& s) {
    s.Field("switchTime", &TrafficSystemIntersection::switchTime,
            "length of one group's turn, seconds");
}

void TrafficSystemIntersection::Awake() {
    trafficLightsGroups_.clear();
    Object().GetComponentsInChildren<TrafficLightsGroup>(trafficLightsGroups_, true);
}

void TrafficSystemIntersection::OnEnable() {
    // The first activation waits for Start; a later one skips to the next group at once.
    if (isGameStarted_) UpdateIntersection();
}

void TrafficSystemIntersection::Start() {
    isGameStarted_ = true;
    UpdateIntersection();
}

void TrafficSystemIntersection::OnDisable() {
    updateIntersectionTween_.Kill();
    updateYellowLightTween_.Kill();
}

void TrafficSystemIntersection::UpdateIntersection() {
    const int groups = static_cast<int>(trafficLightsGroups_.size());
    // Returning here also avoids a remainder by zero below; nothing is scheduled, so the cycle
    // stays stopped until UpdateIntersection is called again.
    if (groups == 0) {
        platform::Log::WarningOnce(
            "TrafficSystemIntersection.groups",
            "Traffic System Intersection has no Traffic Lights Group below it", &Object());
        return;
    }
    // The index moves on before use and starts at 0, so with three groups the turns go 1, 2, 0, 1;
    // a single group gets 0 each time.
    activeGroupNum_ = (activeGroupNum_ + 1) % groups;
    for (int i = 0; i < groups; ++i) {
        if (TrafficLightsGroup* group = trafficLightsGroups_[static_cast<std::size_t>(i)].Get()) {
            group->UpdateLightState(i == activeGroupNum_);
        }
    }
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (tweens == nullptr) return;
    // Dropping both pending calls first keeps a single cycle alive even when UpdateIntersection is
    // called early from outside.
    updateYellowLightTween_.Kill();
    updateIntersectionTween_.Kill();
    // With switchTime 8 the yellow comes after 6 seconds and the next turn after 8.
    updateYellowLightTween_ =
        tweens->DelayedCall(*this, switchTime * 0.75f,
                            &TrafficSystemIntersection::UpdateYellowLights, {.unscaled = true});
    updateIntersectionTween_ = tweens->DelayedCall(
        *this, switchTime, &TrafficSystemIntersection::UpdateIntersection, {.unscaled = true});
}

void TrafficSystemIntersection::UpdateYellowLights() {
    for (const platform::Ref<TrafficLightsGroup>& group : trafficLightsGroups_) {
        if (TrafficLightsGroup* g = group.Get()) g->SetYellowLight();
    }
}

}  // namespace Kestrova::Quennet
