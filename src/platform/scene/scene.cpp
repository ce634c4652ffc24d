/*
 * Owns the objects of one scene and switches them on when the scene activates. objects_ owns the
 * objects of every depth, each recording its slot in sceneIndex_, while roots_ holds plain
 * pointers used for lookup and for the activation walk. An object made before Activate stays
 * inactive in the hierarchy; one made later is refreshed at once.
 */
#include "platform/scene/scene.h"

#include <algorithm>

#include "platform/scene/log.h"
#include "platform/scene/world.h"

namespace platform {

Scene::Scene(World& world, std::string name, int buildIndex)
    : world_(&world), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Lifecycle calls were made by the world before this point; only memory goes here.
    roots_.clear();
    objects_.clear();
}

double Scene::TimeSinceLoad() const {
    if (!activated_) return 0.0;
    return static_cast<double>(world_->Time().gameUs - loadedAtUs_) * 1e-6;
}

SceneObject& Scene::CreateObject(std::string name, Node* parent, bool activeSelf) {
    // The parent's scene wins over this one, so the unloading check below asks the scene that will
    // own the object.
    Scene& owner = parent != nullptr ? parent->Object().GetScene() : *this;
    auto object = std::make_unique<SceneObject>(owner, std::move(name));
    SceneObject& created = *object;
    owner.AdoptObject(std::move(object));
    const bool quitting = world_->Quitting();
    if (quitting || owner.unloading_) {
        // Refused: an object born into a scene that is going (from an OnDestroy, say) would keep
        // the unload waiting or outlive the services. It is destroyed at once and never woken.
        Log::WarningOnce(quitting ? "Scene::CreateObject.quitting" : "Scene::CreateObject.unloading",
                         quitting ? "An object cannot be made while the application quits; it was destroyed at once."
                                  : "An object cannot be made in a scene that is unloading; it was destroyed at once. "
                                    "Make it in a scene that stays loaded.",
                         parent != nullptr ? &parent->Object() : nullptr);
        // With its own flag off and no parent, no refresh can wake it; the returned reference
        // stays valid until pending destruction is flushed.
        created.activeSelf_ = false;
        created.node_.AttachTo(nullptr);
        world_->Destroy(created);
        return created;
    }
    created.activeSelf_ = activeSelf;
    created.node_.AttachTo(parent);
    created.RefreshActive();
    return created;
}

// Fills the gap with the last object, so removal takes constant time but objects_ keeps no order.
// Taking slot 1 of 5 moves slot 4 into slot 1 and sets its sceneIndex_ to 1. The last slot is only
// popped: once moved out it is null, with nothing to renumber.
std::unique_ptr<SceneObject> Scene::TakeObject(SceneObject& object) {
    const std::size_t index = object.sceneIndex_;
    std::unique_ptr<SceneObject> taken = std::move(objects_[index]);
    if (index + 1 != objects_.size()) {
        objects_[index] = std::move(objects_.back());
        objects_[index]->sceneIndex_ = index;
    }
    objects_.pop_back();
    return taken;
}

void Scene::AdoptObject(std::unique_ptr<SceneObject> object) {
    object->sceneIndex_ = objects_.size();
    object->scene_ = this;
    objects_.push_back(std::move(object));
}

SceneObject* Scene::FindRoot(std::string_view name) const {
    for (SceneObject* root : roots_) {
        if (root->IsAlive() && root->Name() == name) return root;
    }
    return nullptr;
}

SceneObject* Scene::FindByPath(std::string_view path) const {
    const std::size_t slash = path.find('/');
    // "A/B/C" looks up root "A", then asks its node for "B/C"; only the first live root of that
    // name is searched.
    SceneObject* root = FindRoot(path.substr(0, slash));
    if (root == nullptr || slash == std::string_view::npos) return root;
    Node* node = root->GetNode().Find(path.substr(slash + 1));
    return node != nullptr ? &node->Object() : nullptr;
}

void Scene::Activate() {
    if (activated_ || unloading_) return;
    // Set before the walk, because ShouldBeActive reads this flag for a root; with it unset no
    // root would wake.
    activated_ = true;
    loadedAtUs_ = world_->Time().gameUs;
    auto& loaded = world_->Scenes().loaded_;
    if (std::find(loaded.begin(), loaded.end(), this) == loaded.end()) loaded.push_back(this);
    world_->RefreshEach(roots_);
}

}  // namespace platform
