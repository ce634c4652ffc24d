#include "platform/scene/world.h"

#include <algorithm>
#include <cmath>

#include "platform/math/random.h"
#include "platform/scene/log.h"

namespace platform {

namespace {
// The worlds alive, oldest first; the current one is the last.
std::vector<World*>& LiveWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}

std::vector<void (*)(World&)>& CreationHooks() {
    static std::vector<void (*)(World&)> hooks;
    return hooks;
}

enum DispatchList { kListUpdate = 0, kListLate = 1, kListFixed = 2, kListCount = 3 };
constexpr std::uint32_t kListHooks[kListCount] = {kHookUpdate, kHookLateUpdate, kHookFixedUpdate};
}  // namespace

struct World::Dispatch {
    // Components that override the hook and are enabled on active objects, in order of enabling.
    // Leaving sets the entry to nullptr; lists are compacted when nobody walks them.
    std::vector<Component*> lists[kListCount];
    std::size_t holes[kListCount] = {};
    int walking[kListCount] = {};
    // Enabled since the last phase (1) and not started yet. Refs, because a component may be
    // destroyed (and freed) before its turn.
    std::vector<Ref<Component>> pendingStart;
    std::vector<SceneObject*> pendingObjects;
    std::vector<Component*> pendingComponents;
    // Snapshots of child lists being activated or deactivated; nested walks stack above outer ones.
    std::vector<Ref<SceneObject>> activationWalk;

    void Compact(int list) {
        if (holes[list] == 0 || walking[list] != 0) return;
        auto& v = lists[list];
        std::size_t out = 0;
        for (Component* c : v) {
            if (c == nullptr) continue;
            c->dispatchIndex_[list] = static_cast<std::int32_t>(out);
            v[out++] = c;
        }
        v.resize(out);
        holes[list] = 0;
    }
};

World::World(WorldSettings settings)
    : settings_(settings),
      scenes_(*this),
      dispatch_(std::make_unique<Dispatch>()),
      random_(std::make_unique<Random>(settings.randomSeed)) {
    LiveWorlds().push_back(this);
    for (auto* hook : CreationHooks()) hook(*this);
}

void World::AddCreationHook(void (*hook)(World&)) {
    auto& hooks = CreationHooks();
    if (hook != nullptr && std::find(hooks.begin(), hooks.end(), hook) == hooks.end())
        hooks.push_back(hook);
}

World::~World() {
    shuttingDown_ = true;
    // Application quitting reaches every live, awoken component of the loaded scenes first.
    // Index loops: the calls may create or destroy things.
    for (std::size_t s = 0; s < scenes_.loaded_.size(); ++s) {
        Scene& scene = *scenes_.loaded_[s];
        for (std::size_t o = 0; o < scene.objects_.size(); ++o) {
            SceneObject& object = *scene.objects_[o];
            if (!object.IsAlive()) continue;
            for (std::size_t i = 0; i < object.components_.size(); ++i) {
                Component& c = *object.components_[i];
                if (c.IsAlive() && c.awoken_ && (c.hooks_ & kHookApplicationQuit) != 0)
                    c.OnApplicationQuit();
            }
        }
    }
    FlushDestruction();
    // Then the scenes unload in reverse load order, each with its deactivation and destruction
    // calls.
    while (!scenes_.loaded_.empty()) {
        Scene& scene = *scenes_.loaded_.back();
        scene.unloading_ = true;
        scenes_.RemoveLoaded(scene);
        const std::vector<SceneObject*> roots = scene.roots_;
        for (SceneObject* root : roots) Destroy(*root);
        FlushDestruction();
    }
    // Scenes still held back were never activated: no calls, but services hear of their objects.
    // New objects are refused from the start of the quit, so this ends; every object is gone
    // before the first service shuts down.
    bool any = true;
    while (any) {
        any = false;
        for (std::size_t s = 0; s < scenes_.scenes_.size(); ++s) {
            const std::vector<SceneObject*> roots = scenes_.scenes_[s]->roots_;
            for (SceneObject* root : roots) Destroy(*root);
            any = any || !roots.empty();
        }
        FlushDestruction();
    }
    for (std::size_t i = services_.size(); i-- > 0;) services_[i]->OnShutdown();
    scenes_.operations_.clear();
    scenes_.scenes_.clear();
    while (!services_.empty()) services_.pop_back();
    auto& worlds = LiveWorlds();
    worlds.erase(std::remove(worlds.begin(), worlds.end(), this), worlds.end());
}

