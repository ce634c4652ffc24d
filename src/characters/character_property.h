#pragma once
// The character as an interactable: who it is, the links to its other components, the nodes of its
// rig, what it holds and wears, where it belongs and the pose it keeps while it sits in the dock.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "interaction/interactable_property.h"
#include "platform/math/types.h"
#include "platform/physics/collider.h"
#include "platform/scene/node.h"
#include "platform/scene/ref.h"
#include "platform/time/routine.h"

namespace platform {
template <class E>
struct EnumNames;
struct PointerEventData;
}  // namespace platform

namespace Kestrova::Quennet {

namespace Navigation {
class LocationNavigationController;
}

class Interactable;
class CharacterStateController;
class CharacterOutfit;
class CharacterAppearance;
class CharacterShadowController;
class CharacterCaptor;
class WearableProperty;

/// Age class of a character; the values are stored in scene data.
enum class CharacterAge : std::int32_t { None = 0, Adult = 1, Teen = 2, Kid = 3, Baby = 4, NonHumanoid = 5 };
/// Gender of a character; the values are stored in scene data.
enum class CharacterGender : std::int32_t { Undefined = 0, Male = 1, Female = 2 };
/// Species of a character; the values are stored in scene data.
enum class CharacterSpecies : std::int32_t { Human = 0, Android = 1, Cat = 2, Dog = 3, Pig = 4 };
/// A part of a character's body: wear slots, receivers, touch areas and outfit kinds.
enum class CharacterBodyPart : std::int32_t {
    None = 0,
    LeftArm = 1,
    RightArm = 2,
    Head = 3,
    WholeBody = 4,
    BodyTop = 5,
    BodyBottom = 6,
    Face = 7,
    Feet = 8,
    Mouth = 9,
};

/// The dock button a character sits on while docked. The dock's buttons implement it and write
/// themselves into their character's selectionButton when they are created.
class ICharacterSelectionButton {
public:
    virtual ~ICharacterSelectionButton() = default;
    /// The node a docked character is parented under; nullptr when the button has none.
    virtual platform::Node* CharacterDockView() = 0;
};

/// The hub of a character, on the same object as its Interactable. Every other part of the game
/// reaches the character through it.
class CharacterProperty final : public InteractableProperty {
public:
    static void Describe(platform::Schema<CharacterProperty>& s);

    /// Finds the sibling state controller, outfit, appearance and shadow, and the "View" child.
    void Awake() override;
    /// At the end of the first frame joins its location and sits in its captor from scene data.
    void Start() override;

    /// Puts a wearable into the wear slot of bodyPart (hands refuse while captured unless isStart or
    /// the captor allows grabbing); an occupied slot's object is thrown off first. False, with
    /// nothing changed, for a non-wearable or a refusing hand.
    bool OnDropInteractable(const platform::Ref<Interactable>& interactable, CharacterBodyPart bodyPart,
                            bool isStart = false);
    /// Empties the wear slot of bodyPart (none for a part without a slot) and refreshes the touch areas.
    void OnReleasedWearable(CharacterBodyPart bodyPart);
    /// A drag began on a body-part touch area: a captured character leaves its captor; otherwise
    /// the finger takes what that part wears, or the character itself.
    void OnExtremityDrag(CharacterBodyPart bodyPart, platform::PointerEventData& eventData);
    /// Switches the main touch area (on only when not captured) and the body-part areas (on only
    /// where the slot holds something).
    void SetTouchDetectorsState(bool isEnabled);
    /// Activates or deactivates the body, head, face, mouth and arm receivers (not the foot's).
    void SetExtremitiesReceiversState(bool isEnabled);
    /// Puts the character onto its dock button (once; later calls change nothing).
    void SetCharacterInSelectionBar();
    /// Takes a docked character off its button into play; the dock has already parented it.
    void PullCharacterFromSelectionBar();
    /// A docked character goes back to its remembered pose in its location (and captor); any other
    /// replays its current state.
    void RestoreCharacterFromDock();
    /// Remembers the current local position, rotation and scale for the way back from the dock.
    void SaveCharacterTransformValues();
    /// Leaves the captor, and moves to newLocation's list when it is another location.
    void MoveToNewLocation(const platform::Ref<Navigation::LocationNavigationController>& newLocation);
    /// Joins characterLocation's list and sits in characterCaptor from scene data, once. Runs at the
    /// end of the first frame; a location calls it sooner for its characters before it first hides
    /// (which would stop the character's own first-frame call).
    void JoinLocation();
    /// Sets characterCaptor.
    void SetCaptor(const platform::Ref<CharacterCaptor>& newCharacterCaptor) { characterCaptor = newCharacterCaptor; }

