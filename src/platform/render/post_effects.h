#pragma once
// Post effects on a camera: the colour stack (grading, chromatic aberration, vignette) and a blur.
#include <vector>

#include "platform/math/types.h"
#include "platform/scene/component.h"

namespace platform {

template <class T>
class Schema;

enum class PostEffectKind { ColorGrading, ChromaticAberration, Vignette };

/// One layer of a post-processing profile. The fields a kind does not use are ignored.
struct PostEffectLayer {
    static void Describe(Schema<PostEffectLayer>& s);

    PostEffectKind kind = PostEffectKind::ColorGrading;
    bool enabled = true;
    /// Aberration strength or vignette darkness, 0..1.
    float intensity = 0.5f;
    /// Vignette edge softness, 0..1.
    float smoothness = 0.4f;
    /// Grading: saturation and contrast multipliers, and a tint multiplied in.
    float saturation = 1.0f;
    float contrast = 1.0f;
    Color tint = Color(1.0f);
    /// Vignette colour.
    Color color = Color(0.0f, 0.0f, 0.0f, 1.0f);
};

/// The post-processing stack of the camera on the same object. All enabled layers are applied in one
/// combined full-screen pass.
class PostProcessVolume final : public Component {
public:
    static void Describe(Schema<PostProcessVolume>& s);

    /// The profile's layer of that kind, or nullptr when the profile has none.
    PostEffectLayer* FindLayer(PostEffectKind kind);
    /// True when some enabled layer would change the picture.
    bool AnyLayerEnabled() const;

    std::vector<PostEffectLayer> layers;
};

/// A blur of the camera's picture, drawn at quarter resolution while the component is enabled.
class BlurEffect final : public Component {
public:
    static void Describe(Schema<BlurEffect>& s);

    /// Blur radius in quarter-resolution pixels.
    float radius = 3.0f;
    /// Blur passes; more is smoother and slower.
    int iterations = 2;
};

}  // namespace platform
