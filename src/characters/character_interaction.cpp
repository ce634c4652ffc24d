/*
 * Implements two reactions to an object held over a character: opening the mouth and playing a
 * sound. Both are driven by repeated hover calls, so each guards against restarting: the mouth
 * relies on the state controller's isOpeningMouth, the clip on its own flag, which a delayed call
 * clears.
 */
#include "characters/character_interaction.h"

#include <algorithm>

#include "characters/character_property.h"
#include "characters/character_state_controller.h"
#include "interaction/touch_event.h"
#include "platform/data/registry.h"
#include "platform/tween/tween.h"

namespace Kestrova::Quennet {

void CharacterInteraction::Describe(platform::Schema<CharacterInteraction>& s) {
    s.Base<InteractableProperty>();
}

void OpenMouthOnCharacterDrag::Describe(platform::Schema<OpenMouthOnCharacterDrag>& s) {
    s.Base<CharacterInteraction>();
    s.Field("supportedAges", &OpenMouthOnCharacterDrag::supportedAges,
            "ages that open their mouths for it");
}

bool OpenMouthOnCharacterDrag::CheckReactionConditions(CharacterProperty& character,
                                                       CharacterBodyPart receiverBodyPart) {
    // The head is accepted as well as the face, but the hover and exit methods act on the face
    // alone, so over the head the object is claimed while the mouth stays shut. An empty
    // supportedAges accepts nobody.
    return character.characterSpecies == CharacterSpecies::Human &&
           (receiverBodyPart == CharacterBodyPart::Head ||
            receiverBodyPart == CharacterBodyPart::Face) &&
           std::find(supportedAges.begin(), supportedAges.end(), character.characterAge) !=
               supportedAges.end();
}

void OpenMouthOnCharacterDrag::OnDragOverCharacter(CharacterProperty& character,
                                                   CharacterBodyPart receiverBodyPart, bool) {
    if (receiverBodyPart != CharacterBodyPart::Face) return;
    CharacterStateController* controller = character.stateController().Get();
    // Hover calls repeat, so the state is set only on the first one; otherwise the opening would
    // be requested again at each step.
    if (controller != nullptr && !controller->isOpeningMouth)
        controller->SetState(CharacterState::OpeningMouth);
}

void OpenMouthOnCharacterDrag::OnDragExitCharacter(CharacterProperty& character,
                                                   CharacterBodyPart receiverBodyPart) {
    if (receiverBodyPart != CharacterBodyPart::Face) return;
    CharacterStateController* controller = character.stateController().Get();
    // If something else has already ended the opening, the controller is left alone.
    if (controller != nullptr && controller->isOpeningMouth)
        controller->SetState(controller->characterState(), true);
}

void PlayClipOnCharacterDrag::Describe(platform::Schema<PlayClipOnCharacterDrag>& s) {
    s.Base<CharacterInteraction>();
    s.Field("characterAge", &PlayClipOnCharacterDrag::characterAge,
            "the age it plays for; None for every age");
    s.Field("characterBodyPart", &PlayClipOnCharacterDrag::characterBodyPart,
            "the body part it plays over; None for any");
    s.Field("clipOnCharacterDrag", &PlayClipOnCharacterDrag::clipOnCharacterDrag, "the clip");
}

bool PlayClipOnCharacterDrag::CheckReactionConditions(CharacterProperty& character,
                                                      CharacterBodyPart receiverBodyPart) {
    // The two filters combine: Baby with None accepts a baby over any part, None with Face accepts
    // any age over the face only.
    return (characterAge == CharacterAge::None || characterAge == character.characterAge) &&
           (characterBodyPart == CharacterBodyPart::None || characterBodyPart == receiverBodyPart);
}

void PlayClipOnCharacterDrag::OnDragOverCharacter(CharacterProperty&, CharacterBodyPart, bool) {
    if (!clipOnCharacterDrag || isPlaying_) return;
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    // Checked before the flag is set: without the service nothing would clear the flag, and the
    // clip would stay silent from then on.
    if (tweens == nullptr) return;
    isPlaying_ = true;
    PlayEffectsClip(clipOnCharacterDrag);
    // A clip started at 0 s blocks hover calls until 3 s, and the next one after that plays it
    // again. Leaving the character does not shorten the wait, as no exit handler resets the flag.
    tweens->DelayedCall(*this, kReplaySeconds, [this] { isPlaying_ = false; }, {.unscaled = true});
}

}  // namespace Kestrova::Quennet
