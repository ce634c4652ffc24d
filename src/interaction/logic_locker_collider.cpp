/*
 * Keeps a collider off for as long as a count of locks is above zero, with AddLock and RemoveLock
 * moving the count and SetTargetEnabled applying the result.
 */
#include "interaction/logic_locker_collider.h"

#include "platform/data/registry.h"
#include "platform/scene/log.h"
#include "platform/scene/scene_object.h"

namespace Kestrova::Quennet {

void LogicLockerCollider::Describe(platform::Schema<LogicLockerCollider>& s) {
    s.Field("targetCollider", &LogicLockerCollider::targetCollider, "the collider switched off while locked");
    s.Method("AddLock", &LogicLockerCollider::AddLock);
    s.Method("RemoveLock", &LogicLockerCollider::RemoveLock);
}

void LogicLockerCollider::AddLock() {
    ++numLocks_;
    if (numLocks_ > 0) SetTargetEnabled(false);
}

void LogicLockerCollider::RemoveLock() {
    --numLocks_;
    if (numLocks_ <= 0) {
        // Two locks and one removal leave 1, so the collider stays off. A surplus removal gives
        // -1; without this reset the next AddLock would only reach 0 and not switch the collider
        // off.
        numLocks_ = 0;
        SetTargetEnabled(true);
    }
}

void LogicLockerCollider::SetTargetEnabled(bool enabled) {
    if (platform::Collider* collider = targetCollider.Get()) {
        collider->SetEnabled(enabled);
    } else {
        platform::Log::WarningOnce("LogicLockerCollider.targetCollider",
                                   "Logic Locker Collider doesn't have a Target Collider reference", &Object());
    }
}

}  // namespace Kestrova::Quennet
