#pragma once
// Drop targets: components on reaction-layer colliders that dragged interactables are offered to.
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {
template <class T>
class Schema;
}

namespace Kestrova::Quennet {

class Interactable;

/// A drop target. The dragged interactable arms the receivers whose conditions hold on every drag
/// event, tells them every physics step while it hovers (nearest first) and offers them the drop,
/// nearest first, until one takes it. Receivers that miss or refuse the drop get OnDragExit.
class ReceiverReaction : public platform::Component {
public:
    static void Describe(platform::Schema<ReceiverReaction>& s);

    /// True when this receiver wants to react to interactable; asked on every drag event while under it.
    virtual bool CheckReactionConditions(const platform::Ref<Interactable>& interactable);
    /// Arms the receiver with interactable, or disarms it with an empty Ref. Overrides store it too.
    virtual void SetInteractableToReact(const platform::Ref<Interactable>& interactable);
    /// Every physics step while hovered; answer true to capture the hover. isCapturedByOtherReceiver
    /// is true when a nearer receiver captured it in this step.
    virtual bool OnDragOver(const platform::Ref<Interactable>& interactable, bool isCapturedByOtherReceiver);
    /// The object left, the drop went elsewhere, or this receiver refused it.
    virtual void OnDragExit(const platform::Ref<Interactable>& interactable);
    /// The object was released over the receiver; answer true to take it. Unarmed receivers are
    /// asked too, so every override tests whether it wants the object.
    virtual bool OnDropOver(const platform::Ref<Interactable>& interactable);

    /// The interactable this receiver is armed for, or empty.
    const platform::Ref<Interactable>& interactableToReact() const { return interactableToReact_; }

protected:
    platform::Ref<Interactable> interactableToReact_;
};

}  // namespace Kestrova::Quennet
