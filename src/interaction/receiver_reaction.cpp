#include "interaction/receiver_reaction.h"

#include "interaction/interactable.h"
#include "platform/data/registry.h"

namespace Kestrova::Quennet {

void ReceiverReaction::Describe(platform::Schema<ReceiverReaction>&) {}

bool ReceiverReaction::CheckReactionConditions(const platform::Ref<Interactable>&) { return false; }

void ReceiverReaction::SetInteractableToReact(const platform::Ref<Interactable>& interactable) {
    interactableToReact_ = interactable;
}

bool ReceiverReaction::OnDragOver(const platform::Ref<Interactable>&, bool) { return false; }

void ReceiverReaction::OnDragExit(const platform::Ref<Interactable>&) {}

bool ReceiverReaction::OnDropOver(const platform::Ref<Interactable>&) { return false; }

}  // namespace Kestrova::Quennet
