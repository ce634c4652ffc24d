#include "dock/character_selection_dock_slider.h"

#include "core/scene_sound.h"
#include "interaction/touch_event.h"
#include "platform/tween/tween.h"

namespace Kestrova::Quennet {

void CharacterSelectionDockSlider::Describe(platform::Schema<CharacterSelectionDockSlider>& s) {
    s.Field("dockTransform", &CharacterSelectionDockSlider::dockTransform, "the bar; its local y is its height");
    s.Field("dockOpened", &CharacterSelectionDockSlider::dockOpened, "the bar is open");
}

void CharacterSelectionDockSlider::CloseDock(bool shouldPlaySound) {
    if (!dockOpened) return;
    dockOpened = false;
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (platform::Node* bar = dockTransform.Get(); bar != nullptr && tweens != nullptr) {
        tweens->LocalMoveY(*bar, kCollapsedPosition, {.duration = kCloseSeconds, .ease = platform::Ease::OutExpo});
    }
    if (!shouldPlaySound) return;
    if (const platform::Ref<SceneSound> sounds = SceneSound::instance()) PlayEffectsClip(sounds->ParentalGateWrongButton);
}

}  // namespace Kestrova::Quennet
