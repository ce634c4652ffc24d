#pragma once
// The character dock: the row of character buttons at the bottom of the screen, its scrolling and
// snapping, pulling a character out into the current location and taking one back.
#include <cstdint>
#include <vector>

#include "interaction/receiver_reaction.h"
#include "platform/data/registry.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/tween/tween.h"

namespace platform {
struct PointerEventData;
}

namespace Kestrova::Quennet {

class CharacterProperty;
class CharacterSelectionButton;
class CharacterSelectionDockSlider;

/// One per play scene, on the dock's root object (the bar). Owns the row of buttons: which are
/// active, their order, the row's scroll offset (charactersGroup's local x) and snapping.
///
/// Dock units are the dock root's local units. The dock stands at the depth in front of the main
/// camera where the screen is kScreenHeightInDockUnits high, so every length below reads the same
/// on any camera.
class CharacterSelectionDock final : public platform::Component {
public:
    static void Describe(platform::Schema<CharacterSelectionDock>& s);

    /// Activates the registered buttons, rebuilds and lays out the row, places the anchors.
    void Start() override;
    /// Places the anchors again when the screen changes shape.
    void Update() override;

    /// The bar opens: the row is rebuilt, laid out at once and popped up; the back button hides.
    void Show();
    /// The bar closes: the buttons go down; the back button shows where the place has one.
    void Hide();
    /// Show and Hide without their effects on the back button and the back-transfer anchor.
    void ShowCharacterSelectionDock();
    void HideCharacterSelectionDock();
    /// Counted hide and show of the whole dock (nested pairs allowed; extra enables do nothing).
    void EnableGroup();
    void DisableGroup();
    /// Puts character back into the row next to where it was dropped. direction -1 inserts it
    /// before the first button in view right of it, 1 after the last one left of it, anything
    /// else first. Unless isOnStart the character then leaves its location's list.
    void AddCharacterToDock(CharacterProperty& character, int direction, bool isOnStart = false);
    /// Snaps the row to a slot, shifted by delta slots, within the scroll limits.
    void SetCharactersGroupInPosition(float delta = 0.0f, bool useTransition = true);
    /// The press-and-drag handling of a button, called by its touch detector.
    void OnDragBeginOnButton(platform::PointerEventData& eventData, CharacterSelectionButton& button);
    void OnDragOnButton(platform::PointerEventData& eventData, CharacterSelectionButton& button);
    void OnDragEndOnButton(platform::PointerEventData& eventData, CharacterSelectionButton& button);
    /// A button joins the row's registry (each button calls it on its first frame).
    void RegisterButton(const platform::Ref<CharacterSelectionButton>& button);

    /// Every button of the scene, in registration order.
    const std::vector<platform::Ref<CharacterSelectionButton>>& characterSelectionButtons() const {
        return characterSelectionButtons_;
    }
    /// The buttons now in the row, ordered by positionInDock.
    const std::vector<platform::Ref<CharacterSelectionButton>>& activeButtons() const { return activeButtons_; }
    const platform::Ref<CharacterSelectionButton>& actualButton() const { return actualButton_; }
    float minScrollDist() const { return minScrollDist_; }
    float maxScrollDist() const { return maxScrollDist_; }
    /// Half the visible width at the dock's depth, in dock units.
    float halfWidth() const { return halfWidth_; }
    /// Distance from the camera at which the dock stands.
    float dockDepth() const { return dockDepth_; }
    bool canPullCharacter() const { return canPullCharacter_; }
    std::int32_t numLocks() const { return numLocks_; }

    platform::Ref<platform::Node> charactersGroup;
    platform::Ref<CharacterSelectionDockSlider> slider;
    platform::Ref<platform::Node> dockButton;
    platform::Ref<platform::Node> bottomRightAnchor;
    platform::Ref<platform::Node> bottomAnchor;
    platform::Ref<platform::SceneObject> backToLocationGlobalDetector;
    platform::Ref<platform::SceneObject> leftCharacterArrow;
    platform::Ref<platform::SceneObject> rightCharacterArrow;

