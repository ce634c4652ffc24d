#pragma once
// The transform of a scene object: local pose, parent and ordered children, lazily computed world
// pose.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/types.h"
#include "platform/scene/ref.h"

namespace platform {

class SceneObject;

/// Position, rotation and scale of a scene object, local and world, with its place in the
/// hierarchy. Every write marks this node and its descendants dirty (world values are recomputed on
/// read) and flags them for physics and rendering; nothing else is walked.
class Node {
public:
    explicit Node(SceneObject& owner) : owner_(&owner) {}
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    /// The scene object this node belongs to.
    SceneObject& Object() const { return *owner_; }
    /// A Ref to this node (shares its object's identity).
    Ref<Node> GetRef() const;

    /// Position relative to the parent (world units).
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 position);
    /// Rotation relative to the parent; writes are normalised (a zero quaternion becomes the
    /// identity).
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat rotation);
    /// Local rotation as Euler degrees (Z, then X, then Y), each in [0, 360).
    Vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(Vec3 degrees);
    /// Sets a local rotation already of unit length as it stands (no normalising), for writers that
    /// build one exactly, as an Euler turn does.
    void SetUnitLocalRotation(Quat rotation);
    /// Scale relative to the parent.
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 scale);

    /// World position; a write lands in the local position through the parent's inverse.
    Vec3 Position() const;
    void SetPosition(Vec3 position);
    /// World rotation; a write lands in the local rotation.
    Quat Rotation() const;
    void SetRotation(Quat rotation);
    /// World rotation as Euler degrees, each in [0, 360).
    Vec3 EulerAngles() const;
    void SetEulerAngles(Vec3 degrees);
    /// World scale, ignoring shear (the product of the scales up the chain).
    Vec3 LossyScale() const;
    /// Sets world position and rotation in one write.
    void SetPositionAndRotation(Vec3 position, Quat rotation);

    /// World +Z, +X and +Y of this node.
    Vec3 Forward() const;
    Vec3 Right() const;
    Vec3 Up() const;

    /// Local-to-world and world-to-local matrices.
    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const;
    /// Local point to world (position, rotation and scale).
    Vec3 TransformPoint(Vec3 local) const;
    /// World point to local.
    Vec3 InverseTransformPoint(Vec3 world) const;
    /// Local direction to world by rotation alone.
    Vec3 TransformDirection(Vec3 local) const;
    /// World direction to local by rotation alone.
    Vec3 InverseTransformDirection(Vec3 world) const;

    /// The parent node, or nullptr at a scene root.
    Node* Parent() const { return parent_; }
    /// Re-parents this node (nullptr makes it a root of its scene). With keepWorldPose the world
    /// pose stays and the local values change; otherwise the local values stay. Refuses (with a
    /// warning) to parent a node under itself or one of its descendants.
    void SetParent(Node* parent, bool keepWorldPose = true);
    /// The children in order (destroyed ones stay until the end of the frame).
    const std::vector<Node*>& Children() const { return children_; }
    std::size_t ChildCount() const { return children_.size(); }
    /// The child at index, or nullptr past the end.
    Node* Child(std::size_t index) const {
        return index < children_.size() ? children_[index] : nullptr;
    }
    /// Place among its siblings (the scene's roots for a root).
    int SiblingIndex() const;
    /// Moves it to index among its siblings (clamped).
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    /// The direct child named name (destroyed children skipped), or nullptr.
    Node* FindChild(std::string_view name) const;
    /// The descendant at path "A/B/C" below this node (empty path: this node), or nullptr.
    Node* Find(std::string_view path) const;
    /// True if this node is ancestor (or the same node).
    bool IsChildOf(const Node& ancestor) const;
    /// The top of this node's hierarchy.
    Node& Root();

    /// Changes with every write that changes this node's world pose (its own or an ancestor's
    /// write, or a re-parenting). Services compare it against the value they last saw.
    std::uint64_t WorldVersion() const;
    /// The last world version handed out to any node: unchanged means no node read since then has
    /// been written (a cheap "did anything move" test for services that read their nodes'
    /// versions).
    static std::uint64_t LastWorldVersion();
    /// Changes with every write to this node's own local values.
    std::uint64_t LocalVersion() const { return localVersion_; }

    /// Marks this node as followed by the service that gave it tag (physics; -1: not followed):
    /// from now on, whenever its world pose changes after it was last read, it is reported once on
    /// the world's move list (World::DrainMovedNodes). The follower reads WorldVersion() of what it
    /// drains, which lets the next change be reported again. One follower per node.
    void SetFollowTag(std::int32_t tag) { followTag_ = tag; }
    std::int32_t FollowTag() const { return followTag_; }

private:
    friend class SceneObject;
    friend class Scene;
    friend class World;
    void MarkDirty();
    void MarkWorldDirty();
    void UpdateWorld() const;
    // Hierarchy edits without pose handling or lifecycle calls.
    void Detach();
    void AttachTo(Node* parent);

    SceneObject* owner_;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    mutable Mat4 localToWorld_{1.0f};
    mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    // Invariant: a dirty node's descendants are all dirty (world values are cleaned top-down), so
    // marking stops at the first node already dirty.
    mutable bool worldDirty_ = true;
    bool movePending_ = false;  // on the world's move list
    std::int32_t followTag_ = -1;
    std::uint64_t localVersion_ = 0;
    std::uint64_t worldVersion_ = 0;
};

}  // namespace platform
