#pragma once
// A character's blob shadow: hidden while held, back when the character lands on a surface.
#include "interaction/touch_event.h"
#include "platform/math/types.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/tween.h"

namespace Kestrova::Quennet {

class CharacterProperty;

/// Hides the shadow while the character is held and shows it again when the free character rests
/// on a surface-layer collider level with it. Captors show it for seated characters that want it.
class CharacterShadowController final : public TouchEvent {
public:
    static void Describe(platform::Schema<CharacterShadowController>& s);
    void Start() override;
    void OnCollisionStay(const platform::Collision& collision) override;
    /// Hides the shadow; never ends the phase.
    bool OnTouchStarted(platform::PointerEventData* eventData) override;
    /// Notes that the finger let go; never ends the phase.
    bool OnTouchEnded(platform::PointerEventData* eventData) override;

    /// Shows the shadow (growing to shadowScale in 0.2 s) or hides it at once at 0.4 scale.
    void SetShadow(bool newShadowState);
    bool isShowingShadow() const { return isShowingShadow_; }
    bool isTouching() const { return isTouching_; }

    platform::Ref<platform::SceneObject> shadow;
    platform::Vec3 shadowScale{1.0f};

    static constexpr int surfaceLayerNum = 14;
    /// Largest height difference (exclusive) between the character and the surface it lands on.
    static constexpr float kLevelTolerance = 0.1f;

private:
    platform::Ref<CharacterProperty> characterProperty_;
    bool isTouching_ = false;
    bool isShowingShadow_ = true;
    platform::TweenHandle scaleTween_;
};

}  // namespace Kestrova::Quennet
