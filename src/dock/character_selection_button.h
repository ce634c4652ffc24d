#pragma once
// The pieces of the character dock a finger touches: a character's button with its figure node,
// the button's touch area and the arrows that scroll the row.
#include <cstdint>

#include "characters/character_property.h"
#include "platform/data/registry.h"
#include "platform/physics/collider.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/tween/tween.h"

namespace platform {
struct PointerEventData;
}

namespace Kestrova::Quennet {

class CharacterSelectionDock;

/// One character's slot in the dock's row. Its "View" child is the figure node that holds the
/// character while it sits in the dock; its "TouchDetector" child (under the button or its view)
/// takes the finger.
class CharacterSelectionButton final : public platform::Component, public ICharacterSelectionButton {
public:
    static void Describe(platform::Schema<CharacterSelectionButton>& s);

    /// Finds "View" and the touch collider and tells the character that this is its button.
    void Awake() override;
    /// Registers in the scene's dock and lowers the figure node out of sight (local y -1.3).
    void Start() override;

    platform::Node* CharacterDockView() override { return view_.Get(); }

    /// True (and the button switched off) when the current location, or one seen from it, lists
    /// the character; otherwise the button is switched on and the answer is false.
    bool CheckIfCharacterIsInActualRoom();
    /// Switches the figure node, the touch collider and the button's object together.
    void SetButtonEnabled(bool isEnabled);
    /// The character becomes the figure in the view.
    void SetCharacterInDock();
    /// A character put back: it becomes the figure and drops in from above the bar.
    void AddCharacterToButton();
    /// The dock opens: the figure rises from below the bar after delay seconds.
    void Pop(float delay);
    /// The dock closes: the figure sinks below the bar, then the button switches off.
    void GoDown();
    /// Slides the figure off the side it has passed (beyond the dock's visible margin) or back
    /// into view; at once when isStart, animated otherwise.
    void CheckEdgePosition(bool isStart = false);
    /// Puts the button in its slot of the row (local x, y and z 0), at once or over 0.5 s.
    void MoveToSlot(float x, bool useTransition);
    /// A tap on the figure: a wobble and the tap sound.
    void Wiggle();

    /// True while the arrival animation of a character put back runs.
    bool isAnimating() const { return isAnimating_; }
    /// The figure is in view, not slid off an edge.
    bool isVisibleOnScreen() const { return isVisibleOnScreen_; }
    /// -1 slid off to the left, 1 to the right, 0 in view.
    std::int32_t edgeSide() const { return edgeSide_; }
    /// The slot index in the row, numbered by the dock.
    std::int32_t positionInDock() const { return positionInDock_; }
    void SetPositionInDock(std::int32_t position) { positionInDock_ = position; }
    const platform::Ref<platform::Node>& view() const { return view_; }
    const platform::Ref<platform::Collider>& touchDetector() const { return touchDetector_; }

    platform::Ref<CharacterProperty> originalCharacter;
    /// Rest height (local y) of the figure node while the button is up.
    float posY = 0.0f;

    /// Local y of the figure node while the button is down.
    static constexpr float hiddenVerticalPosition = -1.3f;
    /// The figure node's local z while up: in front of the button's frame.
    static constexpr float kViewDepth = -0.4f;
    /// Where a character put back starts its drop, above the bar.
    static constexpr float kArrivalHeight = 1.0f;
    /// How far a figure slides sideways off an edge.
    static constexpr float kEdgeOffset = 3.0f;

private:
    void GoToEdge(std::int32_t direction, bool useTransition);
    void GoToCenter(bool useTransition);
    void SlideView(float x, bool useTransition);
    void SetTouchDetectorEnabled(bool enabled);
    void OnArrived() { isAnimating_ = false; }
    void OnDown();

    platform::Ref<platform::Node> view_;
    platform::Ref<platform::Collider> touchDetector_;
    platform::TweenHandle popTween_;
    platform::TweenHandle edgeTween_;
    platform::TweenHandle slotTween_;
    platform::TweenHandle wiggleTween_;
    bool isAnimating_ = false;
    bool isVisibleOnScreen_ = true;
    std::int32_t edgeSide_ = 0;
    std::int32_t positionInDock_ = 0;
};

/// The touch area of a button: passes the press and drag on to the dock, and a tap to the button.
class CharacterSelectionButtonTouchDetector final : public platform::Component {
public:
    static void Describe(platform::Schema<CharacterSelectionButtonTouchDetector>& s);

    /// Finds the button among its ancestors.
    void Awake() override;
    void OnBeginDrag(platform::PointerEventData& eventData) override;
    void OnDrag(platform::PointerEventData& eventData) override;
    void OnEndDrag(platform::PointerEventData& eventData) override;
    void OnTap(platform::PointerEventData& eventData) override;

    const platform::Ref<CharacterSelectionButton>& button() const { return button_; }

    platform::Ref<CharacterSelectionDock> dock;

private:
    platform::Ref<CharacterSelectionButton> button_;
};

/// A dock arrow: a tap scrolls the row by delta slots, with the button sound and a squeeze.
class CharacterSelectionArrowTouchDetector final : public platform::Component {
public:
    static void Describe(platform::Schema<CharacterSelectionArrowTouchDetector>& s);

    void OnTap(platform::PointerEventData& eventData) override;

    platform::Ref<CharacterSelectionDock> characterSelectionDock;
    /// Slots to scroll (typically -1 or 1).
    float delta = 0.0f;

private:
    platform::TweenHandle squeezeTween_;
};

}  // namespace Kestrova::Quennet
