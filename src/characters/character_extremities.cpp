/*
 * Lets a character's body parts take part in drags in both directions. For incoming objects,
 * CheckReactionConditions arms the receiver by storing the object together with the interaction
 * that accepted it; the hover, exit and drop callbacks then ignore every other object and pass the
 * armed one's events to that interaction. An exit or a successful drop clears the pair, so the
 * receiver can accept again. For outgoing ones, the touch detector hands the start of a drag to
 * the CharacterProperty found above it.
 */
#include "characters/character_extremities.h"

#include "characters/character_state_controller.h"
#include "interaction/interactable.h"
#include "platform/data/registry.h"
#include "platform/scene/log.h"
#include "platform/scene/scene_object.h"

namespace Kestrova::Quennet {

namespace {
using platform::Ref;

bool IsHand(CharacterBodyPart part) {
    return part == CharacterBodyPart::LeftArm || part == CharacterBodyPart::RightArm;
}
}  // namespace

void CharacterExtremityReceiver::Describe(platform::Schema<CharacterExtremityReceiver>& s) {
    s.Base<ReceiverReaction>();
    s.Field("receiverBodyPart", &CharacterExtremityReceiver::receiverBodyPart,
            "the body part objects are offered to");
}

void CharacterExtremityReceiver::Awake() {
    character_ = Object().GetComponentInParent<CharacterProperty>();
    // Without a character the receiver stays in the scene but inert: CheckReactionConditions
    // refuses every object and so never arms it.
    if (!character_) {
        platform::Log::Warning(
            "Character Extremity Receiver doesn't have a Character Property on its parents",
            &Object());
    }
}

bool CharacterExtremityReceiver::CheckReactionConditions(const Ref<Interactable>& interactable) {
    CharacterProperty* character = character_.Get();
    const Interactable* dragged = interactable.Get();
    // A stored object blocks any new one, and even a second question about the same one, until it
    // is cleared.
    if (character == nullptr || dragged == nullptr || interactableToReact_) return false;
    if (interactable == character->interactable() || character->isCharacterInDock()) return false;
    // By index and without a copy: asked on every drag event, this must not allocate.
    const std::vector<Ref<CharacterInteraction>>& interactions = dragged->characterInteractions();
    // The first interaction to accept wins: if index 0 refuses and index 1 accepts, index 2 is not
    // asked.
    for (std::size_t i = 0; i < interactions.size(); ++i) {
        const Ref<CharacterInteraction> interaction = interactions[i];
        CharacterInteraction* asked = interaction.Get();
        if (asked == nullptr || !asked->CheckReactionConditions(*character, receiverBodyPart))
            continue;
        // A yes has a side effect: both members are set here, and the later callbacks depend on
        // them belonging together.
        acceptedInteraction_ = interaction;
        interactableToReact_ = interactable;
        return true;
    }
    return false;
}

void CharacterExtremityReceiver::SetInteractableToReact(const Ref<Interactable>& interactable) {
    ReceiverReaction::SetInteractableToReact(interactable);
    // Arming with an object leaves the accepted interaction as CheckReactionConditions set it.
    if (!interactable) acceptedInteraction_.Reset();
}

void CharacterExtremityReceiver::Forget() {
    interactableToReact_.Reset();
    acceptedInteraction_.Reset();
}

void CharacterExtremityReceiver::StopLookingHand() {
    if (const CharacterProperty* character = character_.Get()) {
        if (CharacterStateController* controller = character->stateController().Get())
            controller->StopLookingHand();
    }
}

bool CharacterExtremityReceiver::OnDragOver(const Ref<Interactable>& interactable,
                                            bool isCapturedByOtherReceiver) {
    if (!interactable || interactable != interactableToReact_) return false;
    CharacterProperty* character = character_.Get();
    if (character == nullptr) return false;
    // The hand test comes before the slot lookup, whose result is dereferenced, so the lookup runs
    // only for the two arm parts.
    if (interactable->wearable() && IsHand(receiverBodyPart) &&
        !*character->WearSlot(receiverBodyPart) && !isCapturedByOtherReceiver) {
        if (CharacterStateController* controller = character->stateController().Get())
            controller->LookAtHand(receiverBodyPart);
    }
    // If the interaction has gone in the meantime, the hover is still claimed, just without
    // telling anyone.
    if (CharacterInteraction* interaction = acceptedInteraction_.Get()) {
        interaction->OnDragOverCharacter(*character, receiverBodyPart, isCapturedByOtherReceiver);
    }
    return true;
}

void CharacterExtremityReceiver::OnDragExit(const Ref<Interactable>& interactable) {
    // After a successful drop nothing is stored, so a late exit for the taken object ends here and
    // its interaction hears no exit.
    if (!interactable || interactable != interactableToReact_) return;
    StopLookingHand();
    // Copied because Forget clears the member. Forgetting before the callback means the
    // interaction runs with the receiver already free.
    const Ref<CharacterInteraction> interaction = acceptedInteraction_;
    Forget();
    CharacterProperty* character = character_.Get();
    if (CharacterInteraction* i = interaction.Get(); i != nullptr && character != nullptr) {
        i->OnDragExitCharacter(*character, receiverBodyPart);
    }
}

bool CharacterExtremityReceiver::OnDropOver(const Ref<Interactable>& interactable) {
    if (!interactable || interactable != interactableToReact_) return false;
    StopLookingHand();
    CharacterInteraction* interaction = acceptedInteraction_.Get();
    CharacterProperty* character = character_.Get();
    // A refused drop keeps the pair stored, so the OnDragExit that may follow can still reach the
    // interaction.
    if (interaction == nullptr || character == nullptr ||
        !interaction->OnDropOverCharacter(*character, receiverBodyPart)) {
        return false;
    }
    Forget();
    return true;
}

void CharacterExtremityTouchDetector::Describe(
    platform::Schema<CharacterExtremityTouchDetector>& s) {
    s.Field("detectorBodyPart", &CharacterExtremityTouchDetector::detectorBodyPart,
            "the body part this touch area belongs to");
}

void CharacterExtremityTouchDetector::Awake() {
    character_ = Object().GetComponentInParent<CharacterProperty>();
    if (!character_) {
        platform::Log::Warning(
            "Character Extremity Touch Detector doesn't have a Character Property on its parents",
            &Object());
    }
}

void CharacterExtremityTouchDetector::OnBeginDrag(platform::PointerEventData& eventData) {
    if (CharacterProperty* character = character_.Get())
        character->OnExtremityDrag(detectorBodyPart, eventData);
}

void CharacterExtremityTouchDetector::OnDrag(platform::PointerEventData&) {}

}  // namespace Kestrova::Quennet
