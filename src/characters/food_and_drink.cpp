/*
 * Registers three types that add no fields of their own, so for each the schema records just the
 * base it extends.
 */
#include "characters/food_and_drink.h"

#include "platform/data/registry.h"

namespace Kestrova::Quennet {

void ConsumableProperty::Describe(platform::Schema<ConsumableProperty>& s) {
    s.Base<InteractableProperty>();
}
void EdibleProperty::Describe(platform::Schema<EdibleProperty>& s) {
    s.Base<CharacterInteraction>();
}
void DrinkableProperty::Describe(platform::Schema<DrinkableProperty>& s) {
    s.Base<CharacterInteraction>();
}

}  // namespace Kestrova::Quennet
