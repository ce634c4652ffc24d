/*
 * Duplicates an object hierarchy in three passes. CopyTree first builds the whole copy under an
 * inactive top object, recording each original's handle with its copy in a CloneMap. The installed
 * remapper then visits every copied component with that finished map, and only after that does the
 * top object take the source's active flag.
 */
#include "platform/scene/clone.h"

#include "platform/scene/log.h"
#include "platform/scene/scene.h"

namespace platform {

namespace {
// Shared by all clones; while null, the remapping pass is skipped.
CloneRefRemapper gRemapper = nullptr;

// Copies the hierarchy below (and including) source under parent, inactive at the top.
SceneObject& CopyTree(const SceneObject& source, Scene& scene, Node* parent, bool activeSelf,
                      CloneMap& map, std::vector<Component*>& copies) {
    SceneObject& copy = scene.CreateObject(source.Name(), parent, activeSelf);
    copy.SetTag(source.Tag());
    copy.SetLayer(source.Layer());
    const Node& from = source.GetNode();
    Node& to = copy.GetNode();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    // Objects and components share one map, keyed by the original's handle.
    map.Add(source.Handle(), &copy);
    for (const auto& c : source.Components()) {
        if (!c->IsAlive()) continue;
        std::unique_ptr<Component> duplicate = c->Copy();
        if (duplicate == nullptr) {
            Log::WarningOnce("CloneObject.notCopyable",
                             "A component of this object cannot be copied: its class is marked not copyable "
                             "(ComponentCopyable) or it was attached without a copier. The copy goes without it.",
                             &source);
            continue;
        }
        // Read before the move, because argument order is unspecified and duplicate could already
        // be empty inside the call.
        const std::uint32_t hooks = duplicate->Hooks();
        Component& added = copy.AttachComponent(std::move(duplicate), hooks);
        map.Add(c->Handle(), &added);
        copies.push_back(&added);
    }
    for (const Node* child : from.Children()) {
        // Children keep their own active flag; the inactive top object holds the whole tree
        // inactive anyway.
        if (!child->Object().IsAlive()) continue;
        CopyTree(child->Object(), scene, &to, child->Object().ActiveSelf(), map, copies);
    }
    return copy;
}
}  // namespace

// Generation 0 never matches. Otherwise this is a linear search, so cost grows with the size of
// the copied hierarchy.
Tracked* CloneMap::Find(SlotHandle source) const {
    if (source.generation == 0) return nullptr;
    for (const auto& [handle, copy] : entries_) {
        if (handle == source) return copy;
    }
    return nullptr;
}

void SetCloneRefRemapper(CloneRefRemapper remapper) {
    gRemapper = remapper;
}

SceneObject& CloneObject(const SceneObject& source, Node* parent, bool keepWorldPose) {
    // A parent decides the scene, even when source lives in another one.
    Scene& scene = parent != nullptr ? parent->Object().GetScene() : source.GetScene();
    CloneMap map;
    std::vector<Component*> copies;
    // Built inactive so no creation call runs before every Ref is remapped.
    SceneObject& copy = CopyTree(source, scene, parent, false, map, copies);
    if (keepWorldPose) {
        Node& node = copy.GetNode();
        const Vec3 parentScale = parent != nullptr ? parent->LossyScale() : Vec3(1.0f);
        const Vec3 scale = source.GetNode().LossyScale();
        // Divides out the parent's scale per axis: a world scale of 6 under a parent of 2 gives 3.
        // A zero parent axis gives 0 instead of dividing by it.
        auto ratio = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
        node.SetLocalScale({ratio(scale.x, parentScale.x), ratio(scale.y, parentScale.y),
                            ratio(scale.z, parentScale.z)});
        node.SetPositionAndRotation(source.GetNode().Position(), source.GetNode().Rotation());
    }
    if (gRemapper != nullptr) {
        // Runs after the full tree exists, so a component can refer to an object copied later than
        // itself.
        for (Component* c : copies) gRemapper(*c, map);
    }
    copy.SetActive(source.ActiveSelf());
    return copy;
}

}  // namespace platform
