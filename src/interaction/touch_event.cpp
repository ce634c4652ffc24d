/*
 * Registers the priority that touch reactions share and gives them one way to play a clip on the
 * effects channel.
 */
#include "interaction/touch_event.h"

#include "core/game_manager.h"
#include "core/sound_kit.h"
#include "platform/data/registry.h"

namespace Kestrova::Quennet {

void TouchEvent::Describe(platform::Schema<TouchEvent>& s) {
    s.Field("reactionPriority", &TouchEvent::reactionPriority_, "lower values are asked first");
}

platform::Ref<platform::AudioSource> PlayEffectsClip(const platform::Asset<platform::AudioClip>& clip) {
    if (!clip) return {};
    const platform::Ref<GameManager> manager = GameManager::instance();
    KestrovaKit::SoundKit* kit = manager ? manager->soundKit.Get() : nullptr;
    // A missing clip, game manager or sound kit gives an empty reference, so callers test the
    // result before using it.
    if (kit == nullptr) return {};
    return kit->PlayClip(clip, KestrovaKit::SoundKitChannel::SFX_CHANNEL);
}

}  // namespace Kestrova::Quennet
