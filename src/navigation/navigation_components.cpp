/*
 * Adds the navigation component types to the platform's registry, each under a string equal to its
 * class name. The calls fall into three groups: the scene and location components, the navigation
 * steps, and the button with its pre-transitions and transitions. The function keeps no state and
 * only fills the registry it is given.
 */
#include "navigation/navigation_components.h"

#include "navigation/camera_navigation_steps.h"
#include "navigation/location_entry_point.h"
#include "navigation/location_music.h"
#include "navigation/location_navigation_button.h"
#include "navigation/navigation_button_transitions.h"
#include "navigation/navigation_context.h"
#include "navigation/outdoor_navigation_steps.h"
#include "navigation/scene_common_group.h"
#include "navigation/scene_navigation_steps.h"
#include "navigation/transfer_character_to_location.h"
#include "platform/data/registry.h"

namespace Kestrova::Quennet {

// The function sits in the outer namespace while the components live in Navigation; the using
// directive is kept inside the body so that those names do not spread to the rest of the
// namespace.
void RegisterNavigationComponents(platform::Registry& r) {
    using namespace Navigation;
    // The string is written out by hand, not derived from the type, so renaming a class leaves its
    // registered name unchanged.
    r.Add<SceneNavigationController>("SceneNavigationController");
    r.Add<LocationNavigationController>("LocationNavigationController");
    r.Add<CameraNavigationController>("CameraNavigationController");
    r.Add<LocationCameraVerticalMovement>("LocationCameraVerticalMovement");
    r.Add<CameraFieldOfView>("CameraFieldOfView");
    r.Add<LocationEntryPoint>("LocationEntryPoint");
    r.Add<SceneCommonGroup>("SceneCommonGroup");
    r.Add<LocationNavigationButton>("LocationNavigationButton");
    r.Add<BackLocationButtonTap>("BackLocationButtonTap");
    r.Add<LocationNavigationTouch>("LocationNavigationTouch");
    r.Add<TransferTapEvent>("TransferTapEvent");
    r.Add<TransferCharacterToLocation>("TransferCharacterToLocation");
    r.Add<AllowInteractableTransfer>("AllowInteractableTransfer");
    r.Add<LocationMusic>("LocationMusic");
    r.Add<LocationNavigationAudioSource>("LocationNavigationAudioSource");

    // Steps and button transitions are separate families even where they do similar work:
    // NavigationStepMoveTarget and NavigationButtonTransitionMoveTarget are different types and
    // need an entry each.
    r.Add<NavigationStepFadeCurtain>("NavigationStepFadeCurtain");
    r.Add<NavigationStepMoveCamera>("NavigationStepMoveCamera");
    r.Add<NavigationStepMoveForwardCamera>("NavigationStepMoveForwardCamera");
    r.Add<NavigationStepRotateCamera>("NavigationStepRotateCamera");
    r.Add<NavigationStepMoveTarget>("NavigationStepMoveTarget");
    r.Add<NavigationStepRotateTarget>("NavigationStepRotateTarget");
    r.Add<NavigationStepSetCameraPosition>("NavigationStepSetCameraPosition");
    r.Add<NavigationStepSetCameraForwardPosition>("NavigationStepSetCameraForwardPosition");
    r.Add<NavigationStepSetCameraRotation>("NavigationStepSetCameraRotation");
    r.Add<NavigationStepSetCameraPositionInPath>("NavigationStepSetCameraPositionInPath");
    r.Add<NavigationStepCameraHorizontalPathMovement>("NavigationStepCameraHorizontalPathMovement");
    r.Add<NavigationStepSetLocationVisible>("NavigationStepSetLocationVisible");
    r.Add<NavigationStepSetBackButton>("NavigationStepSetBackButton");
    r.Add<NavigationStepSetLightShadows>("NavigationStepSetLightShadows");
    r.Add<NavigationStepPlayClip>("NavigationStepPlayClip");
    r.Add<NavigationStepElevator>("NavigationStepElevator");
    r.Add<NavigationStepOpenBankSewer>("NavigationStepOpenBankSewer");
    r.Add<NavigationStepOpenAlleySewer>("NavigationStepOpenAlleySewer");
    r.Add<NavigationStepExitToOutdoors>("NavigationStepExitToOutdoors");
    r.Add<NavigationStepEnterLocationFromOutdoors>("NavigationStepEnterLocationFromOutdoors");
    r.Add<NavigationStepEntryPointIndoors>("NavigationStepEntryPointIndoors");
    r.Add<NavigationStepEntryPointOutdoors>("NavigationStepEntryPointOutdoors");

    // The button finds its parts by their base types, NavigationButtonPreTransition and
    // NavigationButtonTransition. Those bases do nothing of their own and are not registered; a
    // new kind needs its own line here, but no change in the button.
    r.Add<NavigationButton>("NavigationButton");
    r.Add<NavigationButtonPreTransitionCloseWC>("NavigationButtonPreTransitionCloseWC");
    // This type inherits the empty BeforeTransitionStarts, so a button that carries it moves just
    // as it would without it.
    r.Add<NavigationButtonPreTransitionSetElevatorFloor>("NavigationButtonPreTransitionSetElevatorFloor");
    r.Add<NavigationButtonTransitionHorizontalMovement>("NavigationButtonTransitionHorizontalMovement");
    r.Add<NavigationButtonTransitionMoveTarget>("NavigationButtonTransitionMoveTarget");
    r.Add<NavigationButtonTransitionRotateTarget>("NavigationButtonTransitionRotateTarget");
    r.Add<NavigationButtonTransitionPlayAudioClip>("NavigationButtonTransitionPlayAudioClip");
    // Differs from the entry above by its own delay before the clip: one plays as soon as its
    // transition starts, the other after delayToPlayClip seconds.
    r.Add<NavigationButtonPlayClip>("NavigationButtonPlayClip");
    r.Add<NavigationButtonTransitionSetCurtainVisible>("NavigationButtonTransitionSetCurtainVisible");
    r.Add<NavigationButtonTransitionSetLocationVisible>("NavigationButtonTransitionSetLocationVisible");
    // Takes the destination from the running move, whereas the entry above shows a fixed list of
    // locations.
    r.Add<NavigationButtonTransitionSetNextLocationVisible>("NavigationButtonTransitionSetNextLocationVisible");
}

}  // namespace Kestrova::Quennet
