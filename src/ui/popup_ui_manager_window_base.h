#pragma once
// The contract of every window that opens over the game: it reports to UIController when it is
// shown and closed, and animates itself in and out.
#include "platform/data/registry.h"
#include "platform/scene/component.h"
#include "platform/tween/tween.h"

namespace platform {
class UIGroup;
}

namespace Kestrova::Quennet {

/// Base of every popup. Show and Close do the bookkeeping and the sounds; UnHide and Hide are the
/// animations alone, which UIController uses to stack and unstack popups.
class PopupUIManagerWindowBase : public platform::Component {
public:
    /// Finds the popup's UI group on its object.
    void OnEnable() override;

    /// Reports to UIController, allows taps, plays the open sound when asked, then UnHide(delay).
    void Show(bool playSound = true, float delay = 0.0f);
    /// Reports to UIController (closeOthers closes every popup stacked under it too), forbids taps,
    /// plays the close sound when asked, then Hide(delay).
    void Close(bool playSound = true, float delay = 0.0f, bool closeOthers = false);
    /// Activates the popup and fades (0.1 s) and grows (0.9 to 1 in 0.3 s) it in after delay
    /// seconds.
    void UnHide(float delay = 0.0f);
    /// Fades (0.1 s) and shrinks it out after delay seconds, then deactivates it.
    void Hide(float delay = 0.0f);

    /// True from Show until Close; taps on the popup's buttons are ignored while false.
    bool isTapAllowed() const { return isTapAllowed_; }
    /// The popup's own UI group (empty when its object has none).
    const platform::Ref<platform::UIGroup>& canvasGroup() const { return canvasGroup_; }

    static constexpr float kFadeSeconds = 0.1f;
    static constexpr float kScaleSeconds = 0.3f;
    static constexpr float kHiddenScale = 0.9f;

protected:
    bool isTapAllowed_ = false;

private:
    void KillAnimation();
    void OnHidden();

    platform::Ref<platform::UIGroup> canvasGroup_;
    platform::TweenHandle hideCall_;  // ends a Hide when the popup has no UI group to fade
};

}  // namespace Kestrova::Quennet
