/*
 * Runs the Bullet simulation of a world and answers ray, sweep and overlap queries. Scene hooks
 * and setters only queue changed entries; a sync pushes them into Bullet before a step or a Bullet
 * query. A step then simulates, pulls the bodies back, and collects and delivers contacts, in that
 * order. Bullet queries pass a callback that maps each hit to a collider entry, filters it and
 * writes it to the caller's span, while the 2D ray test walks its own collider list. Materials
 * take part through a process-wide contact hook.
 */
#include "platform/physics/physics.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/data/registry.h"
#include "platform/physics/physics_impl.h"
#include "platform/scene/log.h"
#include "platform/scene/scene_object.h"

namespace platform {

namespace {

float Sanitize(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

void PhysicsMaterialDef::Describe(Schema<PhysicsMaterialDef>& s) {
    s.Field("dynamicFriction", &PhysicsMaterialDef::dynamicFriction, "friction while sliding");
    s.Field("staticFriction", &PhysicsMaterialDef::staticFriction, "friction at rest (kept as data; sliding friction applies)");
    s.Field("bounciness", &PhysicsMaterialDef::bounciness, "0 no bounce, 1 keeps all speed");
    s.Field("frictionCombine", &PhysicsMaterialDef::frictionCombine, "how two frictions combine");
    s.Field("bounceCombine", &PhysicsMaterialDef::bounceCombine, "how two bouncinesses combine");
}

// When the two modes differ, the one with the larger enumerator value wins, so the order of
// PhysicsCombine's enumerators is the priority and swapping the sides changes nothing. For values
// 0.4 and 0.6, Average gives 0.5, Multiply 0.24 and Maximum 0.6.
float CombineMaterialValue(float a, PhysicsCombine modeA, float b, PhysicsCombine modeB) {
    switch (std::max(modeA, modeB)) {
        case PhysicsCombine::Average: return (a + b) * 0.5f;
        case PhysicsCombine::Minimum: return std::min(a, b);
        case PhysicsCombine::Multiply: return a * b;
        case PhysicsCombine::Maximum: return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

// Bullet keeps these hooks process-wide; every world installs the same functions, which find their
// world through the entries stored in the shapes.
bool detail::ChildPairCollides(const btCollisionShape* a, const btCollisionShape* b) {
    const ColliderEntry* ea = EntryOfShape(a);
    const ColliderEntry* eb = EntryOfShape(b);
    // A shape without an entry has no layer to look up, so its pair is let through.
    if (ea == nullptr || eb == nullptr) return true;
    return ea->impl->physics.Layers().Collides(ea->layer, eb->layer);
}

// Replaces the friction and bounce of a new contact point with values from both colliders'
// materials. The early returns leave the point with the values it came in with.
bool detail::ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                  const btCollisionObjectWrapper* w1, int, int) {
    const ColliderEntry* e0 = EntryOfShape(w0->getCollisionShape());
    const ColliderEntry* e1 = EntryOfShape(w1->getCollisionShape());
    // An entry can still be in the simulation after its collider was destroyed, until the next
    // sync, so both sides are checked before their colliders are read.
    if (e0 == nullptr || e1 == nullptr || !e0->IsAlive() || !e1->IsAlive()) return false;
    const PhysicsMaterial* m0 = e0->collider->Material().Get();
    const PhysicsMaterial* m1 = e1->collider->Material().Get();
    if (m0 == nullptr || m1 == nullptr) return false;
    // Friction is bounded only from below and may exceed 1. Restitution is also capped at 1, since
    // more would make a bounce add speed.
    cp.m_combinedFriction = std::max(
        0.0f, CombineMaterialValue(m0->DynamicFriction(), m0->FrictionCombine(), m1->DynamicFriction(), m1->FrictionCombine()));
    cp.m_combinedRestitution = std::clamp(
        CombineMaterialValue(m0->Bounciness(), m0->BounceCombine(), m1->Bounciness(), m1->BounceCombine()), 0.0f, 1.0f);
    cp.m_combinedRollingFriction = 0.0f;
    cp.m_combinedSpinningFriction = 0.0f;
    return true;
}

namespace {

/// Keeps the nearest hits.size() results.
int InsertNearest(std::span<RaycastHit> hits, int count, const RaycastHit& hit) {
    if (hits.empty()) return count;
    if (static_cast<std::size_t>(count) < hits.size()) {
        hits[static_cast<std::size_t>(count)] = hit;
        return count + 1;
    }
    // With the span full, a new hit can only replace the farthest one. Two slots holding distances
    // 3 and 7 take a hit at 5 in place of the 7 and drop one at 9. Slots are overwritten in place,
    // so the results stay unsorted.
    std::size_t farthest = 0;
    for (std::size_t i = 1; i < hits.size(); ++i) {
        if (hits[i].distance > hits[farthest].distance) farthest = i;
    }
    if (hit.distance < hits[farthest].distance) hits[farthest] = hit;
    return count;
}

// Works in two modes. With all unset, each accepted hit lowers m_closestHitFraction, so Bullet
// stops reporting anything farther and the last accepted hit is the nearest. With all set, the
// fraction is never lowered and InsertNearest does the choosing. The nearest mode writes hits[0]
// and needs a span of at least one.
struct RayCallback final : btCollisionWorld::RayResultCallback {
    Physics::Impl& impl;
    const PhysicsQuery& query;
    std::span<RaycastHit> hits;
    bool all;
    int count = 0;
    btVector3 from, to;

    RayCallback(Physics::Impl& i, const PhysicsQuery& q, std::span<RaycastHit> h, bool a, btVector3 f, btVector3 t)
        : impl(i), query(q), hits(h), all(a), from(f), to(t) {}

    // Stands in for Bullet's own group and mask test. It judges a whole object, so addSingleResult
    // still checks the single collider that was hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return impl.ObjectMayMatch(static_cast<const btCollisionObject*>(proxy->m_clientObject), query.layerMask);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound shape Bullet puts the index of the child in m_triangleIndex; without
        // shape info, -1 is passed on.
        const int child = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderEntry* e = impl.Resolve(r.m_collisionObject, child);
        // Returning the current fraction unchanged drops the hit without shortening the ray, so a
        // filtered collider never hides what lies behind it.
        if (e == nullptr || !impl.QueryAccepts(*e, query.layerMask, query.ignore)) return m_closestHitFraction;
        RaycastHit hit;
        hit.collider = Ref<Collider>(e->collider, e->handle);
        hit.rigidbody = impl.BodyRef(*e);
        hit.point = FromBt(from.lerp(to, r.m_hitFraction));
        hit.normal = FromBt(normalInWorld ? r.m_hitNormalLocal
                                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
        // PrepareRay makes the ray exactly maxDistance long, so a fraction of 0.25 with a
        // maxDistance of 1000 is a distance of 250.
        hit.distance = r.m_hitFraction * query.maxDistance;
        if (all) {
            count = InsertNearest(hits, count, hit);
            return m_closestHitFraction;
        }
        m_collisionObject = r.m_collisionObject;
        m_closestHitFraction = r.m_hitFraction;
        hits[0] = hit;
        count = 1;
        return r.m_hitFraction;
    }
};

struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    Physics::Impl& impl;
    const PhysicsQuery& query;
    std::span<RaycastHit> hits;
    int count = 0;
    float length;

    SweepCallback(Physics::Impl& i, const PhysicsQuery& q, std::span<RaycastHit> h, float len)
        : impl(i), query(q), hits(h), length(len) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return impl.ObjectMayMatch(static_cast<const btCollisionObject*>(proxy->m_clientObject), query.layerMask);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const int child = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderEntry* e = impl.Resolve(r.m_hitCollisionObject, child);
        if (e == nullptr || !impl.QueryAccepts(*e, query.layerMask, query.ignore)) return m_closestHitFraction;
        RaycastHit hit;
        hit.collider = Ref<Collider>(e->collider, e->handle);
        hit.rigidbody = impl.BodyRef(*e);
        // Used as a world-space point despite its name; only the normal may need rotating out of
        // the object's space.
        hit.point = FromBt(r.m_hitPointLocal);
        hit.normal = FromBt(normalInWorld ? r.m_hitNormalLocal
                                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
        hit.distance = r.m_hitFraction * length;
        count = InsertNearest(hits, count, hit);
        return m_closestHitFraction;  // stays 1: every hit along the sweep is wanted
    }
};

// Bullet calls this for every contact point, so one collider can turn up many times. Each query
// has a new stamp, and an entry that already carries it is skipped, which removes duplicates
// without a list or a search.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    Physics::Impl& impl;
    std::uint32_t mask;
    std::span<Ref<Collider>> out;
    std::uint32_t stamp;
    int count = 0;

    OverlapCallback(Physics::Impl& i, std::uint32_t m, std::span<Ref<Collider>> o, std::uint32_t s)
        : impl(i), mask(m), out(o), stamp(s) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return impl.ObjectMayMatch(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // A positive distance means the shapes are near each other but still apart.
        if (cp.getDistance() > 0.0f) return 0.0f;
        // The query object can be on either side of the pair, so the second shape is tried when
        // the first has no entry.
        ColliderEntry* e = EntryOfShape(w0->getCollisionShape());
        if (e == nullptr) e = EntryOfShape(w1->getCollisionShape());
        if (e == nullptr || e->queryStamp == stamp || !impl.QueryAccepts(*e, mask, nullptr)) return 0.0f;
        e->queryStamp = stamp;
        // Once the span is full, further colliders are dropped, so the ones kept are the first met
        // and not the nearest.
        if (static_cast<std::size_t>(count) < out.size()) out[static_cast<std::size_t>(count++)] = Ref<Collider>(e->collider, e->handle);
        return 0.0f;
    }
};

}  // namespace

// ---- Physics -------------------------------------------------------------------------------------

Physics::Physics(World& world) : world_(world), impl_(std::make_unique<Impl>(*this)) {}

// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
Physics::~Physics() = default;

Physics& Physics::Of(World& world) {
    Physics* physics = world.Service<Physics>();
    assert(physics != nullptr && "the physics service is installed by InstallEngineServices");
    return *physics;
}

bool Physics::LoadLayerMatrix(std::string_view path) {
    std::ifstream file{std::string(path)};
    if (!file) {
        Log::Warning("Physics: cannot read the layer matrix " + std::string(path) + "; every layer collides with every other");
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::string errors;
    const bool ok = layers_.LoadJson(text.str(), &errors);
    // Text in errors does not mean failure: skipped entries are logged here while the rest of the
    // matrix is loaded and ok is true.
    if (!errors.empty()) Log::Warning("Physics: layer matrix " + std::string(path) + ": " + errors);
    return ok;
}

void Physics::SetGravity(Vec3 gravity) {
    gravity_ = gravity;
    impl_->world.setGravity(ToBt(gravity));
    // Bullet hands new world gravity only to bodies that are active, so every body is marked for
    // the next sync and those in the world are woken. Empty slots in the list are skipped.
    for (std::size_t i = 0; i < impl_->bodies.size(); ++i) {
        if (!impl_->bodies[i]) continue;
        impl_->bodies[i]->settingsDirty = true;
        if (impl_->bodies[i]->inWorld) impl_->bodies[i]->body->activate(true);  // everything feels it
        impl_->QueueBody(static_cast<int>(i));
    }
}

Ref<PhysicsMaterial> Physics::CreateMaterial(const PhysicsMaterialDef& def) {
    PhysicsMaterialDef clean = def;
    // Non-finite values are replaced before the range is applied, because max would let infinity
    // through and clamp would return a NaN. A bounciness of 1.5 becomes 1, a NaN becomes 0, and a
    // friction of -1 becomes 0.
    clean.dynamicFriction = std::max(0.0f, Sanitize(def.dynamicFriction, 0.6f));
    clean.staticFriction = std::max(0.0f, Sanitize(def.staticFriction, 0.6f));
    clean.bounciness = std::clamp(Sanitize(def.bounciness, 0.0f), 0.0f, 1.0f);
    // Held by unique_ptr so that a material keeps its address when the list grows; the returned
    // Ref points at it.
    impl_->materials.push_back(std::make_unique<PhysicsMaterial>(clean));
    return RefTo(impl_->materials.back().get(), *impl_->materials.back());
}

Ref<PhysicsMaterial> Physics::DefaultMaterial() const { return impl_->defaultMaterial; }

void Physics::SyncTransforms() { impl_->Sync(); }

int Physics::SyncedEntryCount() const { return impl_->lastSyncWork; }

int Physics::AwakeBodyCount() const { return static_cast<int>(impl_->awakeBodies.size()); }

int Physics::SimulatedBodyCount() const {
    int n = 0;
    for (const auto& b : impl_->bodies) n += b && b->inWorld ? 1 : 0;
    return n;
}

namespace {
bool PrepareRay(const PhysicsQuery& q, btVector3& from, btVector3& to) {
    const float len = glm::length(q.direction);
    // The comparisons are negated so that a NaN fails them too. An infinite distance is refused
    // because it would give no finite end point.
    if (!(len > 1e-8f) || !(q.maxDistance > 0.0f) || !std::isfinite(q.maxDistance)) return false;
    from = ToBt(q.origin);
    // A direction of (0, 0, 2) with a maxDistance of 10 ends 10 units along z, not 20.
    to = ToBt(q.origin + q.direction / len * q.maxDistance);
    return true;
}
}  // namespace

bool Physics::Raycast(const PhysicsQuery& query, RaycastHit& hit) {
    btVector3 from, to;
    if (!PrepareRay(query, from, to)) return false;
    impl_->SyncForQuery();
    RaycastHit found;
    RayCallback cb(*impl_, query, std::span<RaycastHit>(&found, 1), false, from, to);
    impl_->world.rayTest(from, to, cb);
    if (cb.count == 0) return false;
    hit = found;
    return true;
}

int Physics::RaycastAll(const PhysicsQuery& query, std::span<RaycastHit> hits) {
    btVector3 from, to;
    if (hits.empty() || !PrepareRay(query, from, to)) return 0;
    impl_->SyncForQuery();
    RayCallback cb(*impl_, query, hits, true, from, to);
    impl_->world.rayTest(from, to, cb);
    return cb.count;
}

int Physics::SphereCastAll(const PhysicsQuery& query, float radius, std::span<RaycastHit> hits) {
    btVector3 from, to;
    if (hits.empty() || !(radius > 0.0f) || !PrepareRay(query, from, to)) return 0;
    impl_->SyncForQuery();
    // The sphere is shared with OverlapSphere, so each call must set its radius before use.
    impl_->querySphere.setUnscaledRadius(radius);
    btTransform start = btTransform::getIdentity();
    btTransform end = btTransform::getIdentity();
    start.setOrigin(from);
    end.setOrigin(to);
    SweepCallback cb(*impl_, query, hits, query.maxDistance);
    impl_->world.convexSweepTest(&impl_->querySphere, start, end, cb, 0.0f);
    return cb.count;
}

int Physics::OverlapSphere(Vec3 center, float radius, std::uint32_t layerMask, std::span<Ref<Collider>> out) {
    if (out.empty() || !(radius > 0.0f)) return 0;
    impl_->SyncForQuery();
    impl_->querySphere.setUnscaledRadius(radius);
    impl_->queryObject.setCollisionShape(&impl_->querySphere);
    btTransform t = btTransform::getIdentity();
    t.setOrigin(ToBt(center));
    impl_->queryObject.setWorldTransform(t);
    OverlapCallback cb(*impl_, layerMask, out, ++impl_->queryStamp);
    impl_->world.contactTest(&impl_->queryObject, cb);
    return cb.count;
}

int Physics::OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, std::uint32_t layerMask,
                        std::span<Ref<Collider>> out) {
    if (out.empty()) return 0;
    impl_->SyncForQuery();
    // The scaling is the full size, and the lower bound keeps a flat box from collapsing to zero:
    // half extents (1, 0, -2) become (2, 0.0001, 4).
    impl_->queryBox.setLocalScaling(ToBt(glm::max(glm::abs(halfExtents) * 2.0f, Vec3(1e-4f))));
    impl_->queryObject.setCollisionShape(&impl_->queryBox);
    btTransform t;
    t.setOrigin(ToBt(center));
    t.setRotation(ToBt(glm::normalize(rotation)));
    impl_->queryObject.setWorldTransform(t);
    OverlapCallback cb(*impl_, layerMask, out, ++impl_->queryStamp);
    impl_->world.contactTest(&impl_->queryObject, cb);
    return cb.count;
}

bool Physics::Raycast2D(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                        Raycast2DHit& hit) const {
    bool found = false;
    for (Collider2D* c : impl_->colliders2D) {
        if (!c->IsAlive() || !c->IsActiveAndEnabled() || ((layerMask >> c->Layer()) & 1u) == 0) continue;
        float distance = 0.0f;
        Vec3 point{0.0f};
        if (!c->IntersectRay(origin, direction, maxDistance, distance, point)) continue;
        // found is tested first because hit.distance holds the caller's old value until something
        // is hit. At equal distances the collider listed first stays.
        if (!found || distance < hit.distance) {
            hit = {Ref<Collider2D>(c, c->Handle()), point, distance};
            found = true;
        }
    }
    return found;
}

void Physics::OnBeforeFixedStep() { impl_->Sync(); }

// Destroyed entries leave the simulation at the next sync (their memory goes at the end of the
// frame). Deactivation needs nothing here: colliders and bodies hear of it in OnDisable.
void Physics::OnObjectDestroyed(SceneObject& object) { impl_->QueueObject(object, false); }

void Physics::OnComponentDestroyed(Component& component) {
    // The physics_ test skips components that are not attached to this service, including those
    // OnShutdown has already detached, whose entry_ is -1.
    if (const auto* c = dynamic_cast<const Collider*>(&component); c != nullptr && c->physics_ == this) {
        impl_->QueueCollider(c->entry_);
    } else if (const auto* rb = dynamic_cast<const Rigidbody*>(&component); rb != nullptr && rb->physics_ == this) {
        impl_->QueueBody(rb->entry_);
    }
}

void Physics::OnLayerChanged(SceneObject& object) { impl_->QueueObject(object, false); }

// A collider under a new parent may belong to another body now; so may those below it.
void Physics::OnObjectReparented(SceneObject& object) { impl_->QueueSubtree(object, true); }

void Physics::OnFixedStep() {
    // Per-step calls ran between the two hooks and may have moved nodes or changed bodies.
    impl_->SyncForQuery();
    // With zero substeps Bullet advances once by exactly the time given, instead of saving up time
    // and interpolating.
    impl_->world.stepSimulation(Clock::FixedDeltaSeconds(), 0, Clock::FixedDeltaSeconds());
    impl_->Pull();
    impl_->SettleStandalones();
    // Collect finishes reading Bullet's contacts before Deliver runs any handler, so handlers that
    // destroy or move things cannot disturb the reading. Both come after Pull, so handlers see the
    // poses this step produced.
    impl_->contacts.Collect(*impl_);
    impl_->contacts.Deliver(world_);
}

// Takes everything out of the simulation and cuts the links back from the components, which may
// outlive the entries. Colliders go first, while the body entries still exist.
void Physics::OnShutdown() {
    for (auto& c : impl_->colliders) {
        if (c) {
            impl_->RemoveFromSimulation(*c);
            c->collider->physics_ = nullptr;
            c->collider->entry_ = -1;
        }
    }
    impl_->colliders.clear();
    for (NodeLink& link : impl_->links) {
        // The node is touched only while its owner is alive, since the pointer may no longer be
        // valid after that.
        if (link.node != nullptr && detail::SlotTable::IsAlive(link.owner)) link.node->SetFollowTag(-1);
        link.node = nullptr;
    }
    for (auto& b : impl_->bodies) {
        if (b) {
            // Bullet's world keeps plain pointers to bodies, so each must be removed before
            // clear() frees it.
            if (b->inWorld) impl_->world.removeRigidBody(b->body.get());
            b->rigidbody->physics_ = nullptr;
            b->rigidbody->entry_ = -1;
        }
    }
    impl_->bodies.clear();
    for (Collider2D* c : impl_->colliders2D) c->physics_ = nullptr;
    impl_->colliders2D.clear();
}

}  // namespace platform
