#pragma once
// The bar of the character dock: dragged or tapped up to open the dock, down to close it, with a
// handle that wobbles while it waits and squashes and stretches under the finger.
#include "platform/data/registry.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/tween/tween.h"

namespace platform {
struct PointerEventData;
}

namespace Kestrova::Quennet {

class CharacterSelectionDock;

/// Receives the drag and tap on the bar's touch areas (its object and children) and moves the bar
/// (dockTransform) between its closed and open heights.
class CharacterSelectionDockSlider final : public platform::Component {
public:
    static void Describe(platform::Schema<CharacterSelectionDockSlider>& s);

    /// The handle's wobble while nothing drags the bar.
    void Update() override;
    void OnBeginDrag(platform::PointerEventData& eventData) override;
    void OnDrag(platform::PointerEventData& eventData) override;
    void OnEndDrag(platform::PointerEventData& eventData) override;
    void OnTap(platform::PointerEventData& eventData) override;

    /// Raises a closed bar and shows the dock, with the open sound (nothing when open).
    void OpenDock();
    /// Lowers an open bar and hides the dock, with the close sound when shouldPlaySound (nothing
    /// when closed).
    void CloseDock(bool shouldPlaySound = true);
    /// Puts the bar below the screen at once, before the introduction.
    void HideDockForIntroduction();
    /// Brings the bar back to its closed height after the introduction.
    void ShowDockAfterIntroduction();

    /// True from the start of a drag until its end animation is over.
    bool isDragging() const { return isDragging_; }
    /// The bar's height while dragged (its local y), and when the drag began.
    float deltaY() const { return deltaY_; }
    float touchStart() const { return touchStart_; }

    platform::Ref<CharacterSelectionDock> selectionDock;
    /// The bar; its local y is its height.
    platform::Ref<platform::Node> dockTransform;
    /// The handle, scaled for feedback.
    platform::Ref<platform::Node> dragger;
    /// The handle's arrow (optional): turned to point down while the bar is open.
    platform::Ref<platform::Node> handleIcon;
    bool dockOpened = false;

    static constexpr float kExpandedPosition = 0.83f;
    static constexpr float kCollapsedPosition = 0.0f;
    static constexpr float kIntroductionPosition = -0.7f;
    static constexpr float kMoveSeconds = 0.5f;
    /// A drag this far past either end (in handle stretch) ends by itself.
    static constexpr float kMaxSquash = 1.0f;
    static constexpr float kMaxStretch = -0.35f;
    /// How far the waiting handle's wobble scales it either way.
    static constexpr float kWobble = 0.02f;

private:
    /// The finger's height in the bar's parent, at the depth where the press hit the bar.
    float FingerHeight(const platform::PointerEventData& eventData) const;
    void MoveBar(float height);
    void SetBarHeight(float height);
    void SqueezeHandle(platform::Vec3 squeeze);
    void OnHandleSettled() { isDragging_ = false; }

    float deltaY_ = 0.0f;
    float touchStart_ = 0.0f;
    float deltaTouchPosition_ = 0.0f;
    float lastTouchPosition_ = 0.0f;
    bool isDragging_ = false;
    platform::TweenHandle barTween_;
    platform::TweenHandle handleTween_;
    platform::TweenHandle iconTween_;
};

}  // namespace Kestrova::Quennet
