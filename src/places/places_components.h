#pragma once

namespace platform {
class Registry;
}

namespace Kestrova::Quennet {
/// Registers the scenery reactions: tap reactions, every generic feedback action and the sliding
/// wardrobe doors.
void RegisterPlacesComponents(platform::Registry& registry);
}  // namespace Kestrova::Quennet
