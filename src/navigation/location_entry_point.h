#pragma once
// The arrival side of a move: the steps that bring the camera into the destination location.
#include <cstdint>
#include <vector>

#include "navigation/navigation_step.h"
#include "platform/data/registry.h"
#include "platform/scene/component.h"

namespace Kestrova::Quennet::Navigation {

class LocationNavigationController;

/// One way into a location. Its steps (the navigation steps on its own object, in component order)
/// run when a button's own steps are done; the move ends after the last.
class LocationEntryPoint final : public platform::Component {
public:
    static void Describe(platform::Schema<LocationEntryPoint>& s);

    /// Collects the steps on this object.
    void Awake() override;
    /// Prepares and runs the entry steps; ends the move after the last (at once without steps).
    void LocationNavigationButtonSequenceEnded();

    const std::vector<platform::Ref<LocationNavigationStep>>& entryPointNavigationSteps() const { return steps_; }
    /// The next step to start.
    std::int32_t stepNum() const { return stepNum_; }

    /// The location this entry point leads into.
    platform::Ref<LocationNavigationController> location;

private:
    void ContinueSteps();

    std::vector<platform::Ref<LocationNavigationStep>> steps_;
    std::int32_t stepNum_ = 0;
};

/// Runs entryPoint's entry steps when a button's own part of the move is done; ends the move at
/// once when the entry point has gone, so input always comes back.
void EnterThrough(const platform::Ref<LocationEntryPoint>& entryPoint);

}  // namespace Kestrova::Quennet::Navigation
