/*
 * Fills in a street's shared data and sets its pedestrians walking. Awake gathers the pedestrians
 * and turns ten holder nodes into point lists, which the accessors hand out by reference. Two
 * calls can start the walking, and isInitialized_ decides between them: it is false until Start,
 * so the first activation leaves the work to Start, and each later activation does it in OnEnable.
 * The lights, doors, speed and delays are only registered here, by Describe; no other method here
 * uses them.
 */
#include "city/pedestrians_controller.h"

#include <algorithm>

#include "city/city_pedestrian_ai.h"
#include "city/waypoints_holder.h"
#include "platform/data/registry.h"
#include "platform/scene/scene_object.h"

namespace Kestrova::Quennet {

void PedestriansController::Describe(platform::Schema<PedestriansController>& s) {
    using C = PedestriansController;
    s.Field("WaypointsHolder_pathToBuilding1", &C::WaypointsHolder_pathToBuilding1,
            "holder of the path StartPoint to Building1");
    s.Field("WaypointsHolder_pathToBuilding2", &C::WaypointsHolder_pathToBuilding2,
            "holder of the path Crosswalk2 to Building2");
    s.Field("WaypointsHolder_pathToBuilding3", &C::WaypointsHolder_pathToBuilding3,
            "holder of the path PostCrosswalk2 to Building3");
    s.Field("WaypointsHolder_pathToCrosswalk1", &C::WaypointsHolder_pathToCrosswalk1,
            "holder of crossing 1, StartPoint to PostCrosswalk1");
    s.Field("WaypointsHolder_pathToCrosswalk2", &C::WaypointsHolder_pathToCrosswalk2,
            "holder of crossing 2, Crosswalk2 to PostCrosswalk2");
    s.Field("WaypointsHolder_pathToWorks", &C::WaypointsHolder_pathToWorks,
            "holder of the path PostCrosswalk2 to Works");
    s.Field("WaypointsHolder_pathToATM", &C::WaypointsHolder_pathToATM,
            "holder of the path StartPoint to ATM");
    s.Field("WaypointsHolder_pathToClub", &C::WaypointsHolder_pathToClub,
            "holder of the path PostCrosswalk1 to Club");
    s.Field("WaypointsHolder_pathToBus", &C::WaypointsHolder_pathToBus,
            "holder of the path PostCrosswalk1 to Bus");
    s.Field("WaypointsHolder_pathToLeft", &C::WaypointsHolder_pathToLeft,
            "holder of the path StartPoint to Crosswalk2");
    s.Field("trafficLight1", &C::trafficLight1, "the vehicles' light that governs crossing 1");
    s.Field("trafficLight2", &C::trafficLight2, "the vehicles' light that governs crossing 2");
    s.Field("doorBuilding1", &C::doorBuilding1,
            "the hinged door of building 1, closed at local rotation (0, 0, 0)");
    s.Field("doorBuilding2", &C::doorBuilding2,
            "the hinged door of building 2, closed at local rotation (0, 0, 0)");
    s.Field("doorBuilding3", &C::doorBuilding3,
            "the hinged door of building 3, closed at local rotation (0, 0, 0)");
    s.Field("speed", &C::speed, "walking speed of every pedestrian, units per second");
    s.Field("minDelay", &C::minDelay, "shortest stay at a destination, seconds of real time");
    s.Field("maxDelay", &C::maxDelay, "longest stay at a destination, seconds of real time");
}

void PedestriansController::Awake() {
    // Emptied first, so that running Awake again starts from no pedestrians and cannot leave old
    // references in the list.
    pedestrians_.clear();
    Object().GetComponentsInChildren<CityPedestrianAI>(pedestrians_, true);
    // Sampled once: moving a waypoint later changes nothing.
    SampleWaypoints(WaypointsHolder_pathToBuilding1, pathToBuilding1_);
    SampleWaypoints(WaypointsHolder_pathToBuilding2, pathToBuilding2_);
    SampleWaypoints(WaypointsHolder_pathToBuilding3, pathToBuilding3_);
    SampleWaypoints(WaypointsHolder_pathToCrosswalk1, pathToCrosswalk1_);
    SampleWaypoints(WaypointsHolder_pathToCrosswalk2, pathToCrosswalk2_);
    SampleWaypoints(WaypointsHolder_pathToWorks, pathToWorks_);
    SampleWaypoints(WaypointsHolder_pathToATM, pathToATM_);
    SampleWaypoints(WaypointsHolder_pathToClub, pathToClub_);
    SampleWaypoints(WaypointsHolder_pathToBus, pathToBus_);
    SampleWaypoints(WaypointsHolder_pathToLeft, pathToLeft_);
    longestPath_ = 0;
    // The braces hold pointers, so no path is copied. A path added to the class must be added here
    // as well, or longestPath_ can come out smaller than that path. With paths of 4, 9 and 6
    // points the result is 9; if all are empty it stays 0.
    for (const std::vector<platform::Vec3>* path :
         {&pathToBuilding1_, &pathToBuilding2_, &pathToBuilding3_, &pathToCrosswalk1_,
          &pathToCrosswalk2_, &pathToWorks_, &pathToATM_, &pathToClub_, &pathToBus_,
          &pathToLeft_}) {
        longestPath_ = std::max(longestPath_, path->size());
    }
}

void PedestriansController::OnEnable() {
    // Start has not run on the first activation; going on here would call SetPath now and again
    // from Start.
    if (!isInitialized_) return;
    for (const platform::Ref<CityPedestrianAI>& pedestrian : pedestrians_) {
        if (CityPedestrianAI* p = pedestrian.Get()) {
            // Reset comes before SetPath, so the new walk is set up from the reset state and not
            // from wherever the last one broke off.
            p->Reset();
            p->SetPath();
        }
    }
}

void PedestriansController::Start() {
    // Set before the loop, so isInitialized() already answers true while the SetPath calls run.
    isInitialized_ = true;
    for (const platform::Ref<CityPedestrianAI>& pedestrian : pedestrians_) {
        if (CityPedestrianAI* p = pedestrian.Get()) p->SetPath();
    }
}

}  // namespace Kestrova::Quennet
