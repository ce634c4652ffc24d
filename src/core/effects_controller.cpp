/*
 * Plays one-shot effects by reusing the children of fixed group objects instead of creating new
 * ones. Each public Show method picks a group, that kind's own counter and a world position, then
 * passes them to the shared Show, which moves and restarts one child and advances the counter.
 * Tap, success and smoke effects may start from a screen position, which is first projected
 * through the navigation controller's main camera.
 */
#include "core/effects_controller.h"

#include "navigation/navigation_context.h"
#include "platform/render/camera.h"
#include "platform/scene/log.h"
#include "platform/scene/scene_object.h"

namespace Kestrova::Quennet {

void EffectsController::Describe(platform::Schema<EffectsController>& s) {
    s.Field("TapParticles", &EffectsController::TapParticles, "instances of the tap stars");
    s.Field("SuccessParticles", &EffectsController::SuccessParticles, "instances of the success sparkles");
    s.Field("DustParticles", &EffectsController::DustParticles, "instances of the smoke cloud");
    s.Field("LoveParticles", &EffectsController::LoveParticles, "instances of the hearts");
    s.Field("changeClothesParticles", &EffectsController::changeClothesParticles, "instances of the clothes flash");
    s.Field("FoodParticles", &EffectsController::FoodParticles, "instances of the food crumbs");
    s.Field("MoneyParticles", &EffectsController::MoneyParticles, "instances of the coins");
    s.Field("BagParticles", &EffectsController::BagParticles, "instances of the bag burst");
}

// The camera is fetched through the navigation singleton on each call and not cached here, so a
// change of mainCamera takes effect with the next effect.
platform::Vec3 EffectsController::CalculateWorldPosition(platform::Vec3 screenPosition) const {
    const platform::Ref<Navigation::SceneNavigationController> navigation = Navigation::SceneNavigationController::instance();
    const platform::Camera* camera = navigation ? navigation->mainCamera.Get() : nullptr;
    if (camera == nullptr) {
        platform::Log::WarningOnce("EffectsController.mainCamera",
                                   "Effects Controller has no main camera (Scene Navigation Controller.mainCamera); "
                                   "an effect asked for at a screen position is shown there as a world position",
                                   &Object());
        return screenPosition;
    }
    const platform::Ray ray = camera->ScreenPointToRay({screenPosition.x, screenPosition.y});
    // The direction is normalized so that kScreenDepth is a real distance: the point lies 12 units
    // from the ray's origin whatever length the direction had.
    return ray.origin + glm::normalize(ray.direction) * kScreenDepth;
}

void EffectsController::Show(const platform::Ref<platform::SceneObject>& group, std::int32_t& index,
                             platform::Vec3 position) {
    const platform::SceneObject* owner = group.Get();
    const std::size_t count = owner != nullptr ? owner->GetNode().ChildCount() : 0;
    if (count == 0) {
        platform::Log::WarningOnce("EffectsController.emptyGroup",
                                   "an effect group is missing or has no instances; give each group at least one child",
                                   &Object());
        // Returning here leaves the counter as it was and avoids asking for child 0 of an empty
        // group.
        return;
    }
    // The child count is read afresh on each call, so an index that no longer fits restarts at 0:
    // index 4 with 3 children left uses child 0.
    if (index < 0 || static_cast<std::size_t>(index) >= count) index = 0;
    platform::SceneObject& instance = owner->GetNode().Child(static_cast<std::size_t>(index))->Object();
    // Off and on again, so an instance still playing restarts from the beginning at its new place.
    instance.SetActive(false);
    instance.GetNode().SetPosition(position);
    instance.SetActive(true);
    // Wraps after the last child. With 3 children the index runs 0, 1, 2, 0, so the fourth effect
    // takes over the first instance even if it is still playing.
    index = static_cast<std::size_t>(index) + 1 >= count ? 0 : index + 1;
}

void EffectsController::ShowTapParticles(platform::Vec3 p, bool absolute) { Show(TapParticles, numTap_, GesturePosition(p, absolute)); }
void EffectsController::ShowSuccessParticles(platform::Vec3 p, bool absolute) {
    Show(SuccessParticles, numSuccess_, GesturePosition(p, absolute));
}
void EffectsController::ShowSmokeParticles(platform::Vec3 p, bool absolute) { Show(DustParticles, numDust_, GesturePosition(p, absolute)); }
// Love effects and those below take world positions only, so they never go through the camera.
void EffectsController::ShowLoveParticles(platform::Vec3 p) { Show(LoveParticles, numLove_, p + kLoveOffset); }
void EffectsController::ShowChangeClothesParticles(platform::Vec3 p) { Show(changeClothesParticles, numClothes_, p); }
void EffectsController::ShowFoodParticles(platform::Vec3 p) { Show(FoodParticles, numFood_, p); }
void EffectsController::ShowMoneyParticles(platform::Vec3 p) { Show(MoneyParticles, numMoney_, p); }
void EffectsController::ShowBagParticles(platform::Vec3 p) { Show(BagParticles, numBag_, p); }

}  // namespace Kestrova::Quennet
