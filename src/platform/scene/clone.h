#pragma once
// Copying a hierarchy of objects and components (instantiating an object template).
#include <utility>
#include <vector>

#include "platform/scene/scene_object.h"

namespace platform {

/// Which copy stands for which original during one CloneObject: objects and components of the
/// source hierarchy, by their handles.
class CloneMap {
public:
    /// The copy of the thing with this handle, or nullptr when it is outside the copied hierarchy.
    Tracked* Find(SlotHandle source) const;
    /// Points ref at the copy of its target when the target was copied; leaves it alone otherwise.
    template <class T>
    void Remap(Ref<T>& ref) const {
        Tracked* copy = Find(ref.Handle());
        if (copy == nullptr) return;
        if constexpr (std::is_same_v<T, Node>) {
            auto* object = static_cast<SceneObject*>(copy);
            ref = Ref<Node>(&object->GetNode(), object->Handle());
        } else {
            if (T* target = dynamic_cast<T*>(copy)) ref = Ref<T>(target, copy->Handle());
        }
    }
    void Add(SlotHandle source, Tracked* copy) { entries_.emplace_back(source, copy); }

private:
    std::vector<std::pair<SlotHandle, Tracked*>> entries_;
};

/// Remaps the Ref settings of a copied component (the data layer installs one that knows every
/// registered class's fields).
using CloneRefRemapper = void (*)(Component& copy, const CloneMap& map);
/// Installs the remapper; nullptr leaves copied Refs pointing at the originals.
void SetCloneRefRemapper(CloneRefRemapper remapper);

/// Copies source and its descendants with their components (settings copied by each class's copy
/// constructor) under parent (nullptr: a root of source's scene). With keepWorldPose the copy keeps
/// source's world pose; otherwise it takes source's local values under its new parent. Refs inside
/// the copied hierarchy are remapped to the copies before any creation call runs. Components of a
/// class that cannot be copied are skipped with a warning. Returns the copy of source.
SceneObject& CloneObject(const SceneObject& source, Node* parent, bool keepWorldPose);

}  // namespace platform
