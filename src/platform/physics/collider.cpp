/*
 * Connects collider components to the physics service. Awake registers an entry, and later changes
 * of the trigger flag, shape or enabled state queue that entry for the next sync instead of
 * touching the simulation. Bounds and AttachedRigidbody read the entry once it has a form and
 * otherwise work from the node or object tree, so they also answer before the first sync. The
 * subclasses hold the dimensions and report them through Shape.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/data/registry.h"
#include "platform/physics/physics_impl.h"
#include "platform/scene/world.h"

namespace platform {

void Collider::Describe(Schema<Collider>& s) {
    s.Field("isTrigger", &Collider::isTrigger_, "reports overlaps and never pushes anything");
    s.Field("center", &Collider::center_, "offset of the shape from the node, local units");
    s.Field("material", &Collider::materialAsset_, "physics material file; the default material when empty");
}

// entry_ stays -1 until Awake finds the service, so a collider that never woke has nothing to
// remove.
Collider::~Collider() {
    if (physics_ != nullptr && entry_ >= 0) physics_->impl_->RemoveCollider(entry_);
}

void Collider::Awake() {
    physics_ = GetWorld().Service<Physics>();
    if (physics_ == nullptr) return;
    entry_ = physics_->impl_->AddCollider(*this);
    // A material set before Awake wins over the asset named in scene data.
    if (!material_ && materialAsset_) material_ = physics_->impl_->MaterialOf(materialAsset_);
}

void Collider::OnEnable() {
    if (physics_ != nullptr) physics_->impl_->QueueCollider(entry_);
}

void Collider::OnDisable() {
    if (physics_ != nullptr) physics_->impl_->QueueCollider(entry_);
}

// The version goes up even before Awake, when there is no entry to queue.
void Collider::MarkShapeChanged() {
    ++shapeVersion_;
    if (physics_ != nullptr) physics_->impl_->QueueCollider(entry_);
}

// Leaves the shape version alone, since the geometry stays the same.
void Collider::SetTrigger(bool trigger) {
    isTrigger_ = trigger;
    if (physics_ != nullptr) physics_->impl_->QueueCollider(entry_);
}

void Collider::SetCenter(Vec3 center) {
    center_ = center;
    MarkShapeChanged();
}

// The asset is resolved in Awake, so before that a collider with only an asset returns an empty
// Ref.
Ref<PhysicsMaterial> Collider::Material() const {
    if (material_) return material_;
    return physics_ != nullptr ? physics_->DefaultMaterial() : Ref<PhysicsMaterial>();
}

void Collider::SetMaterial(Ref<PhysicsMaterial> material) {
    material_ = material;
    if (physics_ == nullptr || entry_ < 0) return;
    Physics::Impl& impl = *physics_->impl_;
    ColliderEntry* e = impl.colliders[static_cast<std::size_t>(entry_)].get();
    if (e == nullptr) return;
    // Cached contact points carry the combined friction of the old material.
    btCollisionObject* object = nullptr;
    if (e->form == ColliderEntry::Form::Standalone) object = e->object.get();
    // A child collider has no collision object of its own: its contacts hang on the body, so the
    // cached pairs of the whole compound are dropped.
    if (e->form == ColliderEntry::Form::Child) {
        if (BodyEntry* b = impl.Body(e->body); b != nullptr && b->inWorld) object = b->body.get();
    }
    // Without a broadphase handle the object is not in Bullet's world and has no pairs to clear.
    if (object != nullptr && object->getBroadphaseHandle() != nullptr) {
        impl.world.getPairCache()->cleanProxyFromPairs(object->getBroadphaseHandle(), &impl.dispatcher);
    }
}

int Collider::Layer() const { return Object().Layer(); }

// Once the entry has a form, the service's record answers, which can lag behind the object tree
// until the next sync.
Ref<Rigidbody> Collider::AttachedRigidbody() const {
    if (physics_ != nullptr && entry_ >= 0) {
        Physics::Impl& impl = *physics_->impl_;
        if (const ColliderEntry* e = impl.colliders[static_cast<std::size_t>(entry_)].get(); e != nullptr && e->form != ColliderEntry::Form::None) {
            return impl.BodyRef(*e);
        }
    }
    return Object().GetComponentInParent<Rigidbody>();
}

WorldBounds Collider::Bounds() const {
    if (physics_ != nullptr && entry_ >= 0) {
        const ColliderEntry* e = physics_->impl_->colliders[static_cast<std::size_t>(entry_)].get();
        if (e != nullptr && e->shape && e->form != ColliderEntry::Form::None) {
            // The shape is the one last built, but the transform is read from the node now, so the
            // box follows a node that has moved since.
            btTransform t;
            t.setOrigin(ToBt(GetNode().TransformPoint(center_)));
            t.setRotation(ToBt(GetNode().Rotation()));
            btVector3 lo, hi;
            e->shape->getAabb(t, lo, hi);
            return {FromBt(lo), FromBt(hi)};
        }
    }
    // Not simulated yet: the shape's box around the node.
    const ColliderShape s = Shape();
    // A convex mesh keeps this unit box as its estimate; its points are not scanned.
    Vec3 half(0.5f);
    if (s.kind == ColliderShape::Kind::Box) half = s.size * 0.5f;
    if (s.kind == ColliderShape::Kind::Sphere) half = Vec3(s.radius);
    if (s.kind == ColliderShape::Kind::Capsule) {
        half = Vec3(s.radius);
        // Height includes the caps, so half of it is the reach along the axis, but no less than
        // the radius. Radius 0.5 and height 2 give 1 along the axis and 0.5 across. The axis is
        // clamped here too, because the schema binds direction_ directly, past SetDirection.
        half[std::clamp(s.axis, 0, 2)] = std::max(s.height * 0.5f, s.radius);
    }
    half *= glm::abs(GetNode().LossyScale());
    const Mat3 r = glm::mat3_cast(GetNode().Rotation());
    Vec3 extent(0.0f);
    // Sums how far each rotated axis reaches along the world axes, which gives the box around the
    // turned box. Half-sizes (1, 0.5, 0.5) turned 90 degrees about Z become (0.5, 1, 0.5).
    for (int i = 0; i < 3; ++i) extent += glm::abs(r[i]) * half[i];
    const Vec3 c = GetNode().TransformPoint(center_);
    return {c - extent, c + extent};
}

void BoxCollider::Describe(Schema<BoxCollider>& s) {
    s.Base<Collider>();
    s.Field("size", &BoxCollider::size_, "full size of the box, local units");
}

void BoxCollider::SetSize(Vec3 size) {
    size_ = size;
    MarkShapeChanged();
}

ColliderShape BoxCollider::Shape() const { return {.kind = ColliderShape::Kind::Box, .size = size_}; }

void SphereCollider::Describe(Schema<SphereCollider>& s) {
    s.Base<Collider>();
    s.Field("radius", &SphereCollider::radius_, "radius, local units (the largest scale axis applies)");
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    MarkShapeChanged();
}

ColliderShape SphereCollider::Shape() const { return {.kind = ColliderShape::Kind::Sphere, .radius = radius_}; }

void CapsuleCollider::Describe(Schema<CapsuleCollider>& s) {
    s.Base<Collider>();
    s.Field("radius", &CapsuleCollider::radius_, "radius of the caps and the body, local units");
    s.Field("height", &CapsuleCollider::height_, "end-to-end length including the caps, local units");
    s.Field("direction", &CapsuleCollider::direction_, "axis of the capsule: 0 X, 1 Y, 2 Z");
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    MarkShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    MarkShapeChanged();
}

ColliderShape CapsuleCollider::Shape() const {
    return {.kind = ColliderShape::Kind::Capsule, .radius = radius_, .height = height_, .axis = direction_};
}

void MeshCollider::Describe(Schema<MeshCollider>& s) {
    s.Base<Collider>();
    s.Field("points", &MeshCollider::points_, "points whose convex hull is the shape, local units");
}

void MeshCollider::SetPoints(std::vector<Vec3> points) {
    points_ = std::move(points);
    MarkShapeChanged();
}

// Hands out a pointer to this collider's own points_, so the result must not outlive the collider,
// and a later SetPoints changes what it refers to.
ColliderShape MeshCollider::Shape() const { return {.kind = ColliderShape::Kind::ConvexMesh, .points = &points_}; }

}  // namespace platform
