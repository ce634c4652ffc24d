/*
 * Copies the world positions of a holder node's children into a caller's vector, and registers the
 * holder's authoring field for both component types.
 */
#include "city/waypoints_holder.h"

#include "platform/data/registry.h"

namespace Kestrova::Quennet {

void WaypointsHolder::Describe(platform::Schema<WaypointsHolder>& s) {
    s.Field("drawLines", &WaypointsHolder::drawLines,
            "draws the path between the children while authoring");
}

void Waypoint::Describe(platform::Schema<Waypoint>& s) {
    s.Base<WaypointsHolder>();
}

void SampleWaypoints(const platform::Ref<platform::Node>& holder,
                     std::vector<platform::Vec3>& path) {
    // Emptied before the null test, so a missing holder cannot leave the previous path behind.
    path.clear();
    const platform::Node* node = holder.Get();
    if (node == nullptr) return;
    path.reserve(node->ChildCount());
    for (const platform::Node* child : node->Children()) path.push_back(child->Position());
}

}  // namespace Kestrova::Quennet
