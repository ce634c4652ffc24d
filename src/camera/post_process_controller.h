#pragma once
// The photo camera's three effect switches.
#include "platform/data/registry.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {
class PostProcessVolume;
}

namespace Kestrova::Quennet {

/// Switches the colour grading ("filter"), chromatic aberration ("chroma") and vignette layers of
/// the post-processing volume on its own object. A profile without one of the layers leaves that
/// switch without effect.
class PostProcessController final : public platform::Component {
public:
    static void Describe(platform::Schema<PostProcessController>& s);

    /// Finds the volume on its object.
    void Awake() override;

    void SetFilter(bool isFilterEnabled);
    void SetChroma(bool isChromaEnabled);
    void SetVignette(bool isVignetteEnabled);

private:
    platform::Ref<platform::PostProcessVolume> volume_;
};

}  // namespace Kestrova::Quennet
