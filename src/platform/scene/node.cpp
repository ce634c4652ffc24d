/*
 * Keeps a local pose per node and derives the world pose from it on demand. Writes go through
 * MarkDirty, which flags the node and its descendants; reads go through UpdateWorld, which cleans
 * ancestors first and then the node itself. World-space setters convert into the parent's space
 * and store local values. Re-parenting is built from Detach and AttachTo, which edit either the
 * parent's child list or the scene's root list. World versions come from one shared counter, so
 * followers can tell whether a node has changed since they last read it.
 */
#include "platform/scene/node.h"

#include <algorithm>
#include <limits>

#include "platform/math/euler.h"
#include "platform/math/geometry.h"
#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace platform {

namespace {
// One counter for every node, so a version never repeats for a node across re-parenting.
std::uint64_t gNextWorldVersion = 1;

// A zero divisor gives 0 for that axis instead of infinity or NaN: (6, 4, 5) by (3, 2, 0) is (2,
// 2, 0).
Vec3 SafeDivide(Vec3 a, Vec3 b) {
    auto div = [](float x, float y) { return y != 0.0f ? x / y : 0.0f; };
    return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}
}  // namespace

// The reference carries the owner's handle, so it goes dead together with the scene object.
Ref<Node> Node::GetRef() const {
    return Ref<Node>(const_cast<Node*>(this), owner_->Handle());
}

void Node::MarkDirty() {
    ++localVersion_;
    MarkWorldDirty();
}

// Stopping at a dirty node relies on its descendants being dirty already, so repeated writes
// between reads cost one test. It also means the version moves once per read-then-write cycle, not
// once per write. movePending_ keeps a followed node from being put on the move list twice.
void Node::MarkWorldDirty() {
    if (worldDirty_) return;
    worldDirty_ = true;
    worldVersion_ = gNextWorldVersion++;
    if (followTag_ >= 0 && !movePending_) {
        movePending_ = true;
        owner_->GetWorld().NoteMoved(*this);
    }
    for (Node* child : children_) child->MarkWorldDirty();
}

// Recurses up to the nearest clean ancestor, then computes on the way back down. Cleaning the
// parent before this node is what keeps the rule that a dirty node has no clean descendants.
void Node::UpdateWorld() const {
    if (!worldDirty_) return;
    const Mat4 local = TRS(localPosition_, localRotation_, localScale_);
    if (parent_ != nullptr) {
        parent_->UpdateWorld();
        localToWorld_ = parent_->localToWorld_ * local;
        // Normalising here stops rounding errors from building up along a deep chain.
        worldRotation_ = Normalized(parent_->worldRotation_ * localRotation_);
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
    }
    worldDirty_ = false;
}

std::uint64_t Node::LastWorldVersion() {
    // The counter holds the next version to give out, so the last one is one less; 0 means none
    // has been given yet.
    return gNextWorldVersion - 1;
}

std::uint64_t Node::WorldVersion() const {
    // Reading cleans the node, so the next write that reaches it is sure to change the version.
    UpdateWorld();
    return worldVersion_;
}

void Node::SetLocalPosition(Vec3 position) {
    localPosition_ = position;
    MarkDirty();
}

void Node::SetLocalRotation(Quat rotation) {
    localRotation_ = Normalized(rotation);
    MarkDirty();
}

Vec3 Node::LocalEulerAngles() const {
    return platform::EulerAngles(localRotation_);
}
void Node::SetLocalEulerAngles(Vec3 degrees) {
    SetUnitLocalRotation(Euler(degrees));
}
// The caller must pass a unit quaternion: a root copies it unchanged into its world rotation,
// where no later step normalises it.
void Node::SetUnitLocalRotation(Quat rotation) {
    localRotation_ = rotation;
    MarkDirty();
}

void Node::SetLocalScale(Vec3 scale) {
    localScale_ = scale;
    MarkDirty();
}

