/*
 * Keeps the enabled animators in a list and steps the active ones once per frame. AddAnimator
 * appends, RemoveAnimator only empties slots, and OnAnimationPhase drops dead entries before it
 * loops.
 */
#include "platform/animation/animation_service.h"

#include "platform/data/registry.h"

namespace platform {

void AnimationService::AddAnimator(Animator& animator) {
    const Ref<Animator> ref(&animator, animator.Handle());
    for (const Ref<Animator>& a : animators_) {
        if (a == ref) return;
    }
    animators_.push_back(ref);
}

void AnimationService::RemoveAnimator(Animator& animator) {
    for (Ref<Animator>& a : animators_) {
        // The slot stays, because a Step may disable animators while OnAnimationPhase runs by
        // index; erasing would shift entries and leave its count too large.
        if (a.RawPointer() == &animator) a.Reset();
    }
}

void AnimationService::OnAnimationPhase() {
    std::erase_if(animators_, [](const Ref<Animator>& a) { return !a.IsAlive(); });
    const float seconds = world_->Time().DeltaSeconds();
    // By index over the count at the start: animators enabled during the phase start next frame.
    const std::size_t count = animators_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Animator* animator = animators_[i].Get();
        if (animator != nullptr && animator->IsActiveAndEnabled()) animator->Step(seconds);
    }
}

void RegisterAnimationComponents(Registry& registry) { registry.Add<Animator>("Animator"); }

}  // namespace platform
