#include "platform/scene/component.h"

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace platform {

Node& Component::GetNode() const {
    return object_->GetNode();
}

World& Component::GetWorld() const {
    return object_->GetWorld();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && object_ != nullptr && object_->ActiveInHierarchy() && IsAlive();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (object_ == nullptr || !IsAlive()) return;
    // Before Awake the object's activation is still on its way to this component; it will see the
    // flag.
    if (!awoken_ || !object_->ActiveInHierarchy()) return;
    World& world = object_->GetWorld();
    if (enabled && !enabledCalled_) {
        world.EnableComponent(*this);
    } else if (!enabled && enabledCalled_) {
        world.DisableComponent(*this);
    }
}

}  // namespace platform
