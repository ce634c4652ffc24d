/*
 * Describes the post effect settings to the data system and answers which layers a volume holds.
 * Each Describe ties text keys to members through the Schema. The volume's two queries walk its
 * layers in order and keep no state of their own.
 */
#include "platform/render/post_effects.h"

#include <array>

#include "platform/data/registry.h"
#include "platform/data/value_math.h"

namespace platform {

// The numbers must match the order of PostEffectKind, where ColorGrading is 0 and Vignette is 2.
template <>
struct EnumNames<PostEffectKind> {
    static constexpr std::array<std::pair<std::string_view, int>, 3> values{
        {{"ColorGrading", 0}, {"ChromaticAberration", 1}, {"Vignette", 2}}};
};

void PostEffectLayer::Describe(Schema<PostEffectLayer>& s) {
    s.Field("kind", &PostEffectLayer::kind, "ColorGrading, ChromaticAberration or Vignette");
    s.Field("enabled", &PostEffectLayer::enabled, "the layer's switch");
    s.Field("intensity", &PostEffectLayer::intensity, "aberration strength or vignette darkness, 0..1");
    s.Field("smoothness", &PostEffectLayer::smoothness, "vignette edge softness, 0..1");
    s.Field("saturation", &PostEffectLayer::saturation, "grading saturation multiplier");
    s.Field("contrast", &PostEffectLayer::contrast, "grading contrast multiplier");
    s.Field("tint", &PostEffectLayer::tint, "grading tint, multiplied in");
    s.Field("color", &PostEffectLayer::color, "vignette colour");
}

void PostProcessVolume::Describe(Schema<PostProcessVolume>& s) {
    s.Field("layers", &PostProcessVolume::layers, "the profile: one layer per effect it has");
}

// The first match wins, switched on or off. The pointer reaches into layers, so adding or removing
// layers can leave it dangling.
PostEffectLayer* PostProcessVolume::FindLayer(PostEffectKind kind) {
    for (PostEffectLayer& layer : layers) {
        if (layer.kind == kind) return &layer;
    }
    return nullptr;
}

// Tests the switches alone, so an enabled layer of intensity 0 counts; an empty profile gives
// false.
bool PostProcessVolume::AnyLayerEnabled() const {
    for (const PostEffectLayer& layer : layers) {
        if (layer.enabled) return true;
    }
    return false;
}

void BlurEffect::Describe(Schema<BlurEffect>& s) {
    s.Field("radius", &BlurEffect::radius, "blur radius in quarter-resolution pixels");
    s.Field("iterations", &BlurEffect::iterations, "blur passes");
}

}  // namespace platform
