#pragma once
// A move started by any tappable thing (a door, a sign, stairs): things to do before the move
// starts (pre-transitions), then scripted transitions in order, then the destination's entry point.
#include <cstdint>
#include <vector>

#include "navigation/navigation_step.h"
#include "platform/data/registry.h"
#include "platform/scene/component.h"

namespace Kestrova::Quennet::Navigation {

class LocationEntryPoint;
class NavigationButton;

/// Done all at once when its button is tapped, before the move starts.
class NavigationButtonPreTransition : public platform::Component {
public:
    static void Describe(platform::Schema<NavigationButtonPreTransition>& s);
    /// Finds the button on the same object.
    void Awake() override;
    virtual void BeforeTransitionStarts() {}

    /// The button on the same object.
    const platform::Ref<NavigationButton>& navigationButton() const { return navigationButton_; }

private:
    platform::Ref<NavigationButton> navigationButton_;
};

/// One scripted part of a button's move, run in order like a navigation step: the next one starts
/// delayForNextTransition seconds (unscaled) after this one.
class NavigationButtonTransition : public platform::Component {
public:
    static void Describe(platform::Schema<NavigationButtonTransition>& s);
    /// Finds the button on the same object.
    void Awake() override;
    /// Schedules the hand-over after delayForNextTransition, then plays the transition.
    virtual void StartTransition(platform::Callback<> onCompleteTransition);
    /// The transition's own action.
    virtual void PlayTransition() {}
    /// Kills the pending hand-over.
    void CancelNextTransition() { handOver_.Cancel(); }

    const platform::Ref<NavigationButton>& navigationButton() const { return navigationButton_; }

    float delayForNextTransition = 0.0f;

protected:
    /// Hands over to the next transition now (once).
    void CompleteTransition() { handOver_.Complete(); }
    /// Warns once for this transition that a setting is missing; it then does nothing.
    void WarnMissing(std::string_view setting) const { WarnMissingSetting(*this, setting); }

private:
    platform::Ref<NavigationButton> navigationButton_;
    StepHandOver handOver_;
};

/// Starts a move when tapped: its pre-transitions, then its transitions in order, then the entry
/// steps of buttonDestination.
class NavigationButton final : public platform::Component {
public:
    static void Describe(platform::Schema<NavigationButton>& s);

    /// Collects the pre-transitions and transitions on this object, in component order.
    void Awake() override;
    void OnTap(platform::PointerEventData& eventData) override;

    /// Starts the move; ignored while a move runs or without a destination.
    void NavigationButtonTapped();
    /// True when buttonDestination leads into a location.
    bool HasDestination() const;

    const std::vector<platform::Ref<NavigationButtonPreTransition>>& buttonPreTransitions() const { return preTransitions_; }
    const std::vector<platform::Ref<NavigationButtonTransition>>& buttonTransitions() const { return transitions_; }

    platform::Ref<LocationEntryPoint> buttonDestination;

private:
    void ContinueTransitions();

    std::vector<platform::Ref<NavigationButtonPreTransition>> preTransitions_;
    std::vector<platform::Ref<NavigationButtonTransition>> transitions_;
    std::int32_t transitionNum_ = 0;
};

}  // namespace Kestrova::Quennet::Navigation
