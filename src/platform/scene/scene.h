#pragma once
// A loaded scene: its root objects, name, build index and load state.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"

namespace platform {

class World;

/// A scene: a set of root objects with a name and a build index from the scene list. Objects of a
/// scene that is not yet activated are inactive in the hierarchy; activation runs their creation
/// calls in hierarchy order.
class Scene final : public Tracked {
public:
    Scene(World& world, std::string name, int buildIndex);
    ~Scene() override;

    const std::string& Name() const { return name_; }
    /// Index in the fixed scene list, or -1 for a scene made at run time.
    int BuildIndex() const { return buildIndex_; }
    World& GetWorld() const { return *world_; }
    /// True once activation has run (objects can be active in the hierarchy).
    bool Activated() const { return activated_; }
    /// Game-clock microseconds at which the scene was activated.
    std::int64_t LoadedAtUs() const { return loadedAtUs_; }
    /// Seconds of game time since the scene was activated.
    double TimeSinceLoad() const;

    /// Makes a new object, a root of this scene (or a child of parent), active, with no components.
    SceneObject& CreateObject(std::string name, Node* parent = nullptr) {
        return CreateObject(std::move(name), parent, true);
    }
    /// The same with its own active flag given (false: no calls until it is activated). A parent in
    /// another scene puts the object in that scene. In a scene that is unloading, or once the world
    /// quits, the object is refused with a warning: it comes back already destroyed.
    SceneObject& CreateObject(std::string name, Node* parent, bool activeSelf);
    /// The root objects in order.
    const std::vector<SceneObject*>& Roots() const { return roots_; }
    /// The first root named name, or nullptr.
    SceneObject* FindRoot(std::string_view name) const;
    /// The object at path "Root/Child/Grandchild", or nullptr.
    SceneObject* FindByPath(std::string_view path) const;

    /// Runs the creation calls of every object that is active in the hierarchy and adds the scene
    /// to the loaded scenes. The scene manager calls it once a load has been built and may activate
    /// (a scene builder must not); a second call does nothing.
    void Activate();
    /// True once an unload has started: the scene has left the loaded scenes and its objects are
    /// destroyed at the end of the frame.
    bool Unloading() const { return unloading_; }
    /// Number of objects (all depths) the scene owns, destroyed ones included until freed.
    std::size_t ObjectCount() const { return objects_.size(); }

private:
    friend class SceneObject;
    friend class Node;
    friend class World;
    friend class SceneManager;

    std::unique_ptr<SceneObject> TakeObject(SceneObject& object);
    void AdoptObject(std::unique_ptr<SceneObject> object);

    World* world_;
    std::string name_;
    int buildIndex_;
    bool activated_ = false;
    bool unloading_ = false;
    std::int64_t loadedAtUs_ = 0;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
};

}  // namespace platform