World* World::Current() {
    const auto& worlds = LiveWorlds();
    return worlds.empty() ? nullptr : worlds.back();
}

void World::SetTimeScale(float scale) {
    clock_.timeScale = std::isfinite(scale) ? std::max(scale, 0.0f) : 1.0f;
}

Random& World::GetRandom() {
    return *random_;
}

std::uint64_t World::NewSeed() {
    // splitmix64 over the world's seed and the count: well spread, never the same twice.
    std::uint64_t z = settings_.randomSeed + 0x9e3779b97f4a7c15ull * ++seedsHandedOut_;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

void World::SetScreenSize(int width, int height) {
    settings_.screenWidth = std::max(width, 1);
    settings_.screenHeight = std::max(height, 1);
}

Scene& World::CreateScene(std::string name) {
    auto scene = std::make_unique<Scene>(*this, std::move(name), -1);
    Scene& created = *scene;
    scenes_.scenes_.push_back(std::move(scene));
    created.Activate();
    return created;
}

// --- lifecycle of one component -------------------------------------------------------------

void World::WakeComponent(Component& c) {
    if (c.awoken_) return;
    c.awoken_ = true;
    c.Awake();
}

void World::EnableComponent(Component& c) {
    c.enabledCalled_ = true;
    AddToDispatch(c);
    if (!c.started_) QueueStart(c);
    c.OnEnable();
}

void World::DisableComponent(Component& c) {
    c.enabledCalled_ = false;
    RemoveFromDispatch(c);
    c.OnDisable();
}

void World::AddToDispatch(Component& c) {
    for (int list = 0; list < kListCount; ++list) {
        if ((c.hooks_ & kListHooks[list]) == 0 || c.dispatchIndex_[list] >= 0) continue;
        // Toggling between frames must not grow the list without bound.
        if (dispatch_->holes[list] * 2 > dispatch_->lists[list].size()) dispatch_->Compact(list);
        c.dispatchIndex_[list] = static_cast<std::int32_t>(dispatch_->lists[list].size());
        dispatch_->lists[list].push_back(&c);
    }
}

void World::RemoveFromDispatch(Component& c) {
    for (int list = 0; list < kListCount; ++list) {
        const std::int32_t index = c.dispatchIndex_[list];
        if (index < 0) continue;
        dispatch_->lists[list][static_cast<std::size_t>(index)] = nullptr;
        c.dispatchIndex_[list] = -1;
        // Compacting here would make mass destruction quadratic; the walk compacts once a frame.
        ++dispatch_->holes[list];
    }
}

void World::QueueStart(Component& c) {
    if (c.startQueued_) return;
    c.startQueued_ = true;
    dispatch_->pendingStart.emplace_back(&c, c.Handle());
}

void World::EnsureStarted(Component& c) {
    if (c.started_ || !c.enabledCalled_ || !c.IsAlive()) return;
    c.started_ = true;
    c.Start();
}

void World::RunPendingStarts() {
    auto& pending = dispatch_->pendingStart;
    // Start may enable more components; they start in this same pass.
    for (std::size_t i = 0; i < pending.size(); ++i) {
        Component* c = pending[i].Get();
        if (c == nullptr) continue;
        c->startQueued_ = false;
        EnsureStarted(*c);
    }
    pending.clear();
}

void World::CallUpdates(int list) {
    auto& v = dispatch_->lists[list];
    ++dispatch_->walking[list];
    // Components enabled during the walk get their first call next frame (after their Start).
    const std::size_t count = v.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = v[i];
        if (c == nullptr) continue;
        if (!c->started_) {
            // Enabled earlier in this frame than phase (1) of the next: Start comes first.
            EnsureStarted(*c);
            if (v[i] != c) continue;
        }
        switch (list) {
            case kListUpdate:
                c->Update();
                break;
            case kListLate:
                c->LateUpdate();
                break;
            default:
                c->FixedUpdate();
                break;
        }
    }
    --dispatch_->walking[list];
    dispatch_->Compact(list);
}

// --- frame loop -------------------------------------------------------------------------------

