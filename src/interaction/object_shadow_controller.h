#pragma once
// A blob shadow under an interactable, shown once the object rests on a surface.
#include "interaction/touch_event.h"
#include "platform/math/types.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/tween.h"

namespace Kestrova::Quennet {

/// Hides the shadow while the object is held and shows it again when the object touches a
/// surface-layer collider whose node is level with the object's own node.
class ObjectShadowController final : public TouchEvent {
public:
    static void Describe(platform::Schema<ObjectShadowController>& s);
    void Start() override;
    void OnCollisionStay(const platform::Collision& collision) override;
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

private:
    bool isTouching_ = false;
    bool isShowingShadow_ = true;
    platform::TweenHandle scaleTween_;
};

}  // namespace Kestrova::Quennet
