/*
 * Tests world rays against flat shapes lying in a node's XY plane. Enabled colliders list
 * themselves in the physics service's colliders2D. IntersectRay finds the point on the plane in
 * world space, then leaves the outline to the subclass's ContainsLocal, in node-local units with
 * the offset taken off.
 */
#include "platform/physics/collider_2d.h"

#include <algorithm>
#include <cmath>

#include "platform/data/registry.h"
#include "platform/physics/physics_impl.h"
#include "platform/scene/world.h"

namespace platform {

void Collider2D::Describe(Schema<Collider2D>& s) {
    s.Field("offset", &Collider2D::offset_, "offset of the shape in the node's XY plane, local units");
}

// The list holds raw pointers, so the collider must be out of it before it dies, whether or not
// OnDisable ran.
Collider2D::~Collider2D() {
    if (physics_ != nullptr) std::erase(physics_->impl_->colliders2D, this);
}

int Collider2D::Layer() const { return Object().Layer(); }

void Collider2D::OnEnable() {
    if (physics_ == nullptr) physics_ = GetWorld().Service<Physics>();
    if (physics_ == nullptr) return;
    auto& list = physics_->impl_->colliders2D;
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Collider2D::OnDisable() {
    if (physics_ != nullptr) std::erase(physics_->impl_->colliders2D, this);
}

bool Collider2D::IntersectRay(Vec3 origin, Vec3 direction, float maxDistance, float& distance, Vec3& point) const {
    const Node& node = GetNode();
    const Vec3 normal = node.Forward();
    const float len = glm::length(direction);
    // The negated test refuses a NaN length as well as a zero one.
    if (!(len > 1e-8f)) return false;
    const Vec3 dir = direction / len;
    const float facing = glm::dot(dir, normal);
    if (std::abs(facing) < 1e-6f) return false;
    // A plane 10 units away along its normal, met at facing 0.5, gives t = 20. Because dir has
    // unit length, t is a world distance.
    const float t = glm::dot(node.Position() - origin, normal) / facing;
    if (t < 0.0f || t > maxDistance) return false;
    const Vec3 hit = origin + dir * t;
    const Vec3 local = node.InverseTransformPoint(hit);
    if (!ContainsLocal(Vec2(local.x, local.y) - offset_)) return false;
    distance = t;
    point = hit;
    return true;
}

void BoxCollider2D::Describe(Schema<BoxCollider2D>& s) {
    s.Base<Collider2D>();
    s.Field("size", &BoxCollider2D::size_, "width and height of the rectangle, local units");
}

bool BoxCollider2D::ContainsLocal(Vec2 local) const {
    // A negative size acts like its positive counterpart, and the edge counts as inside.
    return std::abs(local.x) <= std::abs(size_.x) * 0.5f && std::abs(local.y) <= std::abs(size_.y) * 0.5f;
}

void CircleCollider2D::Describe(Schema<CircleCollider2D>& s) {
    s.Base<Collider2D>();
    s.Field("radius", &CircleCollider2D::radius_, "radius of the circle, local units");
}

bool CircleCollider2D::ContainsLocal(Vec2 local) const { return glm::dot(local, local) <= radius_ * radius_; }

}  // namespace platform