void World::RunFixedSteps() {
    int steps = 0;
    while (clock_.gameUs - clock_.fixedUs >= kFixedStepUs) {
        if (steps == kMaxFixedStepsPerFrame) {
            const std::int64_t backlog = clock_.gameUs - clock_.fixedUs;
            clock_.fixedUs = clock_.gameUs - backlog % kFixedStepUs;
            if (!backlogLogged_) {
                backlogLogged_ = true;
                Log::Warning("A frame needed more than " + std::to_string(kMaxFixedStepsPerFrame) +
                             " physics steps; the rest of the backlog (" +
                             std::to_string(backlog / kFixedStepUs) +
                             " steps) was dropped. Further drops are not logged.");
            }
            break;
        }
        ++steps;
        clock_.fixedUs += kFixedStepUs;
        const std::int64_t frameDelta = clock_.deltaUs;
        clock_.deltaUs = kFixedStepUs;
        clock_.inFixedStep = true;
        for (std::size_t s = 0; s < services_.size(); ++s) services_[s]->OnBeforeFixedStep();
        CallUpdates(kListFixed);
        for (std::size_t s = 0; s < services_.size(); ++s) services_[s]->OnFixedStep();
        clock_.inFixedStep = false;
        clock_.deltaUs = frameDelta;
    }
}

void World::RunFrame(std::int64_t frameUs) {
    frameUs = std::max<std::int64_t>(frameUs, 0);
    clock_.unscaledDeltaUs = frameUs;
    clock_.unscaledUs += frameUs;
    clock_.deltaUs =
        std::llround(static_cast<double>(frameUs) * static_cast<double>(clock_.timeScale));
    clock_.gameUs += clock_.deltaUs;

    // (1) scene-load steps and activations, then first-frame calls
    scenes_.Advance();
    RunPendingStarts();
    // (2) pointer events
    for (std::size_t s = 0; s < services_.size(); ++s) services_[s]->OnPointerPhase();
    // (3) fixed steps
    RunFixedSteps();
    // (4) per-frame calls
    CallUpdates(kListUpdate);
    // (5) - (7)
    for (std::size_t s = 0; s < services_.size(); ++s) services_[s]->OnRoutinePhase();
    for (std::size_t s = 0; s < services_.size(); ++s) services_[s]->OnTweenPhase();
    for (std::size_t s = 0; s < services_.size(); ++s) services_[s]->OnAnimationPhase();
    // (8) late per-frame calls
    CallUpdates(kListLate);
    // (9) - (11)
    for (std::size_t s = 0; s < services_.size(); ++s) services_[s]->OnLatePhase();
    for (std::size_t s = 0; s < services_.size(); ++s) services_[s]->OnRenderPhase();
    for (std::size_t s = 0; s < services_.size(); ++s) services_[s]->OnEndOfFramePhase();
    // (12) deferred destruction
    FlushDestruction();
    scenes_.FinishUnloads();
    ++clock_.frameCount;
}

// --- activation walks ---------------------------------------------------------------------------

void World::RefreshEach(const std::vector<Node*>& children, const SceneObject& parent, bool expected) {
    auto& walk = dispatch_->activationWalk;
    const std::size_t base = walk.size();
    for (Node* child : children) walk.push_back(child->Object().GetRef());
    RefreshSnapshot(base, &parent, expected);
}

void World::RefreshEach(const std::vector<SceneObject*>& roots) {
    auto& walk = dispatch_->activationWalk;
    const std::size_t base = walk.size();
    for (SceneObject* root : roots) walk.push_back(root->GetRef());
    RefreshSnapshot(base, nullptr, true);
}

void World::RefreshSnapshot(std::size_t base, const SceneObject* parent, bool expected) {
    auto& walk = dispatch_->activationWalk;
    const std::size_t end = walk.size();
    // Indices, not references: nested walks push above end and may move the storage.
    for (std::size_t i = base; i < end; ++i) {
        if (parent != nullptr && parent->activeInHierarchy_ != expected) break;
        // A child that left (re-parented elsewhere) is refreshed against its new parent: a no-op
        // when that parent already brought it in line.
        if (SceneObject* object = walk[i].Get()) object->RefreshActive();
    }
    walk.resize(base);
}

// --- destruction ------------------------------------------------------------------------------

void World::NotifyDeactivated(SceneObject& object) {
    for (std::size_t s = 0; s < services_.size(); ++s) services_[s]->OnObjectDeactivated(object);
}

