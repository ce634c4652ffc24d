#pragma once
// An entity of the scene hierarchy: name, tag, layer, active flag, a node and ordered components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_name.h"

namespace platform {

class Scene;
class World;

/// A scene object. Owned by its scene; never moves in memory. Re-parenting under an object of
/// another scene moves it (and its descendants) into that scene.
class SceneObject final : public Tracked {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// Physics and render layer, 0-31; out-of-range values are clamped with a warning.
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    /// The object's own active flag.
    bool ActiveSelf() const { return activeSelf_; }
    /// Active itself, every ancestor active, its scene activated, and not destroyed. (IsAlive()
    /// is false from the Destroy call on; the memory lives until the end of the frame.)
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates the object; awake, enable and disable calls cascade through the
    /// hierarchy at once.
    void SetActive(bool active);
    /// How many times the object left the active hierarchy (its flag, an ancestor's, destruction):
    /// a service compares it with what it saw to learn of a deactivation without being told.
    std::uint32_t DeactivationCount() const { return deactivations_; }

    Node& GetNode() { return node_; }
    const Node& GetNode() const { return node_; }
    Scene& GetScene() const { return *scene_; }
    World& GetWorld() const;
    Ref<SceneObject> GetRef() { return Ref<SceneObject>(this, Handle()); }
    /// "Root/Child/Grandchild": the names from the scene root down to this object.
    std::string Path() const;

    /// Adds a component of type T at the end of the component list. On an object active in the
    /// hierarchy its Awake and OnEnable run before this returns.
    template <class T>
    Ref<T> AddComponent() {
        static_assert(std::is_base_of_v<Component, T>,
                      "components derive from platform::Component");
        auto component = std::make_unique<T>();
        T* raw = component.get();
        AttachComponent(std::move(component), detail::HookFlagsOf<T>(), CopierOf<T>());
        // Awake may have destroyed it; the Ref then tests false.
        return Ref<T>(raw, raw->Handle());
    }
    /// Adds an already built component (the scene loader's path); hooks are its class's hook flags,
    /// copier (CopierOf<T>()) lets CloneObject copy it. On an object active in the hierarchy its
    /// Awake and OnEnable run before this returns.
    Component& AttachComponent(std::unique_ptr<Component> component, std::uint32_t hooks,
                               ComponentCopier copier = nullptr);

    /// Every component in component order (including destroyed ones until the frame ends).
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    /// The first live component that is a T (class, base class or interface), in component order.
    template <class T>
    Ref<T> GetComponent() const {
        for (const auto& c : components_) {
            if (!c->IsAlive()) continue;
            if (T* t = dynamic_cast<T*>(c.get())) return Ref<T>(t, c->Handle());
        }
        return {};
    }
    /// Appends every live T on this object to out, in component order.
    template <class T>
    void GetComponents(std::vector<Ref<T>>& out) const {
        for (const auto& c : components_) {
            if (!c->IsAlive()) continue;
            if (T* t = dynamic_cast<T*>(c.get())) out.emplace_back(t, c->Handle());
        }
    }
    /// The first T on this object or its descendants (depth first, in child order); inactive
    /// objects are searched only with includeInactive.
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return {};
        if (Ref<T> own = GetComponent<T>()) return own;
        for (Node* child : node_.Children()) {
            if (Ref<T> found = child->Object().GetComponentInChildren<T>(includeInactive))
                return found;
        }
        return {};
    }
    /// Appends every T on this object and its descendants, depth first.
    template <class T>
    void GetComponentsInChildren(std::vector<Ref<T>>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        GetComponents<T>(out);
        for (Node* child : node_.Children())
            child->Object().GetComponentsInChildren<T>(out, includeInactive);
    }
    /// The first T on this object or its nearest ancestor that has one.
    template <class T>
    Ref<T> GetComponentInParent() const {
        for (const Node* n = &node_; n != nullptr; n = n->Parent()) {
            if (Ref<T> found = n->Object().GetComponent<T>()) return found;
        }
        return {};
    }

private:
    friend class Node;
    friend class Scene;
    friend class World;

    void Invalidate() { InvalidateRefs(); }
    bool ShouldBeActive() const;
    // Brings the lifecycle state in line with ShouldBeActive(): awake/enable or disable calls,
    // cascading to the children. Safe to re-enter from inside those calls.
    void RefreshActive();
    void RunActivation();
    void RunDeactivation();
    // Moves this object and its descendants into scene's ownership (re-parenting across scenes).
    void MoveToScene(Scene& scene);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // the state the lifecycle calls last brought it to
    bool destroyQueued_ = false;
    bool destroyListed_ = false;  // in the world's pending-destruction list itself
    std::uint32_t deactivations_ = 0;
    std::size_t sceneIndex_ = 0;  // place in its scene's object list
    Node node_{*this};
    std::vector<std::unique_ptr<Component>> components_;
};

/// Switches object on or off; does nothing when the Ref is empty or the object is gone.
inline void SetActive(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.Get()) o->SetActive(active);
}

}  // namespace platform
