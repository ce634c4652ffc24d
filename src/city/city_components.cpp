/*
 * Adds the traffic, vehicle and pedestrian components to the given registry, each under a string
 * that spells its class name. IntroClothes is registered separately from CityPedestrian because
 * the outfits are components in their own right, which the pedestrian collects from its own
 * object.
 */
#include "city/city_components.h"

#include "city/city_pedestrian.h"
#include "city/city_pedestrian_ai.h"
#include "city/direction_option.h"
#include "city/pedestrians_controller.h"
#include "city/traffic_light.h"
#include "city/vehicle_ai.h"
#include "city/waypoints_holder.h"
#include "platform/data/registry.h"

namespace Kestrova::Quennet {

void RegisterCityComponents(platform::Registry& r) {
    r.Add<TrafficLight>("TrafficLight");
    r.Add<TrafficLightsGroup>("TrafficLightsGroup");
    r.Add<TrafficSystemIntersection>("TrafficSystemIntersection");
    r.Add<DirectionOption>("DirectionOption");
    r.Add<VehicleAI>("VehicleAI");
    r.Add<WaypointsHolder>("WaypointsHolder");
    r.Add<Waypoint>("Waypoint");
    r.Add<PedestriansController>("PedestriansController");
    r.Add<CityPedestrianAI>("CityPedestrianAI");
    r.Add<CityPedestrian>("CityPedestrian");
    r.Add<IntroClothes>("IntroClothes");
}

}  // namespace Kestrova::Quennet