    /// The wear slot of bodyPart, or nullptr for a part without one.
    platform::Ref<WearableProperty>* WearSlot(CharacterBodyPart bodyPart);
    /// The container a wearable on bodyPart is parented under, or nullptr.
    platform::Node* WearPivot(CharacterBodyPart bodyPart) const;
    /// True when neither hand holds anything.
    bool HandsAreEmpty() const { return !leftHandInteractable_ && !rightHandInteractable_; }

    const platform::Ref<platform::Node>& view() const { return view_; }
    const platform::Ref<CharacterStateController>& stateController() const { return stateController_; }
    const platform::Ref<CharacterOutfit>& outfit() const { return outfit_; }
    const platform::Ref<CharacterAppearance>& appearance() const { return appearance_; }
    const platform::Ref<CharacterShadowController>& characterShadow() const { return characterShadow_; }
    bool isCharacterInDock() const { return isCharacterInDock_; }
    const platform::Ref<WearableProperty>& leftHandInteractable() const { return leftHandInteractable_; }
    const platform::Ref<WearableProperty>& rightHandInteractable() const { return rightHandInteractable_; }
    const platform::Ref<WearableProperty>& headInteractable() const { return headInteractable_; }
    const platform::Ref<WearableProperty>& faceInteractable() const { return faceInteractable_; }
    const platform::Ref<WearableProperty>& feetInteractable() const { return feetInteractable_; }
    const platform::Ref<WearableProperty>& mouthInteractable() const { return mouthInteractable_; }
    /// The remembered local position, Euler rotation (degrees) and scale.
    platform::Vec3 characterPosition() const { return characterPosition_; }
    platform::Vec3 characterRotation() const { return characterRotation_; }
    platform::Vec3 characterScale() const { return characterScale_; }

    CharacterAge characterAge = CharacterAge::None;
    CharacterGender characterGender = CharacterGender::Undefined;
    CharacterSpecies characterSpecies = CharacterSpecies::Human;
    platform::Ref<Navigation::LocationNavigationController> characterLocation;
    platform::Ref<CharacterCaptor> characterCaptor;
    /// Written by the dock button when it is created.
    platform::Ref<ICharacterSelectionButton> selectionButton;

    platform::Ref<platform::Node> containerHip;
    platform::Ref<platform::Node> containerBody;
    platform::Ref<platform::Node> containerArmUpL;
    platform::Ref<platform::Node> containerArmUpR;
    platform::Ref<platform::Node> containerArmDwL;
    platform::Ref<platform::Node> containerArmDwR;
    platform::Ref<platform::Node> containerHandL;
    platform::Ref<platform::Node> containerHandR;
    platform::Ref<platform::Node> containerEyesNormal;
    platform::Ref<platform::Node> containerEyesSmile;
    platform::Ref<platform::Node> containerEyesSuprise;
    platform::Ref<platform::Node> containerEyesSick;
    platform::Ref<platform::Node> containerHair;
    platform::Ref<platform::Node> containerHead;
    platform::Ref<platform::Node> containerMouth;
    platform::Ref<platform::Node> containerMouthSick;
    platform::Ref<platform::Node> containerBeard;
    platform::Ref<platform::Node> containerLegUpL;
    platform::Ref<platform::Node> containerLegDwL;
    platform::Ref<platform::Node> containerLegUpR;
    platform::Ref<platform::Node> containerLegDwR;
    platform::Ref<platform::Node> containerFootL;
    platform::Ref<platform::Node> containerFootR;
    platform::Ref<platform::Node> containerSkirt;

