/*
 * Enters the interaction component classes in the registry passed in, one r.Add call per class,
 * each pairing a class type with a name. No state is kept here, so the registry alone holds the
 * result. A new component of this framework needs its header included above and a call of its own
 * in the function below.
 */
#include "interaction/interaction_components.h"

#include "interaction/interactable.h"
#include "interaction/interactable_property.h"
#include "interaction/logic_locker_collider.h"
#include "interaction/motion_touch_reactions.h"
#include "interaction/object_shadow_controller.h"
#include "interaction/receiver_reaction.h"
#include "interaction/receiver_storage.h"
#include "interaction/respawn_fallen_interactables.h"
#include "interaction/sound_touch_reactions.h"
#include "interaction/storable_property.h"
#include "interaction/storage_listeners.h"
#include "interaction/tap_touch_reaction.h"
#include "interaction/toggle_touch_reactions.h"
#include "platform/data/registry.h"

namespace Kestrova::Quennet {

// The names are string literals, not derived from the types: renaming a class leaves its
// registered name as it was. Change a string only together with whatever looks the component up by
// it.
void RegisterInteractionComponents(platform::Registry& r) {
    r.Add<Interactable>("Interactable");
    r.Add<LogicLockerCollider>("LogicLockerCollider");
    r.Add<BounceOnTouchEvents>("BounceOnTouchEvents");
    r.Add<SquashOnTouchTap>("SquashOnTouchTap");
    r.Add<MoveOnTouchEvents>("MoveOnTouchEvents");
    r.Add<RotateOnTouchEvents>("RotateOnTouchEvents");
    r.Add<SetRotationOnTouchEvents>("SetRotationOnTouchEvents");
    r.Add<BackToPositionAndRotationOnDropTouchEvent>("BackToPositionAndRotationOnDropTouchEvent");
    r.Add<PlaySoundOnTouchEvent>("PlaySoundOnTouchEvent");
    r.Add<PlaySoundWhileTouchEvent>("PlaySoundWhileTouchEvent");
    r.Add<ShowObjectOnTouchEvent>("ShowObjectOnTouchEvent");
    r.Add<ShowParticlesOnTouchEvent>("ShowParticlesOnTouchEvent");
    r.Add<ToggleColliderOnTouchEvent>("ToggleColliderOnTouchEvent");
    r.Add<ToggleKinematicOnTouchEvent>("ToggleKinematicOnTouchEvent");
    r.Add<ObjectShadowController>("ObjectShadowController");
    r.Add<StorableProperty>("StorableProperty");
    r.Add<ReceiverStorage>("ReceiverStorage");
    r.Add<StorageTouchDetector>("StorageTouchDetector");
    r.Add<StoreChildrenOnEnable>("StoreChildrenOnEnable");
    r.Add<PlaySoundOnStorageEvent>("PlaySoundOnStorageEvent");
    r.Add<AddLogicLockerOnStorageEvent>("AddLogicLockerOnStorageEvent");
    r.Add<SwitchViewOnStorableEvent>("SwitchViewOnStorableEvent");
    r.Add<RespawnFallenInteractables>("RespawnFallenInteractables");
    // Its base InteractableProperty has no entry in this list; it serves as a base class, and the
    // concrete property is what gets registered.
    r.Add<DisposableProperty>("DisposableProperty");
}

}  // namespace Kestrova::Quennet
