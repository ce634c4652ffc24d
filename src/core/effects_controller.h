#pragma once
// One-shot particle effects anywhere in the play scene, from fixed groups of ready-made instances.
#include <cstdint>

#include "core/singleton.h"
#include "platform/data/registry.h"
#include "platform/math/types.h"

namespace Kestrova::Quennet {

/// Shows tap stars, success sparkles, smoke, hearts, clothes flashes, food crumbs, coins and bag
/// bursts by restarting the next instance of the kind's group (its children, in strict rotation).
class EffectsController final : public KestrovaKit::Singleton<EffectsController> {
public:
    static void Describe(platform::Schema<EffectsController>& s);

    /// At a screen position (pixels), or at a world position when absolute.
    void ShowTapParticles(platform::Vec3 gesturePosition, bool absolute = false);
    void ShowSuccessParticles(platform::Vec3 gesturePosition, bool absolute = false);
    void ShowSmokeParticles(platform::Vec3 gesturePosition, bool absolute = false);
    /// Hearts, placed kLoveOffset from the world position.
    void ShowLoveParticles(platform::Vec3 effectPosition);
    void ShowChangeClothesParticles(platform::Vec3 effectPosition);
    void ShowFoodParticles(platform::Vec3 effectPosition);
    void ShowMoneyParticles(platform::Vec3 effectPosition);
    void ShowBagParticles(platform::Vec3 effectPosition);

    /// The world point kScreenDepth units along the main camera's ray through a screen point; the
    /// point itself (as a world position), with a warning once, without a main camera.
    platform::Vec3 CalculateWorldPosition(platform::Vec3 screenPosition) const;

    static constexpr float kScreenDepth = 12.0f;
    static constexpr platform::Vec3 kLoveOffset{0.0f, 0.75f, -0.3f};

    platform::Ref<platform::SceneObject> TapParticles;
    platform::Ref<platform::SceneObject> SuccessParticles;
    platform::Ref<platform::SceneObject> DustParticles;
    platform::Ref<platform::SceneObject> LoveParticles;
    platform::Ref<platform::SceneObject> changeClothesParticles;
    platform::Ref<platform::SceneObject> FoodParticles;
    platform::Ref<platform::SceneObject> MoneyParticles;
    platform::Ref<platform::SceneObject> BagParticles;

    /// The index of the instance each kind uses next.
    std::int32_t numTap() const { return numTap_; }
    std::int32_t numSuccess() const { return numSuccess_; }
    std::int32_t numDust() const { return numDust_; }
    std::int32_t numLove() const { return numLove_; }
    std::int32_t numClothes() const { return numClothes_; }
    std::int32_t numFood() const { return numFood_; }
    std::int32_t numMoney() const { return numMoney_; }
    std::int32_t numBag() const { return numBag_; }

private:
    /// Restarts group's child index at position and advances index; a group without instances
    /// shows nothing (a warning once).
    void Show(const platform::Ref<platform::SceneObject>& group, std::int32_t& index, platform::Vec3 position);
    platform::Vec3 GesturePosition(platform::Vec3 position, bool absolute) const {
        return absolute ? position : CalculateWorldPosition(position);
    }

    std::int32_t numTap_ = 0;
    std::int32_t numSuccess_ = 0;
    std::int32_t numDust_ = 0;
    std::int32_t numLove_ = 0;
    std::int32_t numClothes_ = 0;
    std::int32_t numFood_ = 0;
    std::int32_t numMoney_ = 0;
    std::int32_t numBag_ = 0;
};

}  // namespace Kestrova::Quennet
