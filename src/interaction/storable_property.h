#pragma once
// Interactables that storages hold in their slots.
#include "interaction/interactable_property.h"

namespace Kestrova::Quennet {

/// Makes an interactable storable.
class StorableProperty : public InteractableProperty {
public:
    static void Describe(platform::Schema<StorableProperty>& s);
};

}  // namespace Kestrova::Quennet
