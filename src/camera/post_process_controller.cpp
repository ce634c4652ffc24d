/*
 * Looks up the post-processing volume once in Awake; the three setters then pass it, with a layer
 * kind, to one shared helper that sets the layer's enabled flag.
 */
#include "camera/post_process_controller.h"

#include "platform/render/post_effects.h"
#include "platform/scene/scene_object.h"

namespace Kestrova::Quennet {

namespace {
void SwitchPostLayer(const platform::Ref<platform::PostProcessVolume>& volume, platform::PostEffectKind kind,
                     bool enabled) {
    platform::PostProcessVolume* v = volume.Get();
    // No volume and no such layer both end as null here, so a switch used before Awake, or on an
    // object without a volume, does nothing.
    if (platform::PostEffectLayer* layer = v != nullptr ? v->FindLayer(kind) : nullptr) layer->enabled = enabled;
}
}  // namespace

void PostProcessController::Describe(platform::Schema<PostProcessController>&) {}

void PostProcessController::Awake() { volume_ = Object().GetComponent<platform::PostProcessVolume>(); }

void PostProcessController::SetFilter(bool isFilterEnabled) {
    SwitchPostLayer(volume_, platform::PostEffectKind::ColorGrading, isFilterEnabled);
}

void PostProcessController::SetChroma(bool isChromaEnabled) {
    SwitchPostLayer(volume_, platform::PostEffectKind::ChromaticAberration, isChromaEnabled);
}

void PostProcessController::SetVignette(bool isVignetteEnabled) {
    SwitchPostLayer(volume_, platform::PostEffectKind::Vignette, isVignetteEnabled);
}

}  // namespace Kestrova::Quennet
