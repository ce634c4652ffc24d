/*
 * Enters the character component types into a platform registry, each under a string name. A
 * single function does it all on the registry its caller passes in, and it keeps no state of its
 * own. Ordinary components go through Add, while the one animator state behaviour goes through a
 * separate platform call.
 */
#include "characters/character_components.h"

#include "characters/character_age_variants.h"
#include "characters/character_appearance.h"
#include "characters/character_captor.h"
#include "characters/character_captor_reactors.h"
#include "characters/character_extremities.h"
#include "characters/character_outfit.h"
#include "characters/character_property.h"
#include "characters/character_shadow_controller.h"
#include "characters/character_state_controller.h"
#include "characters/character_voices.h"
#include "characters/dressing_captor_reactors.h"
#include "characters/food_and_drink.h"
#include "characters/grooming_tools.h"
#include "characters/wearable_property.h"
#include "characters/wearable_reactors.h"
#include "platform/animation/animator_controller.h"
#include "platform/data/registry.h"

namespace Kestrova::Quennet {

// Each name is a literal that spells its type, so renaming a class does not change the string; the
// two have to be kept in step by hand. A new component needs its header included above and its own
// line here.
void RegisterCharacterComponents(platform::Registry& r) {
    r.Add<CharacterProperty>("CharacterProperty");
    r.Add<CharacterStateController>("CharacterStateController");
    r.Add<CharacterVoices>("CharacterVoices");
    r.Add<CharacterAnimationEvents>("CharacterAnimationEvents");
    r.Add<CharacterTouchEvents>("CharacterTouchEvents");
    r.Add<CharacterShadowController>("CharacterShadowController");
    r.Add<Stunned>("Stunned");
    // The captor and its touch detector belong together: each looks the other up by type in its
    // Awake and logs a warning when it finds none.
    r.Add<CharacterCaptor>("CharacterCaptor");
    r.Add<CharacterCaptorTouchDetector>("CharacterCaptorTouchDetector");
    // This and the next four derive from CharacterCaptorReactor. That base is not added itself,
    // since it only supplies empty handlers for them to override.
    r.Add<CloseEyesOnCharacterCaptured>("CloseEyesOnCharacterCaptured");
    r.Add<DisableColliderWhenCharacterCaptured>("DisableColliderWhenCharacterCaptured");
    r.Add<AddLogicLockerOnCharacterCaptorEvent>("AddLogicLockerOnCharacterCaptorEvent");
    r.Add<PlayClipOnCharacterCaptured>("PlayClipOnCharacterCaptured");
    r.Add<ToggleCollidersOnCharacterCaptorEvent>("ToggleCollidersOnCharacterCaptorEvent");
    r.Add<CharacterExtremityTouchDetector>("CharacterExtremityTouchDetector");
    r.Add<CharacterExtremityReceiver>("CharacterExtremityReceiver");
    r.Add<CharacterInteraction>("CharacterInteraction");
    r.Add<OpenMouthOnCharacterDrag>("OpenMouthOnCharacterDrag");
    r.Add<PlayClipOnCharacterDrag>("PlayClipOnCharacterDrag");
    r.Add<HairBrushCharacterInteraction>("HairBrushCharacterInteraction");
    r.Add<ChangeHairColorOnDrag>("ChangeHairColorOnDrag");
    r.Add<SunscreenCharacterInteraction>("SunscreenCharacterInteraction");
    r.Add<ShaverCharacterInteraction>("ShaverCharacterInteraction");
    r.Add<Toothbrush>("Toothbrush");
    r.Add<WearableProperty>("WearableProperty");
    r.Add<HideHairOnWeared>("HideHairOnWeared");
    r.Add<PlayClipOnWearableEvent>("PlayClipOnWearableEvent");
    r.Add<SwitchViewOnWearableEvent>("SwitchViewOnWearableEvent");
    r.Add<ToggleGameObjectOnWearableEvents>("ToggleGameObjectOnWearableEvents");
    r.Add<ShowVariantForCharacterAge>("ShowVariantForCharacterAge");
    r.Add<CharacterOutfit>("CharacterOutfit");
    r.Add<OutfitProperty>("OutfitProperty");
    r.Add<ReleaseWearableWhenCapturedEvent>("ReleaseWearableWhenCapturedEvent");
    r.Add<DressingRoomCharacterReceiver>("DressingRoomCharacterReceiver");
    r.Add<CharacterAppearance>("CharacterAppearance");
    r.Add<CharacterHair>("CharacterHair");
    r.Add<ChangeHairColor>("ChangeHairColor");
    r.Add<ConsumableProperty>("ConsumableProperty");
    r.Add<EdibleProperty>("EdibleProperty");
    r.Add<DrinkableProperty>("DrinkableProperty");
    // A state behaviour is not added with r.Add; this call takes the same registry and a name of
    // its own.
    platform::RegisterStateBehaviour<CharacterStateMachineBehaviour>(
        "CharacterStateMachineBehaviour");
}

}  // namespace Kestrova::Quennet
