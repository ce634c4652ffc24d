/*
 * Moves the dock's bar between a closed and an open height, by dragging or tapping its handle, and
 * animates the handle and its arrow. A drag adds up the finger's steps into a height, shows it
 * clamped, and on release compares it with the starting height to choose OpenDock or CloseDock.
 * Both of these notify the dock, flip dockOpened and then slide the bar. The bar and the handle's
 * scale are driven both directly and by tweens, so a running tween is killed before a new movement
 * takes over.
 */
#include "dock/character_selection_dock_slider.h"

#include <cmath>

#include "core/game_manager.h"
#include "core/scene_sound.h"
#include "dock/character_selection_dock.h"
#include "interaction/touch_event.h"
#include "navigation/scene_navigation_controller.h"
#include "platform/input/event_system.h"
#include "platform/input/pointer_event_data.h"
#include "platform/render/camera.h"
#include "platform/time/time.h"

namespace Kestrova::Quennet {

using platform::Vec3;

void CharacterSelectionDockSlider::Describe(platform::Schema<CharacterSelectionDockSlider>& s) {
    s.Field("selectionDock", &CharacterSelectionDockSlider::selectionDock, "the dock the bar shows and hides");
    s.Field("dockTransform", &CharacterSelectionDockSlider::dockTransform, "the bar; its local y is its height");
    s.Field("dragger", &CharacterSelectionDockSlider::dragger, "the handle, scaled for feedback");
    s.Field("handleIcon", &CharacterSelectionDockSlider::handleIcon,
            "the handle's arrow: up while the bar is closed, turned down while it is open");
    s.Field("dockOpened", &CharacterSelectionDockSlider::dockOpened, "the bar is open");
    s.Method("OpenDock", &CharacterSelectionDockSlider::OpenDock);
    s.Method("CloseDock", &CharacterSelectionDockSlider::CloseDock);
    s.Method("HideDockForIntroduction", &CharacterSelectionDockSlider::HideDockForIntroduction);
    s.Method("ShowDockAfterIntroduction", &CharacterSelectionDockSlider::ShowDockAfterIntroduction);
}

// Idle wobble: width follows the cosine and height the sine of one angle, so they peak a quarter
// cycle apart. At angle 0 the scale is (1 + kWobble, 1), a quarter cycle later (1, 1 + kWobble).
// It stops while isDragging_ is set, because the drag writes the same scale.
void CharacterSelectionDockSlider::Update() {
    if (isDragging_) return;
    platform::Node* handle = dragger.Get();
    if (handle == nullptr) return;
    const float t = 6.0f * static_cast<float>(platform::Time::GameTime());
    handle->SetLocalScale({1.0f + kWobble * std::cos(t), 1.0f + kWobble * std::sin(t), 1.0f});
}

float CharacterSelectionDockSlider::FingerHeight(const platform::PointerEventData& eventData) const {
    const auto navigation = Navigation::SceneNavigationController::instance();
    const platform::Camera* camera = navigation ? navigation->mainCamera.Get() : nullptr;
    const platform::Node* bar = dockTransform.Get();
    // Without a camera or bar the last height is returned, so OnDrag sees a step of 0 and the bar
    // stays put.
    if (camera == nullptr || bar == nullptr) return lastTouchPosition_;
    // At the depth of the point the press hit and in the bar's parent, where its height is, so
    // the bar keeps under the finger wherever the handle is on the screen and however the camera
    // is tilted.
    const float depth = camera->WorldToScreenPoint(eventData.pressWorldPosition).z;
    const Vec3 finger = camera->ScreenToWorldPoint({eventData.position.x, eventData.position.y, depth});
    const platform::Node* parent = bar->Parent();
    return parent != nullptr ? parent->InverseTransformPoint(finger).y : finger.y;
}

void CharacterSelectionDockSlider::OnBeginDrag(platform::PointerEventData& eventData) {
    isDragging_ = true;
    // A bar still sliding is caught where it is; a live tween would keep pulling it away from the
    // finger.
    barTween_.Kill();
    handleTween_.Kill();
    const platform::Node* bar = dockTransform.Get();
    deltaY_ = bar != nullptr ? bar->LocalPosition().y : 0.0f;
    // The release is judged against this height, not against the open or closed position.
    touchStart_ = deltaY_;
    // Sets the baseline, so the first OnDrag moves the bar only by the finger's travel since now
    // and not by its whole height.
    lastTouchPosition_ = FingerHeight(eventData);
}

void CharacterSelectionDockSlider::OnDrag(platform::PointerEventData& eventData) {
    isDragging_ = true;
    const float finger = FingerHeight(eventData);
    deltaTouchPosition_ = finger - lastTouchPosition_;
    lastTouchPosition_ = finger;
    // The sum stays unclamped and only the copy in g is limited. A finger that overshoots a limit
    // by 0.3 must therefore come back 0.3 before the bar moves again.
    deltaY_ += deltaTouchPosition_;
    float g = deltaY_;
    float h = 0.0f;
    bool pulledTooFar = false;
    if (g < kCollapsedPosition) {
        h = std::abs(g) * 0.5f;
        pulledTooFar = h > kMaxSquash;
        g = kCollapsedPosition;
    } else if (g > kExpandedPosition) {
        // Negative above the upper limit, which is why the test below uses less-than: 0.2 too high
        // gives h = -0.2.
        h = kExpandedPosition - g;
        pulledTooFar = h < kMaxStretch;
        g = kExpandedPosition;
    }
    SetBarHeight(g);
    // Squash and stretch from one number: h = 0.2 gives a scale of (1.2, 0.9), h = -0.2 gives
    // (0.8, 1.1), and 0 within the limits gives the plain size.
    if (platform::Node* handle = dragger.Get()) handle->SetLocalScale({1.0f + h, 1.0f - 0.5f * h, 1.0f});
    if (!pulledTooFar) return;
    // The bar settles as at a release, and the engine is told the drag is over, so the rest of
    // this gesture (further moves, the lift) never reaches the bar again.
    OnEndDrag(eventData);
    platform::EventSystem::Of(GetWorld()).EndDrag(eventData);
}

void CharacterSelectionDockSlider::OnEndDrag(platform::PointerEventData&) {
    // Net travel decides, however small; a drag that ends exactly at its starting height counts as
    // downward.
    if (deltaY_ > touchStart_) {
        OpenDock();
    } else {
        CloseDock(true);
    }
    handleTween_.Kill();
    platform::Node* handle = dragger.Get();
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (handle == nullptr || tweens == nullptr) {
        // No tween will run here, so no completion callback can follow; the flag is cleared
        // directly to let the wobble resume.
        isDragging_ = false;
        return;
    }
    handleTween_ = tweens->Scale(*handle, Vec3(1.0f), {.duration = kMoveSeconds, .ease = platform::Ease::OutElastic})
                       .OnComplete(*this, &CharacterSelectionDockSlider::OnHandleSettled);
}

void CharacterSelectionDockSlider::OnTap(platform::PointerEventData&) {
    if (dockOpened) {
        CloseDock(true);
        SqueezeHandle({0.8f, 1.2f, 1.0f});
    } else {
        OpenDock();
        SqueezeHandle({1.2f, 0.8f, 1.0f});
    }
}

void CharacterSelectionDockSlider::SqueezeHandle(Vec3 squeeze) {
    handleTween_.Kill();
    platform::Node* handle = dragger.Get();
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (handle == nullptr || tweens == nullptr) return;
    // Squeezes in 0.1 seconds, waits 0.15, then springs back to full size.
    handleTween_ = tweens->CreateSequence()
                       .Append(tweens->Scale(*handle, squeeze, {.duration = 0.1f}))
                       .Append(tweens->Scale(*handle, Vec3(1.0f),
                                             {.duration = kMoveSeconds, .ease = platform::Ease::OutElastic, .delay = 0.15f}));
}

// Slides the bar from its current height and turns the arrow to match dockOpened, so callers must
// set that flag first.
void CharacterSelectionDockSlider::MoveBar(float height) {
    barTween_.Kill();
    if (platform::Node* bar = dockTransform.Get()) {
        if (platform::TweenService* tweens = platform::Tweens(GetWorld())) {
            barTween_ = tweens->LocalMoveY(*bar, height, {.duration = kMoveSeconds, .ease = platform::Ease::OutExpo});
        }
    }
    platform::Node* icon = handleIcon.Get();
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (icon == nullptr || tweens == nullptr) return;
    iconTween_.Kill();
    iconTween_ = tweens->LocalRotate(*icon, {0.0f, 0.0f, dockOpened ? 180.0f : 0.0f},
                                     {.duration = 0.3f, .ease = platform::Ease::OutBack});
}

void CharacterSelectionDockSlider::SetBarHeight(float height) {
    // A tween left running would overwrite the height set here. The position is replaced whole, so
    // the bar's local x and z become 0.
    barTween_.Kill();
    if (platform::Node* bar = dockTransform.Get()) bar->SetLocalPosition({0.0f, height, 0.0f});
}

void CharacterSelectionDockSlider::OpenDock() {
    // A repeated call does nothing, so the dock is shown and the sound played once per opening.
    if (dockOpened) return;
    if (CharacterSelectionDock* dock = selectionDock.Get()) dock->Show();
    dockOpened = true;
    MoveBar(kExpandedPosition);
    if (const platform::Ref<SceneSound> sounds = SceneSound::instance()) PlayEffectsClip(sounds->OpenWindow);
}

void CharacterSelectionDockSlider::CloseDock(bool shouldPlaySound) {
    if (!dockOpened) return;
    if (CharacterSelectionDock* dock = selectionDock.Get()) dock->Hide();
    dockOpened = false;
    MoveBar(kCollapsedPosition);
    if (!shouldPlaySound) return;
    if (const platform::Ref<SceneSound> sounds = SceneSound::instance()) PlayEffectsClip(sounds->ParentalGateWrongButton);
}

// Jumps there without a slide and leaves dockOpened as it was; ShowDockAfterIntroduction resets
// the flag.
void CharacterSelectionDockSlider::HideDockForIntroduction() { SetBarHeight(kIntroductionPosition); }

// Marks the bar closed without going through CloseDock, so the dock's Hide is not called and no
// sound plays. The bar waits half a second, then slides from its present height to the closed one.
void CharacterSelectionDockSlider::ShowDockAfterIntroduction() {
    dockOpened = false;
    barTween_.Kill();
    platform::Node* bar = dockTransform.Get();
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (bar == nullptr || tweens == nullptr) return;
    barTween_ = tweens->LocalMoveY(*bar, kCollapsedPosition,
                                   {.duration = kMoveSeconds, .ease = platform::Ease::OutExpo, .delay = 0.5f});
}

}  // namespace Kestrova::Quennet
