/*
 * Plays the camera, curtain and light changes of moves between the street and the buildings.
 * Leaving steps close the curtain; arrival steps place the rig, set the light and open the curtain
 * while the rig glides to rest. The hand-over to the next step hangs on the end of the curtain
 * fade, not on the camera's movement. The exit and arrival steps therefore cancel the base class's
 * timer, but only when a fade can run in its place.
 */
#include "navigation/outdoor_navigation_steps.h"

#include "camera/ambient_light.h"
#include "camera/camera_path.h"
#include "navigation/navigation_context.h"
#include "platform/canvas/graphic.h"
#include "platform/math/euler.h"
#include "platform/render/light.h"
#include "platform/render/render_service.h"
#include "platform/scene/node.h"
#include "ui/game_ui_manager.h"

namespace Kestrova::Quennet::Navigation {

using platform::Vec3;
using Place = IndoorCameraPlacement;

namespace {
/// Fades the curtain to alpha over seconds, linear; the returned tween may carry a completion.
platform::TweenHandle FadeCurtain(platform::TweenService& tweens, platform::Image& curtain, float alpha, float seconds,
                                  float delay = 0.0f) {
    return tweens.Fade(platform::Ref<platform::IAlphaTweenTarget>(platform::Ref<platform::Image>(&curtain, curtain.Handle())),
                       alpha, {.duration = seconds, .ease = platform::Ease::Linear, .delay = delay});
}

void SetLight(const platform::Ref<platform::Light>& ref, bool shadows, float intensity) {
    if (platform::Light* light = ref.Get()) {
        light->shadows = shadows ? platform::LightShadows::Hard : platform::LightShadows::None;
        light->intensity = intensity;
    }
}

void ShowLocation(const platform::Ref<LocationNavigationController>& location) {
    if (LocationNavigationController* shown = location.Get()) shown->SetLocationVisible();
}
}  // namespace

// --- into a building from the street ----------------------------------------------------------

void NavigationStepEnterLocationFromOutdoors::Describe(platform::Schema<NavigationStepEnterLocationFromOutdoors>& s) {
    s.Base<PathGlideNavigationStep>();
}

// Only the glide starts here. The push and the curtain belong to OnGlideEnded, because the push is
// measured from where the rig stands by then.
void NavigationStepEnterLocationFromOutdoors::PlayStepTransition() {
    StartGlide(pathTransitionTime, platform::Ease::InOutQuad);
}

void NavigationStepEnterLocationFromOutdoors::OnGlideEnded() {
    platform::Node* rig = Rig();
    platform::Image* curtain = Curtain();
    platform::TweenService* tweens = Tweens();
    // With any of the three absent there would be no fade to report back, so the step hands over
    // here.
    if (rig == nullptr || curtain == nullptr || tweens == nullptr) {
        CompleteTransition();
        return;
    }
    // The rig moves 5 units along its own forward in 0.3 seconds: facing +z from z = -10, it ends
    // at z = -5. The curtain starts 0.1 seconds into the push, and nothing waits for the push
    // itself.
    tweens->Move(*rig, rig->Position() + rig->Forward() * kPushDistance,
                 {.duration = cameraForwardMovementTime, .ease = platform::Ease::Linear});
    FadeCurtain(*tweens, *curtain, 1.0f, SceneNavigationController::kCurtainSeconds, kCurtainDelay)
        .OnComplete(*this, &NavigationStepEnterLocationFromOutdoors::OnCurtainClosed);
}

// --- out of a building to the street ----------------------------------------------------------

void NavigationStepExitToOutdoors::Describe(platform::Schema<NavigationStepExitToOutdoors>& s) {
    s.Base<LocationNavigationStep>();
}

void NavigationStepExitToOutdoors::PlayStepTransition() {
    platform::Node* rig = Rig();
    platform::Image* curtain = Curtain();
    platform::TweenService* tweens = Tweens();
    if (tweens == nullptr) return;
    if (rig != nullptr) {
        // Keeps x, so the camera doesn't drift sideways, and takes the height from this step's
        // node: with the node at y = 2 the rig ends at y = 7.7, z = -12.3. A world height goes
        // into a local position here, which fits only while the rig sits at the scene root; under
        // a displaced parent it would end up offset.
        const Vec3 backed(rig->LocalPosition().x, GetNode().Position().y + Place::kStartHeight, Place::kStartZ);
        tweens->LocalMove(*rig, backed, {.duration = Place::kExitSeconds, .ease = platform::Ease::Linear});
    }
    // Has to stay ahead of the cancel: without a curtain the timer is what ends this step, after
    // delayForNextStep.
    if (curtain == nullptr) return;
    CancelNextTransition();
    FadeCurtain(*tweens, *curtain, 1.0f, Place::kExitSeconds).OnComplete(*this, &NavigationStepExitToOutdoors::OnCurtainClosed);
}

// --- arriving indoors -------------------------------------------------------------------------

void NavigationStepEntryPointIndoors::Describe(platform::Schema<NavigationStepEntryPointIndoors>& s) {
    s.Base<LocationNavigationStep>();
    s.Field("location", &NavigationStepEntryPointIndoors::location, "the location shown on arrival");
    s.Field("lightColor", &NavigationStepEntryPointIndoors::lightColor, "the scene's ambient colour indoors");
    s.Field("light", &NavigationStepEntryPointIndoors::light, "the sun, dimmed indoors");
    s.Field("allowShadows", &NavigationStepEntryPointIndoors::allowShadows, "the sun casts hard shadows indoors");
}

void NavigationStepEntryPointIndoors::PlayStepTransition() {
    platform::Image* curtain = Curtain();
    platform::TweenService* tweens = Tweens();
    // The same two conditions guard the fade at the end of this method. Keep them in step:
    // cancelling without a fade would leave nothing to start the next step.
    if (curtain != nullptr && tweens != nullptr) CancelNextTransition();
    if (const platform::Ref<SceneNavigationController> navigation = SceneNavigationController::instance()) {
        navigation->SetAmbientLightIndoors(true);
    }
    if (platform::RenderService* render = GetWorld().Service<platform::RenderService>()) {
        render->Environment().ambientColor = lightColor;
    }
    ShowLocation(location);
    SetLight(light, allowShadows, kLightIntensity);
    const Vec3 at = GetNode().Position();
    if (platform::Node* rig = Rig()) {
        // The node's z isn't used. For a node at x = 3, y = 0 the rig starts at (3, 5.7, -12.3)
        // and glides to (3, 4.9, -10) in 0.8 seconds, the time the curtain takes to open.
        rig->SetPosition(Vec3(at.x, at.y + Place::kStartHeight, Place::kStartZ));
        // Replaces the whole rotation, so a turn left over from the street doesn't carry over
        // indoors.
        rig->SetLocalRotation(platform::Euler(Vec3(kPitch, 0.0f, 0.0f)));
        if (tweens != nullptr) {
            tweens->LocalMove(*rig, Vec3(at.x, at.y + Place::kEndHeight, Place::kEndZ),
                              {.duration = Place::kGlideSeconds, .ease = platform::Ease::OutQuint});
        }
    }
    if (curtain == nullptr || tweens == nullptr) return;
    FadeCurtain(*tweens, *curtain, 0.0f, Place::kGlideSeconds)
        .OnComplete(*this, &NavigationStepEntryPointIndoors::OnCurtainOpened);
}

// --- arriving on the street -------------------------------------------------------------------

void NavigationStepEntryPointOutdoors::Describe(platform::Schema<NavigationStepEntryPointOutdoors>& s) {
    s.Base<LocationNavigationStep>();
    s.Field("location", &NavigationStepEntryPointOutdoors::location, "the location shown on arrival");
    s.Field("pathIndexGoal", &NavigationStepEntryPointOutdoors::pathIndexGoal, "where on the camera path it arrives");
    s.Field("light", &NavigationStepEntryPointOutdoors::light, "the sun, bright outdoors");
}

void NavigationStepEntryPointOutdoors::PlayStepTransition() {
    platform::Image* curtain = Curtain();
    platform::TweenService* tweens = Tweens();
    if (curtain != nullptr && tweens != nullptr) CancelNextTransition();
    if (const platform::Ref<SceneNavigationController> navigation = SceneNavigationController::instance()) {
        navigation->SetAmbientLightIndoors(false);
    }
    // The manager, its selector and the selector's light may each be absent; the daylight update
    // is then skipped and the rest of the arrival still runs.
    if (const platform::Ref<GameUIManager> ui = GameUIManager::instance()) {
        const AmbientLightSelectionUI* selector = ui->ambientLightSelector.Get();
        if (AmbientLight* daylight = selector != nullptr ? selector->ambientLight.Get() : nullptr) {
            daylight->UpdateLightWithActualDaylight();
        }
    }
    ShowLocation(location);
    // Both arrival steps write shadows and intensity, because a light keeps what the last arrival
    // gave it: 0.2 with optional shadows indoors, 0.5 with hard shadows here.
    SetLight(light, true, kLightIntensity);
    // Comes before the pull-back, which is measured from the rig's position and forward at that
    // moment.
    if (CP_CameraPath* path = Path()) path->SetPositionInPath(pathIndexGoal);
    if (platform::Node* rig = Rig()) {
        // Read once and used for both offsets, so they cancel out. With forward along +z and a
        // place at z = -20, the rig jumps ahead to -15 and glides back to -20.
        const Vec3 forward = rig->Forward();
        rig->SetPosition(rig->Position() + forward * kPullBack);
        if (tweens != nullptr) {
            tweens->Move(*rig, rig->Position() - forward * kPullBack,
                         {.duration = Place::kGlideSeconds, .ease = platform::Ease::OutQuint});
        }
    }
    if (curtain == nullptr || tweens == nullptr) return;
    FadeCurtain(*tweens, *curtain, 0.0f, Place::kGlideSeconds)
        .OnComplete(*this, &NavigationStepEntryPointOutdoors::OnCurtainOpened);
}

}  // namespace Kestrova::Quennet::Navigation