    platform::Ref<platform::Collider> touchDetectorHead;
    platform::Ref<platform::Collider> touchDetectorFace;
    platform::Ref<platform::Collider> touchDetectorMouth;
    platform::Ref<platform::Collider> touchDetectorLeftHand;
    platform::Ref<platform::Collider> touchDetectorRightHand;

    platform::Ref<platform::Node> headReceiver;
    platform::Ref<platform::Node> bodyReceiver;
    platform::Ref<platform::Node> faceReceiver;
    platform::Ref<platform::Node> leftArmReceiver;
    platform::Ref<platform::Node> rightArmReceiver;
    platform::Ref<platform::Node> footReceiver;
    platform::Ref<platform::Node> mouthReceiver;

    /// Local pose of a docked character under its button.
    static constexpr platform::Vec3 kDockPosition{0.0f, -0.7f, 0.0f};

private:
    platform::Routine JoinLocationAtEndOfFrame();
    /// Replays the current base pose from its trigger.
    void ReplayState();

    platform::Ref<platform::Node> view_;
    platform::Ref<CharacterStateController> stateController_;
    platform::Ref<CharacterOutfit> outfit_;
    platform::Ref<CharacterAppearance> appearance_;
    platform::Ref<CharacterShadowController> characterShadow_;
    bool isCharacterInDock_ = false;
    bool hasJoinedLocation_ = false;
    platform::Ref<WearableProperty> leftHandInteractable_;
    platform::Ref<WearableProperty> rightHandInteractable_;
    platform::Ref<WearableProperty> headInteractable_;
    platform::Ref<WearableProperty> faceInteractable_;
    platform::Ref<WearableProperty> feetInteractable_;
    platform::Ref<WearableProperty> mouthInteractable_;
    platform::Vec3 characterPosition_{0.0f};
    platform::Vec3 characterRotation_{0.0f};
    platform::Vec3 characterScale_{1.0f};
};

}  // namespace Kestrova::Quennet

namespace platform {
template <>
struct EnumNames<Kestrova::Quennet::CharacterAge> {
    static constexpr std::array<std::pair<std::string_view, int>, 6> values{
        {{"None", 0}, {"Adult", 1}, {"Teen", 2}, {"Kid", 3}, {"Baby", 4}, {"NonHumanoid", 5}}};
};
template <>
struct EnumNames<Kestrova::Quennet::CharacterGender> {
    static constexpr std::array<std::pair<std::string_view, int>, 3> values{{{"Undefined", 0}, {"Male", 1}, {"Female", 2}}};
};
template <>
struct EnumNames<Kestrova::Quennet::CharacterSpecies> {
    static constexpr std::array<std::pair<std::string_view, int>, 5> values{
        {{"Human", 0}, {"Android", 1}, {"Cat", 2}, {"Dog", 3}, {"Pig", 4}}};
};
template <>
struct EnumNames<Kestrova::Quennet::CharacterBodyPart> {
    static constexpr std::array<std::pair<std::string_view, int>, 10> values{{{"None", 0},
                                                                              {"LeftArm", 1},
                                                                              {"RightArm", 2},
                                                                              {"Head", 3},
                                                                              {"WholeBody", 4},
                                                                              {"BodyTop", 5},
                                                                              {"BodyBottom", 6},
                                                                              {"Face", 7},
                                                                              {"Feet", 8},
                                                                              {"Mouth", 9}}};
};
}  // namespace platform