    /// Distance between two slots.
    static constexpr float spaceBetweenCharacters = 0.7f;
    /// A button farther than this from the dock's centre is off view.
    static constexpr float visibleCharacterMargin = 1.7f;
    /// Buttons in view at once; a row of more scrolls.
    static constexpr int kButtonsInView = 5;
    /// The screen's height in dock units; fixes the depth the dock stands at.
    static constexpr float kScreenHeightInDockUnits = 3.15f;
    /// Pixels a figure must be pulled up above its press point to come out of the dock.
    static constexpr float kPullPixels = 100.0f;
    /// Row movement (dock units) that turns a press into a swipe.
    static constexpr float kSwipeDistance = 0.5f;
    /// Pixels of horizontal travel below which a release counts as a short swipe.
    static constexpr float kShortSwipePixels = 100.0f;
    /// Share of the finger's step the row follows past its limits, and the figure below its rest.
    static constexpr float kRubberBand = 0.02f;
    static constexpr float kFigureBelowRest = 0.1f;
    /// Seconds of the row's and the slots' slides.
    static constexpr float kSlideSeconds = 0.5f;
    /// A pulled-out character appears this far behind the dock, as it stands at kReferenceDepth.
    static constexpr float kPullOutBehindDock = 3.5f;
    static constexpr float kReferenceDepth = 5.5f;
    /// The handle's offset from the bottom-right corner.
    static constexpr float kDockButtonInset = 0.5f;
    static constexpr float kDockButtonHeight = -0.07f;

private:
    void UpdateActiveButtons();
    void ReorderButtons(float delta, bool useTransition);
    void CalculateScrollBounds();
    void UpdateButtonsInEdge();
    void SetArrows();
    void PopActiveButtons();
    void CancelCharacterPull();
    void PullCharacterFromDock(platform::PointerEventData& eventData);
    void PlaceAnchors();
    /// Dock units per screen pixel; 0 on a screen without height.
    float DockUnitsPerPixel() const;
    /// x of a world point in dock units, seen through the main camera onto the dock's plane.
    float DockXOf(platform::Vec3 world) const;

    std::vector<platform::Ref<CharacterSelectionButton>> characterSelectionButtons_;
    std::vector<platform::Ref<CharacterSelectionButton>> activeButtons_;
    platform::Ref<CharacterSelectionButton> actualButton_;
    platform::Ref<CharacterProperty> actualCharacter_;
    platform::TweenHandle scrollTween_;
    platform::TweenHandle pullTween_;
    platform::Vec3 startingTouchPosition_{0.0f};
    platform::Vec3 deltaTouchPosition_{0.0f};
    float minScrollDist_ = 0.0f;
    float maxScrollDist_ = 0.0f;
    float halfWidth_ = 0.0f;
    float dockDepth_ = kReferenceDepth;
    bool canPullCharacter_ = false;
    std::int32_t numLocks_ = 0;
    int anchoredWidth_ = -1;
    int anchoredHeight_ = -1;
};

/// The drop target on the open dock that takes characters back into the row.
class CharacterSelectionDetector final : public ReceiverReaction {
public:
    static void Describe(platform::Schema<CharacterSelectionDetector>& s);

    /// A character with a dock button, not in the dock, over the open bar, while no other is armed.
    bool CheckReactionConditions(const platform::Ref<Interactable>& interactable) override;
    /// Puts the armed character back into the dock with the close-window sound; true when taken.
    bool OnDropOver(const platform::Ref<Interactable>& interactable) override;
    void OnDragExit(const platform::Ref<Interactable>& interactable) override;

    platform::Ref<CharacterSelectionDock> dock;
    /// The side the returned button is inserted from (see CharacterSelectionDock::AddCharacterToDock).
    std::int32_t positionDelta = 1;
};

}  // namespace Kestrova::Quennet