Vec3 Node::Position() const {
    // Column 3 of the column-major matrix holds the translation.
    return Vec3(LocalToWorld()[3]);
}

void Node::SetPosition(Vec3 position) {
    SetLocalPosition(parent_ != nullptr ? parent_->InverseTransformPoint(position) : position);
}

Quat Node::Rotation() const {
    UpdateWorld();
    return worldRotation_;
}

void Node::SetRotation(Quat rotation) {
    // Removes the parent's turn from the left, since world is parent times local. With a parent
    // turned 90 degrees about Y, a world turn of 120 about Y is stored as 30.
    SetLocalRotation(parent_ != nullptr ? glm::inverse(parent_->Rotation()) * rotation : rotation);
}

Vec3 Node::EulerAngles() const {
    return platform::EulerAngles(Rotation());
}
void Node::SetEulerAngles(Vec3 degrees) {
    SetRotation(Euler(degrees));
}

// Multiplies the local scales axis by axis up to the root and reads no cached matrix, so it works
// on dirty nodes without cleaning them.
Vec3 Node::LossyScale() const {
    Vec3 scale = localScale_;
    for (const Node* n = parent_; n != nullptr; n = n->parent_) scale *= n->localScale_;
    return scale;
}

// Both values are converted before the single MarkDirty, so LocalVersion() rises by one rather
// than two.
void Node::SetPositionAndRotation(Vec3 position, Quat rotation) {
    if (parent_ != nullptr) {
        localPosition_ = parent_->InverseTransformPoint(position);
        localRotation_ = Normalized(glm::inverse(parent_->Rotation()) * rotation);
    } else {
        localPosition_ = position;
        localRotation_ = Normalized(rotation);
    }
    MarkDirty();
}

Vec3 Node::Forward() const {
    return Rotation() * Vec3(0.0f, 0.0f, 1.0f);
}
Vec3 Node::Right() const {
    return Rotation() * Vec3(1.0f, 0.0f, 0.0f);
}
Vec3 Node::Up() const {
    return Rotation() * Vec3(0.0f, 1.0f, 0.0f);
}

const Mat4& Node::LocalToWorld() const {
    UpdateWorld();
    return localToWorld_;
}

Mat4 Node::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}
Vec3 Node::TransformPoint(Vec3 local) const {
    return platform::TransformPoint(LocalToWorld(), local);
}
Vec3 Node::InverseTransformPoint(Vec3 world) const {
    return platform::InverseTransformPoint(LocalToWorld(), world);
}
Vec3 Node::TransformDirection(Vec3 local) const {
    return Rotation() * local;
}
Vec3 Node::InverseTransformDirection(Vec3 world) const {
    return glm::inverse(Rotation()) * world;
}

namespace {
// Searches from the back: destruction frees children last to first.
template <class T>
void EraseOne(std::vector<T*>& list, T* item) {
    for (std::size_t i = list.size(); i-- > 0;) {
        if (list[i] == item) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}
}  // namespace

// Leaves the node in neither list, so AttachTo has to follow. The root list is found through the
// owner's current scene, so this must run before the owner changes scene.
void Node::Detach() {
    if (parent_ != nullptr) {
        EraseOne(parent_->children_, this);
    } else {
        EraseOne(owner_->GetScene().roots_, owner_);
    }
    parent_ = nullptr;
}

void Node::AttachTo(Node* parent) {
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
    } else {
        owner_->GetScene().roots_.push_back(owner_);
    }
    // Local values may be unchanged, but the world pose now depends on another parent, so the
    // whole subtree is marked.
    MarkWorldDirty();
}

