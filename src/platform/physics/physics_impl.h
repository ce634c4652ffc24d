#pragma once
// Internal to physics/: the service's state over Bullet. Never include outside this folder.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/physics/bullet_world.h"
#include "platform/physics/contact_events.h"
#include "platform/scene/scene_object.h"

namespace platform {

namespace detail {
bool ChildPairCollides(const btCollisionShape* a, const btCollisionShape* b);
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                  const btCollisionObjectWrapper* w1, int, int);
}  // namespace detail

/// Bullet's two-tree broadphase, except that a proxy in the tree of still objects stays there while
/// its box fits in the volume it holds there. Bullet moves a proxy to the tree of moving objects on
/// every box update, so a resting body that is only woken (to notice changes around it) would leave
/// the still tree and come back two steps later, freeing and taking tree nodes each way: heap
/// allocations every frame for nothing that moved. Volumes in the still tree are kept a hair larger
/// than their boxes (kRestSlack), so the jitter of a resting body stays inside; anything that moves
/// further goes the usual way and has its pairs searched.
class RestingBroadphase final : public btDbvtBroadphase {
public:
    /// Units a resting box may shift without leaving the still tree: a resting body that is woken
    /// settles by up to about 4 mm into what carries it before it comes back.
    static constexpr btScalar kRestSlack = 0.005f;

    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override {
        auto* p = static_cast<btDbvtProxy*>(proxy);
        if (p->stage == STAGECOUNT && p->leaf != nullptr) {
            const btDbvtVolume& held = p->leaf->volume;
            const btVector3& lo = held.Mins();
            const btVector3& hi = held.Maxs();
            if (lo.x() <= aabbMin.x() && lo.y() <= aabbMin.y() && lo.z() <= aabbMin.z() && aabbMax.x() <= hi.x() &&
                aabbMax.y() <= hi.y() && aabbMax.z() <= hi.z()) {
                p->m_aabbMin = aabbMin;
                p->m_aabbMax = aabbMax;
                return;
            }
        }
        btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    }

    void calculateOverlappingPairs(btDispatcher* dispatcher) override {
        btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
        // Proxies that came to rest this step are at the head of the still list with their exact
        // boxes; everything behind the first widened one was widened before. Updating a leaf within
        // its own tree reuses the tree's spare nodes, so this allocates nothing.
        const btVector3 slack(kRestSlack, kRestSlack, kRestSlack);
        for (btDbvtProxy* p = m_stageRoots[STAGECOUNT]; p != nullptr; p = p->links[1]) {
            const btDbvtVolume exact = btDbvtVolume::FromMM(p->m_aabbMin, p->m_aabbMax);
            const btDbvtVolume& held = p->leaf->volume;
            if (!(held.Mins() == exact.Mins() && held.Maxs() == exact.Maxs())) break;
            btDbvtVolume widened = btDbvtVolume::FromMM(p->m_aabbMin - slack, p->m_aabbMax + slack);
            m_sets[1].update(p->leaf, widened);
        }
    }
};

inline ColliderEntry* EntryOfShape(const btCollisionShape* shape) {
    return shape != nullptr ? static_cast<ColliderEntry*>(shape->getUserPointer()) : nullptr;
}

