#pragma once

namespace platform {
class Registry;
}

namespace Kestrova::Quennet {
/// Registers the interaction framework's components: interactables, touch reactions and
/// properties, receivers, logic lockers and storage.
void RegisterInteractionComponents(platform::Registry& registry);
}  // namespace Kestrova::Quennet
