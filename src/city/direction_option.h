#pragma once
// A turning marker on the road: the ways a vehicle may take there.
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/node.h"

namespace platform {
template <class T>
class Schema;
}

namespace Kestrova::Quennet {

/// Carried by a trigger collider tagged "DirectionOption". A way named "Right" is a right turn, one
/// named "Left" a left turn, any other name straight on; the way's world position is the pivot of
/// the turn. A marker with no ways lets vehicles drive straight on.
class DirectionOption final : public platform::Component {
public:
    static void Describe(platform::Schema<DirectionOption>& s);

    std::vector<platform::Ref<platform::Node>> Directions;
};

}  // namespace Kestrova::Quennet
