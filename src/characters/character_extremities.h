#pragma once
// The body-part touch areas of a character, through which what it holds or wears is pulled off.
#include "characters/character_property.h"
#include "platform/scene/component.h"

namespace Kestrova::Quennet {

/// On a body-part touch detector of a character's rig: a drag that begins on it goes to the
/// character (OnExtremityDrag) with this body part.
class CharacterExtremityTouchDetector final : public platform::Component {
public:
    static void Describe(platform::Schema<CharacterExtremityTouchDetector>& s);
    void Awake() override;
    void OnBeginDrag(platform::PointerEventData& eventData) override;

    CharacterBodyPart bodyPart = CharacterBodyPart::None;

private:
    platform::Ref<CharacterProperty> character_;
};

}  // namespace Kestrova::Quennet
