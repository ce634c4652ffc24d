/*
 * Shows and hides a character's blob shadow in answer to touches and collisions. A touch hides it
 * and sets isTouching_, which holds off the collision check until the finger lifts; after that,
 * contact with a surface-layer object level with the character brings it back through SetShadow.
 * SetShadow alone changes the blob, its tween and isShowingShadow_, so the collision check can
 * leave early once the shadow is up.
 */
#include "characters/character_shadow_controller.h"

#include "characters/character_property.h"
#include "platform/data/registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/log.h"

namespace Kestrova::Quennet {

void CharacterShadowController::Describe(platform::Schema<CharacterShadowController>& s) {
    s.Base<TouchEvent>();
    s.Field("shadow", &CharacterShadowController::shadow, "the blob shadow's scene object");
    s.Field("shadowScale", &CharacterShadowController::shadowScale,
            "local scale of the shown shadow");
}

void CharacterShadowController::Start() {
    characterProperty_ = Object().GetComponent<CharacterProperty>();
    SetShadow(false);
}

void CharacterShadowController::SetShadow(bool newShadowState) {
    // A grow tween still running would go on scaling the blob after it was hidden and reset to
    // 0.4.
    scaleTween_.Kill();
    isShowingShadow_ = newShadowState;
    platform::SceneObject* blob = shadow.Get();
    if (blob == nullptr) {
        platform::Log::WarningOnce("CharacterShadowController.shadow",
                                   "Character Shadow Controller doesn't have a Shadow reference",
                                   &Object());
        return;
    }
    if (newShadowState) {
        blob->SetActive(true);
        if (platform::TweenService* tweens = platform::Tweens(GetWorld())) {
            scaleTween_ = tweens->Scale(blob->GetNode(), shadowScale,
                                        {.duration = 0.2f, .ease = platform::Ease::OutExpo});
        }
    } else {
        blob->SetActive(false);
        // The next grow tween starts from this scale.
        blob->GetNode().SetLocalScale(platform::Vec3(0.4f));
    }
}

void CharacterShadowController::OnCollisionStay(const platform::Collision& collision) {
    if (isShowingShadow_ || isTouching_ || collision.layer != surfaceLayerNum) return;
    const CharacterProperty* character = characterProperty_.Get();
    if (character == nullptr || character->characterCaptor || !character->characterLocation) return;
    const platform::SceneObject* other = collision.object.Get();
    if (other == nullptr) return;
    const float surface = other->GetNode().Position().y;
    const float height = GetNode().Position().y;
    // Both bounds are exclusive: with the surface at y = 1.0 the character must be between 0.9 and
    // 1.1.
    if (height > surface - kLevelTolerance && height < surface + kLevelTolerance) SetShadow(true);
}

bool CharacterShadowController::OnTouchStarted(platform::PointerEventData*) {
    SetShadow(false);
    isTouching_ = true;
    return false;
}

bool CharacterShadowController::OnTouchEnded(platform::PointerEventData*) {
    isTouching_ = false;
    return false;
}

}  // namespace Kestrova::Quennet
