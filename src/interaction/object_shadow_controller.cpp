/*
 * Shows a shadow object while its owner rests on a surface, driven by collisions, touches and a
 * per-frame update. OnCollisionStay finds the surface, stores its height in surfaceY_ and shows
 * the shadow; LateUpdate then places it at that height or hides it. A touch hides it and blocks
 * the collision path until the touch ends. Changes of visibility go through SetShadow, which keeps
 * the flag, the tween and the object in step.
 */
#include "interaction/object_shadow_controller.h"

#include <cmath>

#include "platform/data/registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/log.h"

namespace Kestrova::Quennet {

void ObjectShadowController::Describe(platform::Schema<ObjectShadowController>& s) {
    s.Base<TouchEvent>();
    s.Field("shadowTransform", &ObjectShadowController::shadowTransform, "the shadow's scene object");
    s.Field("shadowScale", &ObjectShadowController::shadowScale, "local scale of the shown shadow");
}

// The flag starts as true, which also keeps OnCollisionStay from acting before this call.
void ObjectShadowController::Start() { SetShadow(false); }

void ObjectShadowController::SetShadow(bool isShowing) {
    // A growth tween left running would undo the scale reset made when hiding.
    scaleTween_.Kill();
    isShowingShadow_ = isShowing;
    platform::SceneObject* shadow = shadowTransform.Get();
    if (shadow == nullptr) {
        platform::Log::WarningOnce("ObjectShadowController.shadowTransform",
                                   "Object Shadow Controller doesn't have a Shadow reference", &Object());
        return;
    }
    if (isShowing) {
        shadow->SetActive(true);
        if (platform::TweenService* tweens = platform::Tweens(GetWorld())) {
            scaleTween_ = tweens->Scale(shadow->GetNode(), shadowScale, {.duration = 0.2f, .ease = platform::Ease::OutExpo});
        }
    } else {
        shadow->SetActive(false);
        // Sets the size the next showing grows from: 0.4 up to shadowScale in 0.2 s.
        shadow->GetNode().SetLocalScale(platform::Vec3(0.4f));
    }
}

void ObjectShadowController::OnCollisionStay(const platform::Collision& collision) {
    if (isShowingShadow_ || isTouching_ || collision.layer != surfaceLayerNum) return;
    const platform::Node* touched = nullptr;
    if (const platform::Rigidbody* body = collision.rigidbody.Get()) {
        touched = &body->GetNode();
    } else if (const platform::Collider* collider = collision.collider.Get()) {
        touched = &collider->GetNode();
    }
    if (touched == nullptr) return;
    // Compares node origins, not contact points: with the surface node at 1.0, an object at 1.05
    // passes and one at 1.2 doesn't.
    if (std::fabs(touched->Position().y - GetNode().Position().y) < kLevelTolerance) {
        surfaceY_ = touched->Position().y;
        SetShadow(true);
    }
}

void ObjectShadowController::LateUpdate() {
    if (!isShowingShadow_) return;
    platform::SceneObject* shadow = shadowTransform.Get();
    if (shadow == nullptr) return;
    const platform::Vec3 position = GetNode().Position();
    // For a surface at 1.0 the shadow stays between 0.75 and 2.0. This band is wider than the 0.1
    // needed to show it, so small bounces don't make it flicker.
    if (position.y < surfaceY_ - kDropBelow || position.y > surfaceY_ + kRiseAbove) {
        SetShadow(false);
        return;
    }
    platform::Node& node = shadow->GetNode();
    node.SetPosition({position.x, surfaceY_ + kLift, position.z});
    node.SetRotation(platform::Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

bool ObjectShadowController::OnTouchStarted(platform::PointerEventData*) {
    SetShadow(false);
    isTouching_ = true;
    return false;
}

bool ObjectShadowController::OnTouchEnded(platform::PointerEventData*) {
    // Doesn't show the shadow itself; the next fitting OnCollisionStay does, once the object has
    // landed.
    isTouching_ = false;
    return false;
}

}  // namespace Kestrova::Quennet
