#pragma once
// A blob shadow under an interactable, shown once the object rests on a surface.
#include "interaction/touch_event.h"
#include "platform/math/types.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/tween.h"

namespace Kestrova::Quennet {

/// Hides the shadow while the object is held and shows it again when the object touches a
/// surface-layer collider whose node is level with the object's own node. While shown, the
/// shadow lies flat on that surface under the object, however the object turns, and it goes
/// when the object leaves the surface's height (falls off it or is thrown up).
class ObjectShadowController final : public TouchEvent {
public:
    static void Describe(platform::Schema<ObjectShadowController>& s);
    void Start() override;
    void OnCollisionStay(const platform::Collision& collision) override;
    void LateUpdate() override;
    bool OnTouchStarted(platform::PointerEventData* eventData) override;
    bool OnTouchEnded(platform::PointerEventData* eventData) override;

    /// Shows the shadow (growing it to shadowScale) or hides it at once.
    void SetShadow(bool isShowing);
    bool isShowingShadow() const { return isShowingShadow_; }

    platform::Ref<platform::SceneObject> shadowTransform;
    platform::Vec3 shadowScale{1.0f};

    static constexpr int surfaceLayerNum = 14;
    /// Largest height difference (exclusive) between the object and the surface it rests on.
    static constexpr float kLevelTolerance = 0.1f;
    /// How far below or above its surface the object goes before the shadow is hidden.
    static constexpr float kDropBelow = 0.25f;
    static constexpr float kRiseAbove = 1.0f;
    /// The shadow floats this far over the surface, clear of it in the depth buffer.
    static constexpr float kLift = 0.012f;

private:
    bool isTouching_ = false;
    bool isShowingShadow_ = true;
    float surfaceY_ = 0.0f;
    platform::TweenHandle scaleTween_;
};

}  // namespace Kestrova::Quennet
