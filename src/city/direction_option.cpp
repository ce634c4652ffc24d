#include "city/direction_option.h"

#include "platform/data/registry.h"

namespace Kestrova::Quennet {

void DirectionOption::Describe(platform::Schema<DirectionOption>& s) {
    s.Field(
        "Directions", &DirectionOption::Directions,
        "the ways a vehicle may take here; \"Right\" and \"Left\" turn about the way's position");
}

}  // namespace Kestrova::Quennet
