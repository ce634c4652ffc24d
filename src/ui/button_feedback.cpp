/*
 * Small effects for interface and scene objects: a tap animation that delays a button's actions, a
 * scrolling texture rectangle, a pulsing alpha, and an object that removes itself on Android. The
 * first three look up the component they act on in Start and do nothing when it is not there. A
 * tap runs from the button's click through OnClick and the scale tween to OnSprungBack, which runs
 * the onTap bindings; isAnimating_ spans that path.
 */
#include "ui/button_feedback.h"

#include <cmath>

#include "core/game_manager.h"
#include "core/sound_kit.h"
#include "platform/canvas/button.h"
#include "platform/canvas/graphic.h"
#include "platform/device/device_service.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "platform/tween/tween.h"

namespace Kestrova::Quennet {

void ButtonFeedback::Describe(platform::Schema<ButtonFeedback>& s) {
    s.Field("onTap", &ButtonFeedback::onTap,
            "what the button does, run after the feedback animation");
    s.Field("audioOnTap", &ButtonFeedback::audioOnTap, "optional tap sound");
    s.Field("scaleX", &ButtonFeedback::scaleX, "horizontal squash factor");
    s.Field("scaleY", &ButtonFeedback::scaleY, "vertical stretch factor");
    s.Field("transitionTime", &ButtonFeedback::transitionTime, "seconds to spring back");
    s.Field("transitionEase", &ButtonFeedback::transitionEase, "ease of the spring back");
    s.Method("OnClick", &ButtonFeedback::OnClick);
}

void ButtonFeedback::Start() {
    button_ = Object().GetComponent<platform::Button>();
    if (platform::Button* b = button_.Get())
        b->onClickListeners.Subscribe(*this, &ButtonFeedback::OnClick);
}

void ButtonFeedback::OnClick() {
    // Taps during the animation are dropped, not queued. A second run would also read the
    // half-sprung scale as its rest scale and leave the button deformed.
    if (isAnimating_) return;
    isAnimating_ = true;
    if (audioOnTap) {
        const platform::Ref<GameManager> manager = GameManager::instance();
        if (manager && manager->soundKit)
            manager->soundKit->PlayClip(audioOnTap, KestrovaKit::SoundKitChannel::SFX_CHANNEL);
    }
    platform::Node& node = Object().GetNode();
    const platform::Vec3 rest = node.LocalScale();
    // The factors multiply the current scale: a rest of (2, 2, 1) with scaleX 0.8 and scaleY 1.1
    // jumps to (1.6, 2.2, 1), and the tween then leads back to rest.
    node.SetLocalScale({rest.x * scaleX, rest.y * scaleY, rest.z});
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    // Without a tween service nothing would call OnSprungBack, and isAnimating_ would block every
    // later tap; so the scale is put back and the actions run at once.
    if (tweens == nullptr) {
        node.SetLocalScale(rest);
        return OnSprungBack();
    }
    tweens->Scale(node, rest, {.duration = transitionTime, .ease = transitionEase})
        .OnComplete(*this, &ButtonFeedback::OnSprungBack);
}

void ButtonFeedback::OnSprungBack() {
    // Cleared before the actions run, so a tap they cause can start a new animation.
    isAnimating_ = false;
    // The actions may destroy this button; each binding is copied before it runs.
    const platform::Ref<ButtonFeedback> self = platform::RefTo(this, *this);
    for (std::size_t i = 0; i < onTap.size() && self; ++i) {
        const platform::MethodBinding binding = onTap[i];
        binding.Invoke();
    }
}

void AnimateUI_UV::Describe(platform::Schema<AnimateUI_UV>& s) {
    s.Field("verticalVelocity", &AnimateUI_UV::verticalVelocity,
            "UV units scrolled in y per frame");
    s.Field("horizontalVelocity", &AnimateUI_UV::horizontalVelocity,
            "UV units scrolled in x per frame");
}

void AnimateUI_UV::Start() {
    rawImage_ = Object().GetComponent<platform::RawImage>();
}

void AnimateUI_UV::Update() {
    platform::RawImage* image = rawImage_.Get();
    if (image == nullptr) return;
    platform::Rect uv = image->UvRect();
    // The step is per update and not scaled by time: 0.01 moves the rectangle 0.6 in 60 updates.
    uv.x += horizontalVelocity;
    uv.y += verticalVelocity;
    image->SetUvRect(uv);
}

void OscillateAlpha::Start() {
    renderer_ = Object().GetComponent<platform::Renderer>();
    // The copy keeps the pulse on this object; other users of the material stay as they are.
    if (platform::Renderer* r = renderer_.Get()) r->GetMaterial();
}

void OscillateAlpha::Update() {
    platform::Renderer* r = renderer_.Get();
    platform::Material* material = r != nullptr ? r->GetMaterial() : nullptr;
    if (material == nullptr) return;
    const double t = platform::Time::TimeSinceLoad(Object().GetScene());
    platform::Color color = material->MainColor();
    // Swings between 0 and 1 around 0.5: t = 0 gives 0.5, t = 0.785 about 1, t = 2.356 about 0.
    // The phase comes from the scene's time, so objects of one scene pulse together.
    color.a = 0.5f + 0.5f * static_cast<float>(std::sin(2.0 * t));
    material->SetMainColor(color);
}

// Removes the whole object, not just this component; without a device service the object stays.
void DestroyOnAndroid::Start() {
    auto* device = GetWorld().Service<platform::DeviceService>();
    if (device != nullptr && device->Info().Platform() == platform::PlatformKind::Android)
        GetWorld().Destroy(Object());
}

}  // namespace Kestrova::Quennet
