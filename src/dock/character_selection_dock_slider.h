#pragma once
// The bar of the character dock. This form carries what navigation needs: closing the bar at the
// start of a move.
#include "platform/data/registry.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"

namespace Kestrova::Quennet {

/// The sliding bar that opens and closes the character dock.
class CharacterSelectionDockSlider final : public platform::Component {
public:
    static void Describe(platform::Schema<CharacterSelectionDockSlider>& s);

    /// Lowers an open bar (nothing when closed), with the close sound when shouldPlaySound.
    void CloseDock(bool shouldPlaySound = true);

    /// The bar; its local y is its height.
    platform::Ref<platform::Node> dockTransform;
    bool dockOpened = false;

    static constexpr float kCollapsedPosition = 0.0f;
    static constexpr float kCloseSeconds = 0.5f;
};

}  // namespace Kestrova::Quennet
