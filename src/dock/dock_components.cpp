/*
 * Adds the character dock's component classes to the registry passed in, each under a text name
 * equal to its class name. It is a flat list with no duplicate check of its own, and it keeps no
 * state.
 */
#include "dock/dock_components.h"

#include "dock/character_selection_button.h"
#include "dock/character_selection_dock.h"
#include "dock/character_selection_dock_slider.h"
#include "platform/data/registry.h"

namespace Kestrova::Quennet {

void RegisterDockComponents(platform::Registry& r) {
    r.Add<CharacterSelectionDock>("CharacterSelectionDock");
    r.Add<CharacterSelectionDetector>("CharacterSelectionDetector");
    r.Add<CharacterSelectionButton>("CharacterSelectionButton");
    r.Add<CharacterSelectionButtonTouchDetector>("CharacterSelectionButtonTouchDetector");
    r.Add<CharacterSelectionArrowTouchDetector>("CharacterSelectionArrowTouchDetector");
    r.Add<CharacterSelectionDockSlider>("CharacterSelectionDockSlider");
}

}  // namespace Kestrova::Quennet
