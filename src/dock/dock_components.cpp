#include "dock/dock_components.h"

#include "dock/character_selection_dock_slider.h"
#include "platform/data/registry.h"

namespace Kestrova::Quennet {

void RegisterDockComponents(platform::Registry& r) {
    r.Add<CharacterSelectionDockSlider>("CharacterSelectionDockSlider");
}

}  // namespace Kestrova::Quennet