struct Physics::Impl {
    class OverlapFilter final : public btOverlapFilterCallback {
    public:
        explicit OverlapFilter(Impl& impl) : impl_(impl) {}
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return impl_.PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                     static_cast<const btCollisionObject*>(p1->m_clientObject));
        }

    private:
        Impl& impl_;
    };

    Physics& physics;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    RestingBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    OverlapFilter filter{*this};

    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::vector<int> freeColliders;
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    std::vector<int> freeBodies;
    std::vector<Collider2D*> colliders2D;
    std::vector<std::unique_ptr<PhysicsMaterial>> materials;
    Ref<PhysicsMaterial> defaultMaterial;
    // One material per material file; the handles keep the loaded settings alive.
    std::vector<std::pair<Asset<PhysicsMaterialDef>, Ref<PhysicsMaterial>>> assetMaterials;
    std::uint32_t nextSerial = 1;
    std::uint32_t queryStamp = 0;
    // What the next sync looks at: entries that changed, and (through the world's move list) the
    // nodes of entries that moved. Nothing else is walked.
    std::vector<int> dirtyColliders;
    std::vector<int> dirtyBodies;
    std::vector<NodeLink> links;
    std::vector<int> freeLinks;
    // Bodies the last step left awake: their boxes are a step behind until refreshed for a query.
    std::vector<int> awakeBodies;
    bool awakeBoxesStale = false;
    std::uint32_t matrixVersion = 0;  // of the layer matrix the entries were formed with
    std::vector<int> movingStandalones;  // colliders without a body, awake because they moved
    std::uint64_t stepCount = 0;
    int lastSyncWork = 0;
    ContactTracker contacts;

    // Query shapes, reused so queries allocate nothing.
    btSphereShape querySphere{1.0f};
    btBoxShape queryBox{btVector3(0.5f, 0.5f, 0.5f)};
    btCollisionObject queryObject;
    // The shape of a body whose colliders are all triggers, disabled or query-only: it still falls,
    // but forms no pairs (its layers are empty).
    btSphereShape placeholder{0.01f};

    explicit Impl(Physics& owner) : physics(owner) {
        world.setForceUpdateAllAabbs(false);
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.getDispatchInfo().m_useContinuous = false;
        world.setGravity(ToBt(owner.gravity_));
        gCompoundChildShapePairCallback = &detail::ChildPairCollides;
        gContactAddedCallback = &detail::ContactAdded;
        gDeactivationTime = 0.4f;
        materials.push_back(std::make_unique<PhysicsMaterial>(PhysicsMaterialDef{}));
        defaultMaterial = RefTo(materials.back().get(), *materials.back());
    }

    ~Impl() {
        for (auto& c : colliders) {
            if (c) RemoveFromSimulation(*c);
        }
        for (auto& b : bodies) {
            if (b && b->inWorld) world.removeRigidBody(b->body.get());
        }
    }

    Ref<PhysicsMaterial> MaterialOf(const Asset<PhysicsMaterialDef>& asset) {
        for (const auto& [known, material] : assetMaterials) {
            if (known.Get() == asset.Get()) return material;
        }
        assetMaterials.emplace_back(asset, physics.CreateMaterial(*asset));
        return assetMaterials.back().second;
    }

    // ---- registration ------------------------------------------------------------------------

    void QueueCollider(int index, bool resolve = false) {
        ColliderEntry* e = index >= 0 && static_cast<std::size_t>(index) < colliders.size()
                               ? colliders[static_cast<std::size_t>(index)].get()
                               : nullptr;
        if (e == nullptr) return;
        e->resolve = e->resolve || resolve;
        if (e->queued) return;
        e->queued = true;
        dirtyColliders.push_back(index);
    }

    void QueueBody(int index) {
        BodyEntry* b = Body(index);
        if (b == nullptr || b->queued) return;
        b->queued = true;
        dirtyBodies.push_back(index);
    }

    /// Queues the colliders and body on object (resolve: their bodies are looked for again).
    void QueueObject(const SceneObject& object, bool resolve) {
        for (const auto& component : object.Components()) {
            if (const auto* c = dynamic_cast<const Collider*>(component.get())) {
                if (c->physics_ == &physics) QueueCollider(c->entry_, resolve);
            } else if (const auto* rb = dynamic_cast<const Rigidbody*>(component.get())) {
                if (rb->physics_ == &physics) QueueBody(rb->entry_);
            }
        }
    }

    void QueueSubtree(const SceneObject& object, bool resolve) {
        QueueObject(object, resolve);
        for (const Node* child : object.GetNode().Children()) QueueSubtree(child->Object(), resolve);
    }

    // The link of node, made when it has none; the node reports its moves from then on.
    int LinkOf(Node& node) {
        const std::int32_t tag = node.FollowTag();
        if (tag >= 0 && static_cast<std::size_t>(tag) < links.size() && links[static_cast<std::size_t>(tag)].node == &node) {
            return tag;
        }
        int index;
        if (!freeLinks.empty()) {
            index = freeLinks.back();
            freeLinks.pop_back();
        } else {
            index = static_cast<int>(links.size());
            links.emplace_back();
        }
        NodeLink& link = links[static_cast<std::size_t>(index)];
        link.node = &node;
        link.owner = node.Object().Handle();
        link.body = -1;
        link.colliders.clear();
        node.SetFollowTag(index);
        return index;
    }

    void ReleaseLinkIfEmpty(int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= links.size()) return;
        NodeLink& link = links[static_cast<std::size_t>(index)];
        if (!link.Empty() || link.node == nullptr) return;
        // Entries leave from their destructors, while their object (and its node) still exists.
        if (link.node->FollowTag() == index) link.node->SetFollowTag(-1);
        link.node = nullptr;
        freeLinks.push_back(index);
    }

    int AddCollider(Collider& collider) {
        int index;
        if (!freeColliders.empty()) {
            index = freeColliders.back();
            freeColliders.pop_back();
        } else {
            index = static_cast<int>(colliders.size());
            colliders.emplace_back();
        }
        auto entry = std::make_unique<ColliderEntry>();
        entry->impl = this;
        entry->collider = &collider;
        entry->handle = collider.Handle();
        entry->serial = nextSerial++;
        entry->index = index;
        entry->link = LinkOf(collider.GetNode());
        links[static_cast<std::size_t>(entry->link)].colliders.push_back(index);
        colliders[static_cast<std::size_t>(index)] = std::move(entry);
        QueueCollider(index, true);
        return index;
    }

    void RemoveCollider(int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= colliders.size()) return;
        auto& entry = colliders[static_cast<std::size_t>(index)];
        if (!entry) return;
        RemoveFromSimulation(*entry);
        SetBodyOf(*entry, index, -1);
        if (entry->link >= 0) {
            std::erase(links[static_cast<std::size_t>(entry->link)].colliders, index);
            ReleaseLinkIfEmpty(entry->link);
        }
        entry.reset();
        freeColliders.push_back(index);
    }

    int AddBody(Rigidbody& rigidbody) {
        int index;
        if (!freeBodies.empty()) {
            index = freeBodies.back();
            freeBodies.pop_back();
        } else {
            index = static_cast<int>(bodies.size());
            bodies.emplace_back();
        }
        auto entry = std::make_unique<BodyEntry>();
        entry->impl = this;
        entry->rigidbody = &rigidbody;
        entry->handle = rigidbody.Handle();
        entry->compound = std::make_unique<btCompoundShape>(true, 0);
        btRigidBody::btRigidBodyConstructionInfo info(rigidbody.mass_, nullptr, entry->compound.get());
        entry->body = std::make_unique<btRigidBody>(info);
        entry->body->setUserIndex(kTagBody);
        entry->body->setUserPointer(entry.get());
        entry->body->setCollisionFlags(entry->body->getCollisionFlags() |
                                       btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        entry->body->setFlags(entry->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        entry->body->setSleepingThresholds(0.1f, 0.1f);
        entry->link = LinkOf(rigidbody.GetNode());
        links[static_cast<std::size_t>(entry->link)].body = index;
        bodies[static_cast<std::size_t>(index)] = std::move(entry);
        QueueBody(index);
        // Colliders below that woke first belong to it now.
        QueueSubtree(rigidbody.Object(), true);
        return index;
    }

    void RemoveBody(int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= bodies.size()) return;
        auto& entry = bodies[static_cast<std::size_t>(index)];
        if (!entry) return;
        if (entry->inWorld) world.removeRigidBody(entry->body.get());
        // Its colliders go to a body further up, or become static.
        for (const int member : entry->members) {
            ColliderEntry* c = colliders[static_cast<std::size_t>(member)].get();
            if (c == nullptr) continue;
            if (c->form == ColliderEntry::Form::Child) c->form = ColliderEntry::Form::None;
            c->body = -1;
            QueueCollider(member, true);
        }
        if (entry->link >= 0) {
            NodeLink& link = links[static_cast<std::size_t>(entry->link)];
            if (link.body == index) link.body = -1;
            ReleaseLinkIfEmpty(entry->link);
        }
        entry->compound.reset();
        entry.reset();
        freeBodies.push_back(index);
    }

    // Moves collider index from its body's members to body's (-1: static).
    void SetBodyOf(ColliderEntry& e, int index, int body) {
        if (e.body == body) return;
        if (BodyEntry* old = Body(e.body)) std::erase(old->members, index);
        e.body = body;
        if (BodyEntry* now = Body(body)) now->members.push_back(index);
    }

    BodyEntry* Body(int index) const {
        return index >= 0 && static_cast<std::size_t>(index) < bodies.size() ? bodies[static_cast<std::size_t>(index)].get()
                                                                                : nullptr;
    }

    // ---- filtering ---------------------------------------------------------------------------

    static ColliderEntry* Standalone(const btCollisionObject* o) {
        return o->getUserIndex() == kTagStandalone ? static_cast<ColliderEntry*>(o->getUserPointer()) : nullptr;
    }
    static BodyEntry* BodyOf(const btCollisionObject* o) {
        return o->getUserIndex() == kTagBody ? static_cast<BodyEntry*>(o->getUserPointer()) : nullptr;
    }

    bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
        const LayerMatrix& m = physics.layers_;
        ColliderEntry* ca = Standalone(a);
        ColliderEntry* cb = Standalone(b);
        BodyEntry* ba = BodyOf(a);
        BodyEntry* bb = BodyOf(b);
        if (ca != nullptr && cb != nullptr) {
            // Two static solids never touch; a trigger meets anything its layer collides with,
            // except colliders of its own body.
            if (!ca->trigger && !cb->trigger) return false;
            if (ca->body >= 0 && ca->body == cb->body) return false;
            return m.Collides(ca->layer, cb->layer);
        }
        if (ba != nullptr && bb != nullptr) {
            const bool aMoves = !ba->rigidbody->isKinematic_;
            const bool bMoves = !bb->rigidbody->isKinematic_;
            if (!aMoves && !bMoves) return false;
            return (ba->collidesWith & bb->childLayers) != 0;
        }
        ColliderEntry* c = ca != nullptr ? ca : cb;
        BodyEntry* body = ba != nullptr ? ba : bb;
        if (c == nullptr || body == nullptr) return true;
        if (c->body >= 0 && Body(c->body) == body) return false;
        if (!c->trigger && body->rigidbody->isKinematic_) return false;
        return (m.Mask(c->layer) & body->childLayers) != 0;
    }

    // ---- sync --------------------------------------------------------------------------------

    btTransform ColliderWorldTransform(const Collider& c) const {
        const Node& node = c.GetNode();
        btTransform t;
        t.setOrigin(ToBt(node.TransformPoint(c.center_)));
        t.setRotation(ToBt(node.Rotation()));
        return t;
    }

    static Vec3 AbsScale(const Node& node) { return glm::abs(node.LossyScale()); }

    std::unique_ptr<btCollisionShape> BuildShape(const Collider& c, Vec3 scale) const {
        const ColliderShape s = c.Shape();
        std::unique_ptr<btCollisionShape> shape;
        switch (s.kind) {
            case ColliderShape::Kind::Box: {
                const Vec3 half = glm::max(glm::abs(s.size) * scale * 0.5f, Vec3(1e-4f));
                shape = std::make_unique<btBoxShape>(ToBt(half));
                break;
            }
            case ColliderShape::Kind::Sphere: {
                const float r = std::max(std::abs(s.radius) * std::max({scale.x, scale.y, scale.z}), 1e-4f);
                shape = std::make_unique<btSphereShape>(r);
                break;
            }
            case ColliderShape::Kind::Capsule: {
                const int axis = std::clamp(s.axis, 0, 2);
                const float along = scale[axis];
                const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
                const float r = std::max(std::abs(s.radius) * across, 1e-4f);
                const float cylinder = std::max(std::abs(s.height) * along - 2.0f * r, 0.0f);
                if (axis == 0) shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
                else if (axis == 2) shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
                else shape = std::make_unique<btCapsuleShape>(r, cylinder);
                break;
            }
            case ColliderShape::Kind::ConvexMesh: {
                auto hull = std::make_unique<btConvexHullShape>();
                if (s.points != nullptr && s.points->size() >= 4) {
                    for (const Vec3& p : *s.points) hull->addPoint(ToBt(p * scale), false);
                    hull->recalcLocalAabb();
                    hull->setMargin(0.01f);
                    shape = std::move(hull);
                } else {
                    shape = std::make_unique<btBoxShape>(ToBt(glm::max(scale * 0.5f, Vec3(1e-4f))));
                }
                break;
            }
        }
        shape->setUserPointer(nullptr);
        return shape;
    }

    /// Wakes the bodies around something that comes, goes or moves, so a resting body notices
    /// every change around it the moment it happens (Rigidbody::WakeUp relies on this). A body
    /// woken from sleep is on probation: it sleeps again after a step in which it stayed at rest.
    void WakeAround(const btCollisionObject& object) {
        struct Waker final : btBroadphaseAabbCallback {
            bool process(const btBroadphaseProxy* proxy) override {
                auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
                if (o->getUserIndex() != kTagBody || o->isStaticOrKinematicObject()) return true;
                o->activate(true);
                return true;
            }
        } waker;
        btVector3 lo, hi;
        object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
        const btVector3 margin(0.05f, 0.05f, 0.05f);
        broadphase.aabbTest(lo - margin, hi + margin, waker);
    }

    void RemoveFromSimulation(ColliderEntry& e) {
        if (e.form == ColliderEntry::Form::Standalone && e.object) {
            world.removeCollisionObject(e.object.get());
            if (!e.trigger && physics.layers_.Mask(e.layer) != 0) WakeAround(*e.object);
        } else if (e.form == ColliderEntry::Form::Child) {
            if (BodyEntry* b = Body(e.body)) {
                // Out of the body's shape at once: the shape may be freed before the next sync.
                if (b->body->getCollisionShape() == e.shape.get()) {
                    TakeOutOfWorld(*b);
                    b->body->setCollisionShape(&placeholder);
                } else {
                    for (int i = 0; i < b->compound->getNumChildShapes(); ++i) {
                        if (b->compound->getChildShape(i) != e.shape.get()) continue;
                        b->compound->removeChildShapeByIndex(i);
                        if (static_cast<std::size_t>(i) < b->children.size()) {
                            b->children[static_cast<std::size_t>(i)] = b->children.back();
                            b->children.pop_back();
                        }
                        break;
                    }
                }
                b->compoundDirty = true;
                QueueBody(e.body);
            }
        }
        e.form = ColliderEntry::Form::None;
    }

    int ResolveBody(const Collider& c) const {
        for (const Node* n = &c.GetNode(); n != nullptr; n = n->Parent()) {
            for (const auto& comp : n->Object().Components()) {
                auto* rb = dynamic_cast<Rigidbody*>(comp.get());
                if (rb != nullptr && rb->IsAlive() && rb->entry_ >= 0 && rb->physics_ == &physics) return rb->entry_;
            }
        }
        return -1;
    }

    void SyncCollider(ColliderEntry& e, int index) {
        Collider& c = *e.collider;
        const bool active = c.IsActiveAndEnabled();
        const Node& node = c.GetNode();
        const std::uint64_t version = node.WorldVersion();
        const bool moved = version != e.nodeVersion;
        if (!active) {
            if (e.form != ColliderEntry::Form::None) RemoveFromSimulation(e);
            return;
        }
        if (e.resolve) {
            const int body = ResolveBody(c);
            if (body != e.body) {
                RemoveFromSimulation(e);
                SetBodyOf(e, index, body);
            }
            e.resolve = false;
        }
        const int layer = c.Layer();
        const bool trigger = c.isTrigger_;
        const ColliderEntry::Form want =
            (e.body >= 0 && !trigger && physics.layers_.Mask(layer) != 0) ? ColliderEntry::Form::Child
                                                                         : ColliderEntry::Form::Standalone;
        const Vec3 scale = moved ? AbsScale(node) : e.shapeScale;
        const bool reshape = !e.shape || e.shapeVersion != c.shapeVersion_ || scale != e.shapeScale;
        if (want != e.form || layer != e.layer || trigger != e.trigger || reshape) {
            RemoveFromSimulation(e);
            if (reshape) {
                if (e.object) e.object->setCollisionShape(nullptr);
                e.shape = BuildShape(c, scale);
                e.shape->setUserPointer(&e);
                e.shapeVersion = c.shapeVersion_;
                e.shapeScale = scale;
            }
            e.layer = layer;
            e.trigger = trigger;
            if (want == ColliderEntry::Form::Standalone) {
                if (!e.object) {
                    e.object = std::make_unique<btCollisionObject>();
                    e.object->setUserIndex(kTagStandalone);
                    e.object->setUserPointer(&e);
                }
                // A collider without a body counts as asleep while it stays put, so Bullet neither
                // updates its box nor reads its pairs with sleeping bodies (a floor under resting
                // toys, the touch boxes on them, cost nothing). It is awake while it moves.
                e.object->forceActivationState(ISLAND_SLEEPING);
                int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
                if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
                e.object->setCollisionFlags(flags);
                e.object->setCollisionShape(e.shape.get());
                e.object->setWorldTransform(ColliderWorldTransform(c));
                world.addCollisionObject(e.object.get());
                if (!trigger && physics.layers_.Mask(layer) != 0) WakeAround(*e.object);
                // Awake for its first step, to find what it already touches.
                e.movedAt = stepCount;
                e.object->forceActivationState(ACTIVE_TAG);
                if (!e.moving) movingStandalones.push_back(index);
                e.moving = true;
            } else if (BodyEntry* b = Body(e.body)) {
                b->compoundDirty = true;
                QueueBody(e.body);
            }
            e.form = want;
            e.nodeVersion = version;
            return;
        }
        if (!moved) return;
        e.nodeVersion = version;
        if (e.form == ColliderEntry::Form::Standalone) {
            // What rests on a solid that moves (a shelf pushed by code) must notice it.
            const bool solid = !e.trigger && physics.layers_.Mask(e.layer) != 0;
            if (solid) WakeAround(*e.object);
            e.object->setWorldTransform(ColliderWorldTransform(c));
            world.updateSingleAabb(e.object.get());
            if (solid) WakeAround(*e.object);
            // A moving collider must meet what it passes, sleeping or not: awake until a step in
            // which it did not move.
            if (!e.moving) {
                e.moving = true;
                e.object->forceActivationState(ACTIVE_TAG);
                movingStandalones.push_back(index);
            }
            e.movedAt = stepCount;
        } else if (BodyEntry* b = Body(e.body); b != nullptr && !b->compoundDirty) {
            const btTransform rel = ChildTransform(*b, c);
            // Pulling the body back out rewrites its children's world poses with rounding noise;
            // only a real move of the child relative to its body changes the compound.
            const bool same = (rel.getOrigin() - e.childTransform.getOrigin()).length2() < 1e-10f &&
                              std::abs(std::abs(rel.getRotation().dot(e.childTransform.getRotation())) - 1.0f) < 1e-7f;
            if (!same) {
                e.childTransform = rel;
                if (b->body->getCollisionShape() != b->compound.get()) {
                    // The body used this collider's shape as it is; off centre now, it needs a compound.
                    b->compoundDirty = true;
                    QueueBody(e.body);
                } else if (const auto it = std::find(b->children.begin(), b->children.end(), index); it != b->children.end()) {
                    b->compound->updateChildTransform(static_cast<int>(it - b->children.begin()), rel, true);
                    if (b->inWorld) world.updateSingleAabb(b->body.get());
                }
            }
        }
    }

    btTransform ChildTransform(const BodyEntry& b, const Collider& c) const {
        const Node& bodyNode = b.rigidbody->GetNode();
        const Quat inv = glm::inverse(bodyNode.Rotation());
        const Vec3 pos = inv * (c.GetNode().TransformPoint(c.center_) - bodyNode.Position());
        btTransform t;
        t.setOrigin(ToBt(pos));
        t.setRotation(ToBt(glm::normalize(inv * c.GetNode().Rotation())));
        return t;
    }

    void ApplySettings(BodyEntry& b) {
        Rigidbody& rb = *b.rigidbody;
        btRigidBody& body = *b.body;
        const bool wasInWorld = b.inWorld;
        if (wasInWorld) world.removeRigidBody(&body);
        int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (rb.isKinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setCollisionFlags(flags);
        if (rb.isKinematic_) {
            body.setMassProps(0.0f, btVector3(0, 0, 0));
            // Awake while it moves (each move wakes it, below), asleep once still: Bullet keeps
            // everything that touches an awake kinematic body awake.
            body.forceActivationState(ACTIVE_TAG);
        } else {
            btVector3 inertia(0, 0, 0);
            b.body->getCollisionShape()->calculateLocalInertia(rb.mass_, inertia);
            body.setMassProps(rb.mass_, inertia);
            if (body.getActivationState() == ISLAND_SLEEPING) body.forceActivationState(ACTIVE_TAG);
        }
        const std::uint32_t k = rb.constraints_;
        body.setLinearFactor(btVector3((k & kFreezePositionX) ? 0.0f : 1.0f, (k & kFreezePositionY) ? 0.0f : 1.0f,
                                       (k & kFreezePositionZ) ? 0.0f : 1.0f));
        body.setAngularFactor(btVector3((k & kFreezeRotationX) ? 0.0f : 1.0f, (k & kFreezeRotationY) ? 0.0f : 1.0f,
                                        (k & kFreezeRotationZ) ? 0.0f : 1.0f));
        body.setDamping(std::clamp(rb.drag_ * Clock::FixedDeltaSeconds(), 0.0f, 1.0f) > 0.0f
                            ? std::clamp(rb.drag_ / (1.0f + rb.drag_), 0.0f, 0.99f)
                            : 0.0f,
                        std::clamp(rb.angularDrag_ / (1.0f + rb.angularDrag_), 0.0f, 0.99f));
        body.setGravity(rb.useGravity_ && !rb.isKinematic_ ? ToBt(physics.gravity_) : btVector3(0, 0, 0));
        body.updateInertiaTensor();
        if (wasInWorld) world.addRigidBody(&body);
        b.settingsDirty = false;
    }

    // Out of Bullet's world, keeping its velocities for when it comes back.
    void TakeOutOfWorld(BodyEntry& b) {
        if (!b.inWorld) return;
        b.rigidbody->velocity_ = FromBt(b.body->getLinearVelocity());
        b.rigidbody->angularVelocity_ = FromBt(b.body->getAngularVelocity());
        world.removeRigidBody(b.body.get());
        b.inWorld = false;
    }

    static bool IsIdentity(const btTransform& t) {
        return t.getOrigin().length2() < 1e-10f && std::abs(std::abs(t.getRotation().w()) - 1.0f) < 1e-7f;
    }

    /// The body's shape from its colliders: a single collider centred on the body is used as it is
    /// (Bullet's fastest case); several, or one off centre, make a compound.
    void RebuildCompound(BodyEntry& b, int bodyIndex) {
        // The pairs of this body were filtered with its old layers and shape.
        TakeOutOfWorld(b);
        while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
        b.children.clear();
        b.childLayers = 0;
        b.collidesWith = 0;
        for (const int member : b.members) {
            ColliderEntry* e = colliders[static_cast<std::size_t>(member)].get();
            if (e == nullptr || e->body != bodyIndex || e->form != ColliderEntry::Form::Child) continue;
            e->childTransform = ChildTransform(b, *e->collider);
            b.compound->addChildShape(e->childTransform, e->shape.get());
            b.children.push_back(member);
            b.childLayers |= 1u << e->layer;
            b.collidesWith |= physics.layers_.Mask(e->layer);
        }
        btCollisionShape* shape = b.compound.get();
        if (b.children.empty()) {
            shape = &placeholder;
        } else if (b.children.size() == 1) {
            const ColliderEntry& only = *colliders[static_cast<std::size_t>(b.children.front())];
            if (IsIdentity(only.childTransform)) shape = only.shape.get();
        }
        if (shape == b.compound.get()) b.compound->recalculateLocalAabb();
        b.body->setCollisionShape(shape);
        b.compoundDirty = false;
        b.settingsDirty = true;
    }

    void SyncBody(BodyEntry& b, int index) {
        Rigidbody& rb = *b.rigidbody;
        const bool active = rb.IsActiveAndEnabled();
        if (b.compoundDirty) RebuildCompound(b, index);
        const bool want = active;
        if (!want) {
            if (b.inWorld) {
                rb.velocity_ = FromBt(b.body->getLinearVelocity());
                rb.angularVelocity_ = FromBt(b.body->getAngularVelocity());
                world.removeRigidBody(b.body.get());
                b.inWorld = false;
                WakeAround(*b.body);
            }
            return;
        }
        if (b.settingsDirty) ApplySettings(b);
        const Node& node = rb.GetNode();
        const std::uint64_t version = node.WorldVersion();
        const bool entering = !b.inWorld;
        const bool moved = version != b.nodeVersion;
        // A body put somewhere by its node (a teleport, a kinematic move): what rested on or
        // against it where it was must notice.
        if (moved && !entering) WakeAround(*b.body);
        if (entering || moved) {
            btTransform t;
            t.setOrigin(ToBt(node.Position()));
            t.setRotation(ToBt(glm::normalize(node.Rotation())));
            b.body->setWorldTransform(t);
            if (entering || !rb.isKinematic_) b.body->setInterpolationWorldTransform(t);
            b.nodeVersion = version;
            b.body->activate(true);
        }
        if (entering) {
            world.addRigidBody(b.body.get());
            b.inWorld = true;
            WakeAround(*b.body);
            if (!rb.isKinematic_) {
                b.body->setLinearVelocity(ToBt(rb.velocity_));
                b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
            }
        } else if (moved) {
            world.updateSingleAabb(b.body.get());
            WakeAround(*b.body);
        }
        if (rb.sleepRequested_) {
            b.body->setLinearVelocity(btVector3(0, 0, 0));
            b.body->setAngularVelocity(btVector3(0, 0, 0));
            if (!rb.isKinematic_) b.body->forceActivationState(ISLAND_SLEEPING);
            rb.sleepRequested_ = false;
        }
    }

    /// Brings what changed since the last sync into the simulation: moved nodes of followed
    /// entries, and every entry queued by a change (enable, layer, shape, parent, body, settings).
    void Sync() {
        if (matrixVersion != physics.layers_.Version()) {
            // The layer matrix changed: forms and compound filters follow it.
            matrixVersion = physics.layers_.Version();
            for (std::size_t i = 0; i < bodies.size(); ++i) {
                if (!bodies[i]) continue;
                bodies[i]->compoundDirty = true;
                QueueBody(static_cast<int>(i));
            }
            for (std::size_t i = 0; i < colliders.size(); ++i) {
                if (!colliders[i]) continue;
                colliders[i]->layer = -2;
                QueueCollider(static_cast<int>(i));
            }
        }
        physics.world_.DrainMovedNodes([this](Node& node) {
            const std::int32_t tag = node.FollowTag();
            if (tag >= 0 && static_cast<std::size_t>(tag) < links.size()) {
                const NodeLink& link = links[static_cast<std::size_t>(tag)];
                if (link.node == &node) {
                    for (const int c : link.colliders) QueueCollider(c);
                    QueueBody(link.body);
                }
            }
            // Read, so the node's next change is reported again (even for an inactive entry).
            (void)node.WorldVersion();
        });
        // Bodies that are gone first: their colliders look for a body again in this same pass.
        for (std::size_t k = 0; k < dirtyBodies.size(); ++k) {
            const int i = dirtyBodies[k];
            if (BodyEntry* b = Body(i); b != nullptr && !b->IsAlive()) {
                b->rigidbody->entry_ = -1;
                RemoveBody(i);
            }
        }
        for (std::size_t k = 0; k < dirtyColliders.size(); ++k) {
            const int i = dirtyColliders[k];
            ColliderEntry* e = colliders[static_cast<std::size_t>(i)].get();
            if (e == nullptr) continue;
            e->queued = false;
            if (!e->IsAlive()) {
                e->collider->entry_ = -1;
                e->collider->physics_ = nullptr;
                RemoveCollider(i);
                continue;
            }
            SyncCollider(*e, i);
        }
        lastSyncWork = static_cast<int>(dirtyColliders.size());
        dirtyColliders.clear();
        lastSyncWork += static_cast<int>(dirtyBodies.size());
        for (std::size_t k = 0; k < dirtyBodies.size(); ++k) {
            const int i = dirtyBodies[k];
            if (BodyEntry* b = Body(i)) {
                b->queued = false;
                SyncBody(*b, i);
            }
        }
        dirtyBodies.clear();
    }

    /// Before a query: a sync when something changed, and the boxes of the bodies the last step
    /// left awake (Bullet computes them before it moves the bodies).
    void SyncForQuery() {
        if (!dirtyColliders.empty() || !dirtyBodies.empty() || physics.world_.HasMovedNodes() ||
            matrixVersion != physics.layers_.Version()) {
            Sync();
        }
        if (!awakeBoxesStale) return;
        awakeBoxesStale = false;
        for (const int i : awakeBodies) {
            if (BodyEntry* b = Body(i); b != nullptr && b->inWorld && b->body->isActive()) world.updateSingleAabb(b->body.get());
        }
    }

    /// After a step: colliders without a body that did not move in it sleep again.
    void SettleStandalones() {
        std::size_t out = 0;
        for (const int i : movingStandalones) {
            ColliderEntry* e = colliders[static_cast<std::size_t>(i)].get();
            if (e == nullptr || !e->moving) continue;
            if (e->movedAt == stepCount && e->form == ColliderEntry::Form::Standalone) {
                movingStandalones[out++] = i;
                continue;
            }
            e->moving = false;
            if (e->object) e->object->forceActivationState(ISLAND_SLEEPING);
        }
        movingStandalones.resize(out);
        ++stepCount;
    }

    void Pull() {
        awakeBodies.clear();
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            BodyEntry* b = bodies[i].get();
            if (b == nullptr || !b->inWorld || b->rigidbody->isKinematic_) continue;
            btRigidBody& body = *b->body;
            // Asleep now: should the next steps wake it (a neighbour, a change around it) and find
            // it still at rest, it goes straight back to sleep.
            const bool probation = b->probation;
            b->probation = !body.isActive();
            if (!body.isActive()) continue;
            // Woken from sleep (to notice changes around it) and still at rest after a step: nothing
            // it rests on went away or moved, so it sleeps again now rather than after the
            // deactivation time. One that falls or is pushed is faster than its thresholds.
            if (probation) {
                const btScalar linear = body.getLinearSleepingThreshold();
                const btScalar angular = body.getAngularSleepingThreshold();
                if (body.getLinearVelocity().length2() < linear * linear &&
                    body.getAngularVelocity().length2() < angular * angular) {
                    body.setLinearVelocity(btVector3(0, 0, 0));
                    body.setAngularVelocity(btVector3(0, 0, 0));
                    body.forceActivationState(ISLAND_SLEEPING);
                }
            }
            const btTransform& t = body.getWorldTransform();
            Node& node = b->rigidbody->GetNode();
            node.SetPositionAndRotation(FromBt(t.getOrigin()), glm::normalize(FromBt(t.getRotation())));
            b->nodeVersion = node.WorldVersion();
            awakeBodies.push_back(static_cast<int>(i));
        }
        awakeBoxesStale = !awakeBodies.empty();
    }

    // ---- lookups -----------------------------------------------------------------------------

    /// The collider behind a collision object and (for a body) compound child index.
    ColliderEntry* Resolve(const btCollisionObject* o, int childIndex) const {
        if (ColliderEntry* e = Standalone(o)) return e;
        BodyEntry* b = BodyOf(o);
        if (b == nullptr) return nullptr;
        if (b->body->getCollisionShape() != b->compound.get()) return EntryOfShape(b->body->getCollisionShape());
        const int n = b->compound->getNumChildShapes();
        if (childIndex < 0 || childIndex >= n) childIndex = n == 1 ? 0 : -1;
        if (childIndex < 0) return nullptr;
        return EntryOfShape(b->compound->getChildShape(childIndex));
    }

    Ref<Rigidbody> BodyRef(const ColliderEntry& e) const {
        const BodyEntry* b = Body(e.body);
        return b != nullptr && b->IsAlive() ? Ref<Rigidbody>(b->rigidbody, b->handle) : Ref<Rigidbody>();
    }

    bool QueryAccepts(const ColliderEntry& e, std::uint32_t mask, const SceneObject* ignore) const {
        if (!e.IsAlive() || e.form == ColliderEntry::Form::None) return false;
        const int layer = e.collider->Layer();
        if (((mask >> layer) & 1u) == 0) return false;
        if (ignore != nullptr && e.collider->GetNode().IsChildOf(ignore->GetNode())) return false;
        return true;
    }

    /// Layers are read live: an object may change layer between syncs.
    bool ObjectMayMatch(const btCollisionObject* o, std::uint32_t mask) const {
        if (const ColliderEntry* e = Standalone(o)) return e->IsAlive() && ((mask >> e->collider->Layer()) & 1u) != 0;
        return BodyOf(o) != nullptr;
    }
};

}  // namespace platform
