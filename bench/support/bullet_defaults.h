#pragma once
// Bullet keeps a few settings process-wide, and every engine world sets them (the deactivation
// time, the contact and compound-pair callbacks). A raw-Bullet anchor run after an engine run in
// the same process would quietly run with the engine's settings: each raw benchmark puts Bullet's
// own values back first. They are taken at start-up, before any world exists.
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace bench {
namespace detail {
struct BulletGlobals {
    btScalar deactivationTime;
    ContactAddedCallback contactAdded;
    btShapePairCallback compoundChildPair;
};
inline const BulletGlobals& OriginalBulletGlobals() {
    static const BulletGlobals original{gDeactivationTime, gContactAddedCallback, gCompoundChildShapePairCallback};
    return original;
}
inline const bool bulletGlobalsTaken = (OriginalBulletGlobals(), true);
}  // namespace detail

/// Puts back Bullet's own process-wide settings; call at the start of every raw-Bullet run.
inline void RestoreBulletGlobals() {
    const detail::BulletGlobals& original = detail::OriginalBulletGlobals();
    gDeactivationTime = original.deactivationTime;
    gContactAddedCallback = original.contactAdded;
    gCompoundChildShapePairCallback = original.compoundChildPair;
}
}  // namespace bench
