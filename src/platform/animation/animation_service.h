#pragma once
// The animation service: runs every active animator in frame phase (7).
#include <vector>

#include "platform/animation/animator.h"
#include "platform/scene/world.h"

namespace platform {

class Registry;

/// Steps the enabled animators on active objects once per frame, on game time, in the order they
/// were enabled.
class AnimationService final : public WorldService {
public:
    explicit AnimationService(World& world) : world_(&world) {}

    void AddAnimator(Animator& animator);
    void RemoveAnimator(Animator& animator);
    void OnAnimationPhase() override;

private:
    World* world_;
    std::vector<Ref<Animator>> animators_;
};

/// Registers Animator and the node-property binders of clips.
void RegisterAnimationComponents(Registry& registry);

}  // namespace platform
