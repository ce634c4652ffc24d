/*
 * Adds the scenery components to the registry it is given, pairing each type with a name. It keeps
 * no state of its own, and the types come from the included headers of this folder.
 */
#include "places/places_components.h"

#include "places/motion_feedback_actions.h"
#include "places/sliding_door.h"
#include "places/sound_feedback_actions.h"
#include "places/tap_reaction.h"
#include "places/toggle_feedback_actions.h"
#include "platform/data/registry.h"

namespace Kestrova::Quennet {

// Each string spells its class name exactly. A new component of this folder needs both its header
// above and a line here, and a renamed class needs its string considered separately, because the
// compiler doesn't compare the two.
void RegisterPlacesComponents(platform::Registry& r) {
    r.Add<TapReaction>("TapReaction");
    r.Add<FeedbackActionDefault>("FeedbackActionDefault");
    r.Add<FeedbackActionTapParticles>("FeedbackActionTapParticles");
    r.Add<FeedbackActionTapAudioClip>("FeedbackActionTapAudioClip");
    r.Add<FeedbackActionPlayAudioClip>("FeedbackActionPlayAudioClip");
    r.Add<FeedbackActionPlayParticles>("FeedbackActionPlayParticles");
    r.Add<FeedbackActionChangeMusic>("FeedbackActionChangeMusic");
    // Declared in sound_feedback_actions.h, so it is listed with the sound actions and not with
    // the Toggle entries further down.
    r.Add<FeedbackActionToggleAudioClip>("FeedbackActionToggleAudioClip");
    r.Add<FeedbackActionBounce>("FeedbackActionBounce");
    r.Add<FeedbackActionJump>("FeedbackActionJump");
    r.Add<FeedbackActionSwing>("FeedbackActionSwing");
    r.Add<FeedbackActionRandomRotation>("FeedbackActionRandomRotation");
    r.Add<FeedbackActionRotateLoop>("FeedbackActionRotateLoop");
    r.Add<FeedbackActionSwitchGameObject>("FeedbackActionSwitchGameObject");
    r.Add<FeedbackActionToggleGameObject>("FeedbackActionToggleGameObject");
    r.Add<FeedbackActionToggleGameObjectWithDelay>("FeedbackActionToggleGameObjectWithDelay");
    r.Add<FeedbackActionToggleCollider>("FeedbackActionToggleCollider");
    r.Add<FeedbackActionColliderSize>("FeedbackActionColliderSize");
    r.Add<FeedbackActionToggleParticles>("FeedbackActionToggleParticles");
    r.Add<FeedbackActionTogglePosition>("FeedbackActionTogglePosition");
    r.Add<FeedbackActionToggleRotation>("FeedbackActionToggleRotation");
    r.Add<FeedbackActionToggleScale>("FeedbackActionToggleScale");
    r.Add<FeedbackActionToggleLogicLocker>("FeedbackActionToggleLogicLocker");
    // These two work as a pair: the door reports its slides to the controller, and the controller
    // switches the door's tap area.
    r.Add<SlidingDoorController>("SlidingDoorController");
    r.Add<SlidingDoorTapReaction>("SlidingDoorTapReaction");
}

}  // namespace Kestrova::Quennet
