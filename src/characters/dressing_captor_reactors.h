#pragma once
// Captor reactors of dressing up: a seat that takes things out of a seated character's hands, and
// a changing cubicle's busy and free lamps.
#include "characters/character_captor_reactors.h"
#include "platform/scene/node.h"

namespace Kestrova::Quennet {

/// When its captor seats a character, what the character holds goes to the release node of that
/// hand, with a puff of smoke; a hand without a release node keeps its object.
class ReleaseWearableWhenCapturedEvent final : public CharacterCaptorReactor {
public:
    static void Describe(platform::Schema<ReleaseWearableWhenCapturedEvent>& s);
    void OnCharacterCaptured(const platform::Ref<Interactable>& interactable,
                             bool playSound) override;

    platform::Ref<platform::Node> leftHandReleasePosition;
    platform::Ref<platform::Node> rightHandReleasePosition;

private:
    void ReleaseAt(const platform::Ref<WearableProperty>& wearable, const platform::Node& at);
};

/// A changing cubicle's lamps: busy while a character is inside, free otherwise.
class DressingRoomCharacterReceiver final : public CharacterCaptorReactor {
public:
    static void Describe(platform::Schema<DressingRoomCharacterReceiver>& s);
    void OnCharacterCaptured(const platform::Ref<Interactable>& interactable,
                             bool playSound) override;
    void OnCharacterReleased(const platform::Ref<Interactable>& interactable,
                             bool playSound) override;

    bool isCharacterOnCharacterReceiver() const { return isCharacterOnCharacterReceiver_; }

    platform::Ref<platform::SceneObject> busyLightView;
    platform::Ref<platform::SceneObject> emptyLightView;

private:
    void SetLights(bool busy);
    bool isCharacterOnCharacterReceiver_ = false;
};

}  // namespace Kestrova::Quennet
