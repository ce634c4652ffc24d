#include "interaction/storable_property.h"

#include "platform/data/registry.h"

namespace Kestrova::Quennet {

void StorableProperty::Describe(platform::Schema<StorableProperty>& s) { s.Base<InteractableProperty>(); }

}  // namespace Kestrova::Quennet
