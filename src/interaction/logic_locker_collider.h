#pragma once
// A counted switch on a collider: any number of independent locks keep it off.
#include <cstdint>

#include "platform/physics/collider.h"
#include "platform/scene/component.h"

namespace Kestrova::Quennet {

/// Disables targetCollider while at least one lock is held; enabled again when the last goes.
class LogicLockerCollider final : public platform::Component {
public:
    static void Describe(platform::Schema<LogicLockerCollider>& s);

    /// Adds a lock; the collider goes off.
    void AddLock();
    /// Removes a lock; the collider comes back when none is left. Surplus removals keep the count at 0.
    void RemoveLock();
    /// Locks held now.
    std::int32_t numLocks() const { return numLocks_; }

    platform::Ref<platform::Collider> targetCollider;

private:
    void SetTargetEnabled(bool enabled);
    std::int32_t numLocks_ = 0;
};

}  // namespace Kestrova::Quennet
