/*
 * Keeps the lifecycle calls of an object and its components in step with its place in the
 * hierarchy. RefreshActive compares the state the object should have with the one it last reached,
 * then wakes and enables, or disables, its components before passing the change to its children.
 * Those calls run game code that may change the object again, so the loops recheck its state
 * between steps.
 */
#include "platform/scene/scene_object.h"

#include <algorithm>

#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace platform {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

World& SceneObject::GetWorld() const {
    return scene_->GetWorld();
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::WarningOnce("SceneObject::SetLayer", "Layer must be 0-31; clamped.", this);
        layer = std::clamp(layer, 0, 31);
    }
    // Compared after clamping: 40 on an object already at 31 changes nothing and notifies no
    // service.
    if (layer_ == layer) return;
    layer_ = layer;
    if (!destroyQueued_) GetWorld().NotifyLayerChanged(*this);
}

std::string SceneObject::Path() const {
    std::vector<const SceneObject*> chain;
    for (const Node* n = &node_; n != nullptr; n = n->Parent()) chain.push_back(&n->Object());
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->name_;
    }
    return path;
}

bool SceneObject::ShouldBeActive() const {
    if (!activeSelf_ || destroyQueued_) return false;
    const Node* parent = node_.Parent();
    // Reads the parent's stored state instead of walking up, so a parent must be updated before
    // its children are refreshed.
    if (parent != nullptr) return parent->Object().activeInHierarchy_;
    return scene_->Activated();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    if (destroyQueued_) return;
    activeSelf_ = active;
    RefreshActive();
}

void SceneObject::RefreshActive() {
    const bool should = ShouldBeActive();
    if (should == activeInHierarchy_) return;
    // Stored before the calls run, so a nested change sees the new state: if Awake calls
    // SetActive(false), the inner refresh deactivates the object and the outer loop stops at its
    // next check.
    activeInHierarchy_ = should;
    if (should) {
        RunActivation();
    } else {
        RunDeactivation();
    }
}

void SceneObject::RunActivation() {
    World& world = GetWorld();
    // An index loop over the components (calls may add some), a snapshot of the children (a call
    // may re-parent one); each call may change this object's state again (a nested call then
    // finishes the job; the flags make every step run once).
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (!activeInHierarchy_) return;
        Component& c = *components_[i];
        if (!c.IsAlive()) continue;
        // Awake also runs for a component whose enabled_ is off; only OnEnable waits for that
        // flag.
        world.WakeComponent(c);
        if (!activeInHierarchy_) return;
        if (c.IsAlive() && c.enabled_ && !c.enabledCalled_) world.EnableComponent(c);
    }
    if (activeInHierarchy_) world.RefreshEach(node_.children_, *this, true);
}

void SceneObject::RunDeactivation() {
    World& world = GetWorld();
    ++deactivations_;
    world.NotifyDeactivated(*this);
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (activeInHierarchy_) return;
        Component& c = *components_[i];
        // Only a component that had its OnEnable gets an OnDisable.
        if (c.enabledCalled_ && c.IsAlive()) world.DisableComponent(c);
    }
    if (!activeInHierarchy_) world.RefreshEach(node_.children_, *this, false);
}

Component& SceneObject::AttachComponent(std::unique_ptr<Component> component, std::uint32_t hooks,
                                        ComponentCopier copier) {
    Component& c = *component;
    // Owner and hooks must be in place before the calls below: EnableComponent reads hooks_ to
    // choose the update lists.
    c.object_ = this;
    c.hooks_ = hooks;
    if (copier != nullptr) c.copier_ = copier;
    components_.push_back(std::move(component));
    if (destroyQueued_) {
        // Adding to a destroyed object gives a component that is already gone.
        c.Invalidate();
        return c;
    }
    if (activeInHierarchy_) {
        World& world = GetWorld();
        world.WakeComponent(c);
        if (activeInHierarchy_ && c.IsAlive() && c.enabled_ && !c.enabledCalled_)
            world.EnableComponent(c);
    }
    return c;
}

void SceneObject::MoveToScene(Scene& scene) {
    if (scene_ == &scene) return;
    Scene& from = *scene_;
    // The local owner keeps this object alive between leaving one list and joining the other; its
    // address does not change.
    std::unique_ptr<SceneObject> self = from.TakeObject(*this);
    scene_ = &scene;
    scene.AdoptObject(std::move(self));
    for (Node* child : node_.children_) child->Object().MoveToScene(scene);
}

}  // namespace platform
