#pragma once
// The animated title screen over the play scene.
#include "platform/data/registry.h"
#include "platform/scene/component.h"
#include "platform/tween/tween.h"

namespace platform {
class Image;
}

namespace Kestrova::Quennet {

/// The title art: hidden until its opening 2.3 s after its first frame, animated in on every
/// later Show, gently moving every frame.
class GameTitleController final : public platform::Component {
public:
    static void Describe(platform::Schema<GameTitleController>& s);

    void Start() override;
    void Update() override;

    /// Resets the art and activates the title; animates it in once the opening has happened.
    void Show();
    /// Seconds of unscaled time from the first frame to the opening.
    static constexpr float kOpeningDelay = 2.3f;

    platform::Ref<platform::Node> heartTransform;
    platform::Ref<platform::Node> vorandel;
    platform::Ref<platform::Node> quennetTransform;
    platform::Ref<platform::Image> quennetImage;
    platform::Ref<platform::Image> buttonPlayImage;
    platform::Ref<platform::Node> buttonPlayTransform;
    /// True until the opening animation has been allowed.
    bool firstShow() const { return firstShow_; }

private:
    void Opening();
    void ResetArt();
    void PumpHeart();

    bool firstShow_ = true;
};

}  // namespace Kestrova::Quennet