// Cycles and dead objects are refused before anything is touched, so a refused call leaves the
// hierarchy as it was. Passing the current parent returns at once without bumping a version.
void Node::SetParent(Node* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    if (parent != nullptr && parent->IsChildOf(*this)) {
        Log::WarningOnce(
            "Node::SetParent.cycle",
            "Cannot parent a node under itself or one of its descendants; the parent is unchanged.",
            owner_);
        return;
    }
    if (!owner_->IsAlive() || (parent != nullptr && !parent->owner_->IsAlive())) {
        Log::WarningOnce(
            "Node::SetParent.destroyed",
            "Cannot re-parent a destroyed object or parent under one; the parent is unchanged.",
            owner_);
        return;
    }
    // The world pose must be read while the old parent is still linked. These reads also clean the
    // node, so the marking in AttachTo gives it a new version.
    const Vec3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();

    Detach();
    if (parent != nullptr && &parent->owner_->GetScene() != &owner_->GetScene()) {
        // Falls between Detach and AttachTo, when the node is in no list of the old scene. With a
        // null parent the object stays in its scene and becomes a root there.
        owner_->MoveToScene(parent->owner_->GetScene());
    }
    AttachTo(parent);

    if (keepWorldPose) {
        if (parent != nullptr) {
            localPosition_ = parent->InverseTransformPoint(worldPosition);
            localRotation_ = Normalized(glm::inverse(parent->Rotation()) * worldRotation);
            // A world scale of 6 under a parent scaled by 3 becomes 2. An axis where the parent's
            // scale is 0 becomes 0, so the old scale is not kept there.
            localScale_ = SafeDivide(worldScale, parent->LossyScale());
        } else {
            localPosition_ = worldPosition;
            localRotation_ = worldRotation;
            localScale_ = worldScale;
        }
    }
    // AttachTo already marked the world pose; this call also bumps the local version, even when
    // the local values were left alone.
    MarkDirty();
    // Both calls come after the links and local values are final, so code they reach sees the new
    // parent and pose.
    owner_->GetWorld().NotifyReparented(*owner_);
    owner_->RefreshActive();
}

namespace {
// Moves item to index (clamped) within list; returns false when item is not in it.
template <class T>
bool MoveWithin(std::vector<T*>& list, T* item, int index) {
    const auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return false;
    list.erase(it);
    // Clamped against the list without the item, so the index means its final place. Moving A to 5
    // in [A, B, C] leaves [B, C], clamps to 2 and gives [B, C, A].
    const int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + clamped, item);
    return true;
}
template <class T>
int IndexWithin(const std::vector<T*>& list, const T* item) {
    const auto it = std::find(list.begin(), list.end(), item);
    // An item that is not in the list reports 0, the same as the first place.
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}
}  // namespace

int Node::SiblingIndex() const {
    if (parent_ != nullptr) return IndexWithin(parent_->children_, this);
    return IndexWithin(owner_->GetScene().roots_, static_cast<const SceneObject*>(owner_));
}

void Node::SetSiblingIndex(int index) {
    if (parent_ != nullptr) {
        MoveWithin(parent_->children_, this, index);
    } else {
        MoveWithin(owner_->GetScene().roots_, owner_, index);
    }
}

void Node::SetAsLastSibling() {
    // Relies on the clamp in MoveWithin to turn the largest int into the last place.
    SetSiblingIndex(std::numeric_limits<int>::max());
}

Node* Node::FindChild(std::string_view name) const {
    for (Node* child : children_) {
        if (child->owner_->IsAlive() && child->owner_->Name() == name) return child;
    }
    return nullptr;
}

// Takes one path segment per turn and skips empty ones, so "A//B" and "/A/B" both act like "A/B".
// Each step takes the first living child with that name and does not go back to try a later
// sibling of the same name.
Node* Node::Find(std::string_view path) const {
    const Node* node = this;
    while (!path.empty() && node != nullptr) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!part.empty()) node = node->FindChild(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(node);
}

// Starts at the node itself, which is how SetParent also catches a node being parented to itself.
bool Node::IsChildOf(const Node& ancestor) const {
    for (const Node* n = this; n != nullptr; n = n->parent_) {
        if (n == &ancestor) return true;
    }
    return false;
}

Node& Node::Root() {
    Node* n = this;
    while (n->parent_ != nullptr) n = n->parent_;
    return *n;
}

}  // namespace platform
