/*
 * Turns taps and drags into moves between locations. A tap on an arrow passes a distance test,
 * then NavigationButtonTapped announces the move and starts the steps; each finished step calls
 * back into ContinueSteps, and when none is left the entry point takes over. The in-game back
 * button joins this path through the current location's own arrow button, without the distance
 * test. The other two components only pass input on, drags to the camera controller and taps to
 * another object.
 */
#include "navigation/location_navigation_button.h"

#include <cmath>

#include "core/scene_sound.h"
#include "interaction/touch_event.h"
#include "navigation/location_entry_point.h"
#include "navigation/navigation_context.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/rect_transform.h"
#include "platform/input/pointer_event_data.h"
#include "platform/scene/log.h"
#include "platform/scene/scene_object.h"
#include "platform/time/time.h"

namespace Kestrova::Quennet::Navigation {

// --- LocationNavigationButton -----------------------------------------------------------------

void LocationNavigationButton::Describe(platform::Schema<LocationNavigationButton>& s) {
    s.Field("locationEntryPoint", &LocationNavigationButton::locationEntryPoint, "where the button leads");
    s.Field("arrowSprite", &LocationNavigationButton::arrowSprite, "the arrow faded by camera distance (optional)");
    s.Field("maxCameraDistance", &LocationNavigationButton::maxCameraDistance,
            "the button works and its arrow shows only while the camera rig is closer than this");
    s.Method("NavigationButtonTapped", &LocationNavigationButton::NavigationButtonTapped);
}

void LocationNavigationButton::Awake() { Object().GetComponents<LocationNavigationStep>(steps_); }

// Without a navigation controller or camera rig the distance is 0, which reads as nearest: given a
// positive maxCameraDistance, taps pass and the arrow shows.
float LocationNavigationButton::CameraDistance() const {
    const platform::Ref<SceneNavigationController> navigation = SceneNavigationController::instance();
    const platform::Node* rig = navigation ? navigation->cameraTransform.Get() : nullptr;
    return rig != nullptr ? glm::distance(GetNode().Position(), rig->Position()) : 0.0f;
}

void LocationNavigationButton::OnTap(platform::PointerEventData&) {
    if (CameraDistance() < maxCameraDistance) NavigationButtonTapped();
}

void LocationNavigationButton::NavigationButtonTapped() {
    const platform::Ref<SceneNavigationController> navigation = SceneNavigationController::instance();
    // Tested before anything changes: a second tap during a move would otherwise set stepNum_ back
    // to 0 under the running steps.
    if (!navigation || navigation->isNavigating()) return;
    const LocationEntryPoint* entry = locationEntryPoint.Get();
    if (entry == nullptr || !entry->location) {
        platform::Log::WarningOnce("LocationNavigationButton.locationEntryPoint",
                                   "Location Navigation Button has no entry point with a location; the tap is ignored",
                                   &Object());
        return;
    }
    if (const platform::Ref<SceneSound> sounds = SceneSound::instance()) PlayEffectsClip(sounds->ChangeRoom);
    float duration = 0.0f;
    // Each step is set up before the first one starts, because the move is announced with its
    // whole length: delays of 0.5 and 0.3 give 0.8, no steps give 0.
    for (const platform::Ref<LocationNavigationStep>& step : steps_) {
        if (LocationNavigationStep* s = step.Get()) {
            s->SetupStep();
            duration += s->delayForNextStep;
        }
    }
    navigation->NavigationMovementStart(entry->location, duration);
    stepNum_ = 0;
    ContinueSteps();
}

// Runs at the tap and again from each step's callback, with stepNum_ keeping the place between
// calls. When StartNextStep returns false, the same call goes on to the entry point.
void LocationNavigationButton::ContinueSteps() {
    if (StartNextStep(steps_, stepNum_, platform::Callback<>(*this, &LocationNavigationButton::ContinueSteps),
                      &LocationNavigationStep::StartStep)) {
        return;
    }
    EnterThrough(locationEntryPoint);
}

void LocationNavigationButton::Update() {
    if (!arrowSprite) return;
    if (++frameNum_ < kFramesPerCheck) return;
    frameNum_ = 0;
    const float distance = CameraDistance();
    // Both tests are strict, so at exactly maxCameraDistance the arrow keeps its state. The flag
    // starts false, so an arrow first checked out of range gets no fade.
    if (isShowingButton_ && distance > maxCameraDistance) {
        ShowArrow(false);
    } else if (!isShowingButton_ && distance < maxCameraDistance) {
        ShowArrow(true);
    }
}

// The flag changes at once, not when the fade ends, so later checks do not start the same fade
// again. An earlier fade is stopped so that two never pull on the arrow together.
void LocationNavigationButton::ShowArrow(bool show) {
    isShowingButton_ = show;
    arrowTween_.Kill();
    if (platform::TweenService* tweens = platform::Tweens(GetWorld())) {
        arrowTween_ = tweens->Fade(arrowSprite, show ? 1.0f : 0.0f, {.duration = kArrowFadeSeconds});
    }
}

// --- BackLocationButtonTap --------------------------------------------------------------------

void BackLocationButtonTap::Describe(platform::Schema<BackLocationButtonTap>& s) {
    s.Field("buttonImage", &BackLocationButtonTap::buttonImage, "the button's image, faded in and out");
    s.Field("amplitudeY", &BackLocationButtonTap::amplitudeY, "height of the bobbing (anchored units)");
    s.Field("speedY", &BackLocationButtonTap::speedY, "speed of the bobbing (radians per second)");
}

void BackLocationButtonTap::KillFades() {
    if (platform::TweenService* tweens = platform::Tweens(GetWorld()); tweens != nullptr && buttonImage) {
        tweens->KillTweensOf(*buttonImage.Get());
    }
}

// Alpha rises from 0 to 1 in 0.5 seconds, then sinks to 0.5 over the next 2. The second fade's
// delay equals the first one's duration, so change them together.
void BackLocationButtonTap::OnEnable() {
    platform::Image* image = buttonImage.Get();
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (image == nullptr || tweens == nullptr) return;
    KillFades();
    image->SetAlpha(0.0f);
    const platform::Ref<platform::IAlphaTweenTarget> target(buttonImage);
    tweens->Fade(target, 1.0f, {.duration = 0.5f, .ease = platform::Ease::OutQuad});
    tweens->Fade(target, 0.5f, {.duration = 2.0f, .ease = platform::Ease::InOutQuad, .delay = 0.5f});
}

void BackLocationButtonTap::Start() {
    rect_ = Object().GetComponent<platform::RectTransform>();
    if (const platform::RectTransform* rect = rect_.Get()) initPosY_ = rect->AnchoredPosition().y;
}

void BackLocationButtonTap::Update() {
    if (platform::RectTransform* rect = rect_.Get()) {
        const float t = static_cast<float>(platform::Time::GameTime());
        // Computed from the height read in Start, so no error adds up. With amplitudeY 0.02 and
        // speedY 4 it swings 0.02 either way, one full cycle in about 1.57 seconds.
        rect->SetAnchoredPosition({0.0f, initPosY_ + amplitudeY * std::sin(speedY * t)});
    }
}

void BackLocationButtonTap::OnTap(platform::PointerEventData&) {
    const platform::Ref<SceneNavigationController> navigation = SceneNavigationController::instance();
    const LocationNavigationController* current = navigation ? navigation->actualLocation().Get() : nullptr;
    if (current == nullptr || navigation->isNavigating()) return;
    if (LocationNavigationButton* back = current->backLocationNavigationButton.Get()) back->NavigationButtonTapped();
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (tweens == nullptr || !buttonImage) return;
    // Removes the settling fade of OnEnable, which could otherwise pull the image back towards
    // half opacity during the fade-out.
    KillFades();
    tweens->Fade(platform::Ref<platform::IAlphaTweenTarget>(buttonImage), 0.0f,
                 {.duration = 0.3f, .ease = platform::Ease::OutQuint});
}

// --- LocationNavigationTouch, TransferTapEvent ------------------------------------------------

void LocationNavigationTouch::Describe(platform::Schema<LocationNavigationTouch>&) {}

// Looked up once: if no camera controller exists by now, drags on this surface do nothing.
void LocationNavigationTouch::Start() { cameraNavigationController_ = CameraNavigationController::instance(); }

void LocationNavigationTouch::OnDrag(platform::PointerEventData& eventData) {
    if (CameraNavigationController* camera = cameraNavigationController_.Get()) camera->MoveOnDrag(eventData);
}

void TransferTapEvent::Describe(platform::Schema<TransferTapEvent>& s) {
    s.Field("transferTarget", &TransferTapEvent::transferTarget, "the object that receives the tap instead");
}

void TransferTapEvent::OnTap(platform::PointerEventData& eventData) {
    platform::SceneObject* target = transferTarget.Get();
    if (target == nullptr || !target->ActiveInHierarchy()) return;
    std::vector<platform::Ref<platform::Component>> components;
    target->GetComponents<platform::Component>(components);
    // The list is complete before any handler runs and each reference is resolved at its turn, so
    // a component that an earlier handler disabled is skipped.
    for (const platform::Ref<platform::Component>& ref : components) {
        platform::Component* component = ref.Get();
        if (component == nullptr || (component->Hooks() & platform::kHookTap) == 0 || !component->IsActiveAndEnabled()) {
            continue;
        }
        // The target may have become active only just now, so its Start has to run before it
        // handles a tap.
        GetWorld().EnsureStarted(*component);
        component->OnTap(eventData);
    }
}

}  // namespace Kestrova::Quennet::Navigation
