#pragma once
// The waypoint model of the street's walking paths: a holder object whose direct children, in
// child order, are the waypoints. Only the children's world positions matter.
#include <span>
#include <vector>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"

namespace platform {
template <class T>
class Schema;
}

namespace Kestrova::Quennet {

/// Marks a path holder. drawLines is an authoring aid for editors and changes nothing at run time.
class WaypointsHolder : public platform::Component {
public:
    static void Describe(platform::Schema<WaypointsHolder>& s);

    bool drawLines = true;
};

/// Marks a single waypoint object; adds nothing to the holder.
class Waypoint final : public WaypointsHolder {
public:
    static void Describe(platform::Schema<Waypoint>& s);
};

/// The world positions of holder's direct children, in child order, written into path (which is
/// emptied first; an empty holder Ref gives an empty path).
void SampleWaypoints(const platform::Ref<platform::Node>& holder,
                     std::vector<platform::Vec3>& path);

}  // namespace Kestrova::Quennet
