#pragma once
// The contract of a navigation step: one small scripted action of a move (a camera glide, a curtain
// fade, a prop that opens), run in order from a button's or an entry point's list.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/data/registry.h"
#include "platform/scene/component.h"
#include "platform/time/callback.h"
#include "platform/tween/tween.h"

namespace platform {
class Image;
class Node;
}  // namespace platform

namespace Kestrova::Quennet {
class CP_CameraPath;
}

namespace Kestrova::Quennet::Navigation {

/// The hand-over from one scripted step to the next: the continuation, called at most once, and
/// the delayed call that will call it.
struct StepHandOver {
    /// Calls the continuation, once; later calls do nothing.
    void Complete();
    /// Kills the pending delayed call.
    void Cancel() const { delayedCall.Kill(); }

    platform::Callback<> next;
    platform::TweenHandle delayedCall;
};

/// Warns once for component that a setting it needs is missing: it does nothing and the move goes
/// on.
void WarnMissingSetting(const platform::Component& component, std::string_view setting);

/// Starts the step at index and moves index on first, so that a step handing over at once cannot
/// start itself again. Steps that are gone are skipped. False when the list is done.
template <class Step>
bool StartNextStep(const std::vector<platform::Ref<Step>>& steps, std::int32_t& index, const platform::Callback<>& next,
                   void (Step::*start)(platform::Callback<>)) {
    while (index >= 0 && static_cast<std::size_t>(index) < steps.size()) {
        Step* step = steps[static_cast<std::size_t>(index)].Get();
        ++index;
        if (step != nullptr) {
            (step->*start)(next);
            return true;
        }
    }
    return false;
}

/// Base of every navigation step. The next step is due delayForNextStep seconds (unscaled) after
/// this one starts; a step that ends itself hands over when its own animation is done instead.
class LocationNavigationStep : public platform::Component {
public:
    static void Describe(platform::Schema<LocationNavigationStep>& s);

    /// Called on every step of a list before the list runs; a hook for preparation.
    virtual void SetupStep() {}
    /// Schedules the hand-over after delayForNextStep, then plays the step.
    void StartStep(platform::Callback<> onCompleteTransition);
    /// The step's own action.
    virtual void PlayStepTransition() {}
    /// Kills the pending hand-over.
    void CancelNextTransition() { handOver_.Cancel(); }

    float delayForNextStep = 0.0f;

protected:
    /// Hands over to the next step now (once).
    void CompleteTransition() { handOver_.Complete(); }
    /// The pending delayed hand-over.
    const platform::TweenHandle& delayedCallTween() const { return handOver_.delayedCall; }

    /// The camera rig, or nullptr after one warning naming what is missing.
    platform::Node* Rig() const;
    /// The scene's location curtain, or nullptr after one warning.
    platform::Image* Curtain() const;
    /// The scene's camera path, or nullptr after one warning.
    CP_CameraPath* Path() const;
    /// Warns once for this step that a setting is missing; the step then does nothing.
    void WarnMissing(std::string_view setting) const { WarnMissingSetting(*this, setting); }
    /// The world's tween service (nullptr only in a world without engine services).
    platform::TweenService* Tweens() const { return platform::Tweens(GetWorld()); }

private:
    StepHandOver handOver_;
};

}  // namespace Kestrova::Quennet::Navigation
