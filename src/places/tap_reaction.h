#pragma once
// Scenery that answers taps: a tap reaction plays every feedback action on its object.
#include <vector>

#include "platform/data/registry.h"
#include "platform/scene/component.h"
#include "platform/tween/tween.h"

namespace platform {
struct PointerEventData;
}

namespace Kestrova::Quennet {

/// Something a prop does when tapped: bounce, jump, swing, toggle, sound, particles ...
class IFeedbackAction {
public:
    virtual ~IFeedbackAction() = default;
    /// eventData is the tap's touch data, or nullptr when code triggers the reaction.
    virtual void PlayFeedbackAction(platform::PointerEventData* eventData) = 0;
};

/// Receives taps on its object's collider and plays the object's feedback actions (every
/// component implementing IFeedbackAction, in component order). Taps within cooldownTime
/// seconds (real time) of an accepted one are dropped.
class TapReaction final : public platform::Component {
public:
    static void Describe(platform::Schema<TapReaction>& s);

    /// Collects the feedback actions on this object.
    void Awake() override;
    void OnTap(platform::PointerEventData& eventData) override;

    /// Plays every feedback action without looking at or starting the cooldown (doors opened
    /// and closed by code; eventData is then nullptr).
    void TriggerTapReaction(platform::PointerEventData* eventData = nullptr);
    /// Ends the cooldown now.
    void EndCooldown() { isPlayingFeedback_ = false; }

    bool isPlayingFeedback() const { return isPlayingFeedback_; }
    const std::vector<platform::Ref<IFeedbackAction>>& feedbackActions() const { return feedbackActions_; }

    float cooldownTime = 1.0f;

private:
    std::vector<platform::Ref<IFeedbackAction>> feedbackActions_;
    bool isPlayingFeedback_ = false;
    platform::TweenHandle cooldown_;
};

}  // namespace Kestrova::Quennet
