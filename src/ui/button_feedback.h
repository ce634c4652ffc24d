#pragma once
// Small interface components: the squash-and-stretch answer of a button, a scrolling texture, an
// alpha pulse and an object that only exists off Android.
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/data/asset.h"
#include "platform/data/registry.h"
#include "platform/scene/component.h"
#include "platform/tween/ease.h"

namespace platform {
class Button;
class RawImage;
class Renderer;
}  // namespace platform

namespace Kestrova::Quennet {

/// Squashes its button on a click and springs it back, then runs onTap. Clicks during the
/// animation are ignored, so a double tap runs the action once.
class ButtonFeedback final : public platform::Component {
public:
    static void Describe(platform::Schema<ButtonFeedback>& s);

    /// Finds the button on the same object and listens to its clicks.
    void Start() override;
    /// The click handler (also callable from bindings).
    void OnClick();
    /// True while the spring-back runs.
    bool isAnimating() const { return isAnimating_; }

    /// What the button does, run after the spring-back.
    std::vector<platform::MethodBinding> onTap;
    platform::Asset<platform::AudioClip> audioOnTap;
    float scaleX = 0.7f;
    float scaleY = 1.3f;
    /// Seconds to spring back.
    float transitionTime = 0.2f;
    platform::Ease transitionEase = platform::Ease::OutBack;

private:
    void OnSprungBack();

    platform::Ref<platform::Button> button_;
    bool isAnimating_ = false;
};

/// Scrolls its raw image's texture by a fixed UV offset every frame.
class AnimateUI_UV final : public platform::Component {
public:
    static void Describe(platform::Schema<AnimateUI_UV>& s);
    void Start() override;
    void Update() override;
    /// UV units per frame.
    float verticalVelocity = 0.002f;
    float horizontalVelocity = 0.002f;

private:
    platform::Ref<platform::RawImage> rawImage_;
};

/// Pulses its renderer's alpha between 0 and 1 (0.5 + 0.5 sin 2t, t the scene's age in seconds) on
/// a material copy of its own.
class OscillateAlpha final : public platform::Component {
public:
    static void Describe(platform::Schema<OscillateAlpha>&) {}
    void Start() override;
    void Update() override;

private:
    platform::Ref<platform::Renderer> renderer_;
};

/// Removes its object on Android, where the device has its own back key.
class DestroyOnAndroid final : public platform::Component {
public:
    static void Describe(platform::Schema<DestroyOnAndroid>&) {}
    void Start() override;
};

}  // namespace Kestrova::Quennet
