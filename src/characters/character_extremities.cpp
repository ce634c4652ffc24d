#include "characters/character_extremities.h"

#include "platform/data/registry.h"
#include "platform/scene/log.h"
#include "platform/scene/scene_object.h"

namespace Kestrova::Quennet {

void CharacterExtremityTouchDetector::Describe(platform::Schema<CharacterExtremityTouchDetector>& s) {
    s.Field("bodyPart", &CharacterExtremityTouchDetector::bodyPart, "the body part this touch area belongs to");
}

void CharacterExtremityTouchDetector::Awake() {
    character_ = Object().GetComponentInParent<CharacterProperty>();
    if (!character_) {
        platform::Log::Warning("Character Extremity Touch Detector doesn't have a Character Property on its parents", &Object());
    }
}

void CharacterExtremityTouchDetector::OnBeginDrag(platform::PointerEventData& eventData) {
    if (CharacterProperty* character = character_.Get()) character->OnExtremityDrag(bodyPart, eventData);
}

}  // namespace Kestrova::Quennet
