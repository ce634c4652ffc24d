#pragma once
// Drop targets that hold a character in a pose: seats, beds, rides. The reactors beside a captor
// hear of every capture and release through ICharacterCaptorEvents.
#include <vector>

#include "characters/character_property.h"
#include "characters/character_state_controller.h"
#include "interaction/receiver_reaction.h"
#include "platform/math/types.h"
#include "platform/physics/collider.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"

namespace platform {
struct PointerEventData;
}

namespace Kestrova::Quennet {

class Interactable;
class LogicLockerCollider;
class CharacterCaptorTouchDetector;

/// Told by the captor on its own object, in component order.
class ICharacterCaptorEvents {
public:
    virtual ~ICharacterCaptorEvents() = default;
    /// After the character was placed; playSound only for a player's drop once play has begun.
    virtual void OnCharacterCaptured(const platform::Ref<Interactable>& interactable,
                                     bool playSound) = 0;
    /// After the character was let go; playSound when a finger drags it off.
    virtual void OnCharacterReleased(const platform::Ref<Interactable>& interactable,
                                     bool playSound) = 0;
    /// Every physics step while an accepted character is dragged over the captor.
    virtual void OnDragCharacterOver(const platform::Ref<Interactable>& interactable) = 0;
    /// An accepted character left without being dropped here.
    virtual void OnDragCharacterExit(const platform::Ref<Interactable>& interactable) = 0;
};

/// Holds at most one character at a fixed pose under transformParentWhenCaptured, in
/// capturedCharacterState. The seated character is dragged off through the captor's touch detector.
class CharacterCaptor final : public ReceiverReaction {
public:
    static void Describe(platform::Schema<CharacterCaptor>& s);
    void Awake() override;
    void OnEnable() override;
    void Start() override;

    /// True for a character of an accepted age while the captor is enabled and empty.
    bool CheckReactionConditions(const platform::Ref<Interactable>& interactable) override;
    /// Passes the hover to the listeners; never claims it.
    bool OnDragOver(const platform::Ref<Interactable>& interactable,
                    bool isCapturedByOtherReceiver) override;
    void OnDragExit(const platform::Ref<Interactable>& interactable) override;
    /// Captures the character it was armed for.
    bool OnDropOver(const platform::Ref<Interactable>& interactable) override;

    /// Seats the character: touch areas off, the captured state, a kinematic body at the seat pose,
    /// the listeners told, the touch detector unlocked, the captured sound once play has begun.
    void CaptureCharacter(const platform::Ref<Interactable>& interactable, bool playSound = true);
    /// Lets the captured character go into the current location; a given touch goes on dragging it.
    /// Nothing happens when the captor is empty.
    void ReleaseCapturedCharacter(platform::PointerEventData* eventData = nullptr);
    /// Switches the captor on or off (a captured character's receivers follow).
    void SetCharacterCaptorState(bool isEnabled);

    bool isCharacterCaptorEnabled() const { return isCharacterCaptorEnabled_; }
    const platform::Ref<Interactable>& characterCaptured() const { return characterCaptured_; }
    /// True once the game state has been Playing.
    bool gameStarted() const { return gameStarted_; }

    CharacterState capturedCharacterState = CharacterState::Idle;
    platform::Vec3 capturedCharacterPosition{0.0f};
    platform::Vec3 capturedCharacterRotation{0.0f};
    platform::Ref<platform::Node> transformParentWhenCaptured;
    bool allowGrabInteractables = false;
    bool allowChangeOutfit = true;
    bool allowEdiblesAndDrinks = true;
    std::vector<CharacterAge> characterAges;
    bool showCharacterShadow = false;
    platform::Vec3 deltaOnReleasing{0.0f};

private:
    void OnGameStateChanged();
    void NoteGameState();
    void SetTouchDetectorLocked(bool locked);

    bool isCharacterCaptorEnabled_ = false;
    platform::Ref<Interactable> characterCaptured_;
    std::vector<platform::Ref<ICharacterCaptorEvents>> listeners_;
    platform::Ref<LogicLockerCollider> touchLocker_;
    platform::Ref<CharacterCaptorTouchDetector> touchDetector_;
    bool gameStarted_ = false;
};

/// The touch area of a captor, on a child with its own collider: a drag that begins on it takes
/// the seated character off.
class CharacterCaptorTouchDetector final : public platform::Component {
public:
    static void Describe(platform::Schema<CharacterCaptorTouchDetector>& s);
    void Awake() override;
    void OnBeginDrag(platform::PointerEventData& eventData) override;
    /// Drags carry on with the character; the detector only has to be a drag handler.
    void OnDrag(platform::PointerEventData& eventData) override;

    const platform::Ref<platform::Collider>& touchCollider() const { return touchCollider_; }

private:
    platform::Ref<platform::Collider> touchCollider_;
    platform::Ref<CharacterCaptor> captor_;
};

}  // namespace Kestrova::Quennet
