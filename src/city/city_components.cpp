#include "city/city_components.h"

#include "city/direction_option.h"
#include "city/traffic_light.h"
#include "city/vehicle_ai.h"
#include "platform/data/registry.h"

namespace Kestrova::Quennet {

void RegisterCityComponents(platform::Registry& r) {
    r.Add<TrafficLight>("TrafficLight");
    r.Add<TrafficLightsGroup>("TrafficLightsGroup");
    r.Add<TrafficSystemIntersection>("TrafficSystemIntersection");
    r.Add<DirectionOption>("DirectionOption");
    r.Add<VehicleAI>("VehicleAI");
}

}  // namespace Kestrova::Quennet