void World::NotifyLayerChanged(SceneObject& object) {
    for (std::size_t s = 0; s < services_.size(); ++s) services_[s]->OnLayerChanged(object);
}

void World::NotifyReparented(SceneObject& object) {
    for (std::size_t s = 0; s < services_.size(); ++s) services_[s]->OnObjectReparented(object);
}

void World::NoteMoved(Node& node) { movedNodes_.push_back(node.GetRef()); }

void World::ClearMovePending(Node& node) { node.movePending_ = false; }

void World::MarkDestroyed(SceneObject& object) {
    if (object.destroyQueued_) return;
    // Index loop: services' hooks below run outside code.
    for (std::size_t i = 0; i < object.node_.children_.size(); ++i)
        MarkDestroyed(object.node_.children_[i]->Object());
    object.destroyQueued_ = true;
    if (object.activeInHierarchy_) {
        object.activeInHierarchy_ = false;
        ++object.deactivations_;
        NotifyDeactivated(object);
    }
    for (auto& c : object.components_) {
        RemoveFromDispatch(*c);
        c->Invalidate();
    }
    object.Invalidate();
    for (std::size_t s = 0; s < services_.size(); ++s) services_[s]->OnObjectDestroyed(object);
}

void World::Destroy(SceneObject& object) {
    if (object.destroyQueued_) return;
    MarkDestroyed(object);
    object.destroyListed_ = true;
    dispatch_->pendingObjects.push_back(&object);
}

void World::Destroy(Component& component) {
    if (!component.IsAlive() || component.object_ == nullptr) return;
    RemoveFromDispatch(component);
    component.Invalidate();
    for (std::size_t s = 0; s < services_.size(); ++s)
        services_[s]->OnComponentDestroyed(component);
    dispatch_->pendingComponents.push_back(&component);
}

std::size_t World::PendingDestructionCount() const {
    std::size_t count = dispatch_->pendingComponents.size();
    for (const SceneObject* object : dispatch_->pendingObjects) count += object != nullptr ? 1 : 0;
    return count;
}

void World::FinalizeChildren(SceneObject& object) {
    while (!object.node_.children_.empty()) {
        SceneObject& child = object.node_.children_.back()->Object();
        // A child made under the object after its Destroy call goes with it, Refs and all.
        MarkDestroyed(child);
        Finalize(child);
    }
}

void World::Finalize(SceneObject& object) {
    // Children first, each with its whole subtree.
    FinalizeChildren(object);
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.enabledCalled_) {
            c.enabledCalled_ = false;
            c.OnDisable();
        }
    }
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.awoken_ && !c.destroyCalled_) {
            c.destroyCalled_ = true;
            c.OnDestroy();
        }
    }
    // The hooks above may have made children; they go with it.
    FinalizeChildren(object);

    if (object.destroyListed_) {
        auto& pending = dispatch_->pendingObjects;
        std::replace(pending.begin(), pending.end(), &object, static_cast<SceneObject*>(nullptr));
    }
    if (!dispatch_->pendingComponents.empty()) {
        std::erase_if(dispatch_->pendingComponents,
                      [&object](const Component* c) { return c->object_ == &object; });
    }
    object.node_.Detach();
    std::unique_ptr<SceneObject> freed = object.scene_->TakeObject(object);
}

void World::FlushDestruction() {
    auto& d = *dispatch_;
    while (!d.pendingObjects.empty() || !d.pendingComponents.empty()) {
        for (std::size_t i = 0; i < d.pendingComponents.size(); ++i) {
            Component* c = d.pendingComponents[i];
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            if (c->awoken_ && !c->destroyCalled_) {
                c->destroyCalled_ = true;
                c->OnDestroy();
            }
            // The object may have been destroyed by the hooks; its own finalization then frees c.
            SceneObject& owner = *c->object_;
            if (!owner.destroyQueued_) {
                std::erase_if(owner.components_,
                              [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
            }
        }
        d.pendingComponents.clear();
        // Objects freed with an ancestor are cleared to nullptr in the list by Finalize.
        for (std::size_t i = 0; i < d.pendingObjects.size(); ++i) {
            SceneObject* object = d.pendingObjects[i];
            if (object == nullptr) continue;
            d.pendingObjects[i] = nullptr;
            object->destroyListed_ = false;
            Finalize(*object);
        }
        d.pendingObjects.clear();
    }
}

}  // namespace platform
