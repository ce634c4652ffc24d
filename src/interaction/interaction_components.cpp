#include "interaction/interaction_components.h"

#include "interaction/interactable.h"
#include "interaction/interactable_property.h"
#include "interaction/logic_locker_collider.h"
#include "interaction/receiver_reaction.h"
#include "interaction/storable_property.h"
#include "platform/data/registry.h"

namespace Kestrova::Quennet {

void RegisterInteractionComponents(platform::Registry& r) {
    r.Add<Interactable>("Interactable");
    r.Add<LogicLockerCollider>("LogicLockerCollider");
    r.Add<StorableProperty>("StorableProperty");
    r.Add<DisposableProperty>("DisposableProperty");
    r.Add<CharacterProperty>("CharacterProperty");
    r.Add<ConsumableProperty>("ConsumableProperty");
    r.Add<CharacterInteraction>("CharacterInteraction");
    r.Add<WearableProperty>("WearableProperty");
    r.Add<OutfitProperty>("OutfitProperty");
    r.Add<EdibleProperty>("EdibleProperty");
    r.Add<DrinkableProperty>("DrinkableProperty");
}

}  // namespace Kestrova::Quennet
