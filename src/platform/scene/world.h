#pragma once
// The engine instance: scenes, services, clocks and the frame loop.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/clock.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"

namespace platform {

class Random;

/// An engine service hooked into the frame loop (physics, tweens, routines, animation, audio,
/// canvas, render ...). The world calls each hook on every service in the order they were added.
class WorldService {
public:
    virtual ~WorldService() = default;
    /// (2) Pointer events.
    virtual void OnPointerPhase() {}
    /// (3) Before each fixed step's per-step calls: push dirty nodes into the simulation.
    virtual void OnBeforeFixedStep() {}
    /// (3) After the per-step calls: simulate one step, pull bodies out, deliver contact events.
    virtual void OnFixedStep() {}
    /// (5) Timed routines.
    virtual void OnRoutinePhase() {}
    /// (6) Tweens and delayed calls.
    virtual void OnTweenPhase() {}
    /// (7) Animation state machines.
    virtual void OnAnimationPhase() {}
    /// (9) Particles, audio channels, canvas layout, web-request polling.
    virtual void OnLatePhase() {}
    /// (10) Render, then screen-capture requests.
    virtual void OnRenderPhase() {}
    /// (11) End-of-frame routines.
    virtual void OnEndOfFramePhase() {}
    /// Called when an object is destroyed (at the Destroy call), so the service drops its entries.
    /// Called for each object of a destroyed hierarchy, children first.
    virtual void OnObjectDestroyed(SceneObject&) {}
    /// Called when a single component is destroyed (at the Destroy call); not called for the
    /// components of a destroyed object (OnObjectDestroyed covers those).
    virtual void OnComponentDestroyed(Component&) {}
    /// Called when an object that was active in the hierarchy stops being so (its own flag, an
    /// ancestor's, or its destruction), once per object, at the moment it happens.
    virtual void OnObjectDeactivated(SceneObject&) {}
    /// Called when an object's layer changes (its own SetLayer), at once.
    virtual void OnLayerChanged(SceneObject&) {}
    /// Called when an object is re-parented (its node's SetParent), at once, before the activation
    /// calls that may follow.
    virtual void OnObjectReparented(SceneObject&) {}
    /// Called when the world shuts down, in reverse order of addition, after every scene unloaded.
    virtual void OnShutdown() {}
};

/// Settings of a world.
struct WorldSettings {
    std::uint64_t randomSeed = 0x5eed;  ///< seed of the world's random source
    int screenWidth = 1280;             ///< pixels; the window's size in the windowed game
    int screenHeight = 720;
    float screenDpi = 96.0f;
};

/// One running engine: owns the scene manager, the services and the clocks, and runs frames.
/// Exactly one world is current at a time (the one most recently created and not yet destroyed).
class World {
public:
    explicit World(WorldSettings settings = {});
    /// Quits: OnApplicationQuit reaches every component, scenes unload in reverse load order,
    /// services shut down in reverse order of addition.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The current world, or nullptr outside one.
    static World* Current();
    /// Adds a function every new world calls at the end of its constructor (before any service or
    /// scene exists): game-level statics that hold Refs and handlers reset themselves here. Adding
    /// the same function twice keeps one.
    static void AddCreationHook(void (*hook)(World&));

    /// Runs one frame of unscaled length frameUs through every phase of the frame loop.
    void RunFrame(std::int64_t frameUs);

    const Clock& Time() const { return clock_; }
    /// Sets the global time scale (clamped to >= 0).
    void SetTimeScale(float scale);
    Random& GetRandom();
    /// A seed for one more user of randomness (a particle system, a shake): from the world's seed
    /// and how many seeds were handed out before, so two worlds built and played alike agree.
    std::uint64_t NewSeed();
    const WorldSettings& Settings() const { return settings_; }
    void SetScreenSize(int width, int height);

    SceneManager& Scenes() { return scenes_; }
    /// Makes an empty, activated scene (not in the scene list); handy for tests and tools.
    Scene& CreateScene(std::string name);

    /// Adds a service; the world owns it until shutdown.
    template <class S, class... Args>
    S& AddService(Args&&... args) {
        auto service = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *service;
        services_.push_back(std::move(service));
        return ref;
    }
    /// Calls fn(const WorldService&) for each service in order of addition (the order of every
    /// phase's hooks).
    template <class F>
    void ForEachService(F&& fn) const {
        for (const auto& s : services_) fn(*s);
    }
    /// The service of type S, or nullptr when none was added.
    template <class S>
    S* Service() const {
        for (const auto& s : services_) {
            if (S* found = dynamic_cast<S*>(s.get())) return found;
        }
        return nullptr;
    }

    /// Destroys an object and its descendants: every Ref to them tests false at once; OnDisable
    /// and OnDestroy run in the deferred-destruction phase, children first; memory goes after it.
    void Destroy(SceneObject& object);
    /// Destroys one component the same way.
    void Destroy(Component& component);

    /// The first active and enabled T (class, base class or interface) across the loaded scenes,
    /// in load order and hierarchy order.
    template <class T>
    Ref<T> FindFirstActive() const;

    /// Runs component's Start now if it is due (alive, active and enabled, not started yet). The
    /// input and physics services call this before delivering an event, so Start always comes
    /// before the first event even when the event comes earlier in the frame than phase (1).
    void EnsureStarted(Component& component);

    /// Calls fn(Node&) for every followed node (Node::SetFollowed) whose world pose changed since it
    /// was last read, once each, and empties the list; nodes destroyed since are left out.
    /// True when some followed node moved since the last drain.
    bool HasMovedNodes() const { return !movedNodes_.empty(); }
    template <class F>
    void DrainMovedNodes(F&& fn) {
        // Index loop: fn may move more followed nodes, which are drained here too.
        for (std::size_t i = 0; i < movedNodes_.size(); ++i) {
            Node* node = movedNodes_[i].Get();
            if (node == nullptr) continue;
            ClearMovePending(*node);
            fn(*node);
        }
        movedNodes_.clear();
    }

    /// Number of objects whose destruction is pending (destroyed, memory not yet freed).
    std::size_t PendingDestructionCount() const;

    /// True once the world has begun to quit (its destructor runs): new objects are refused.
    bool Quitting() const { return shuttingDown_; }

    /// Asks the application to quit at the end of the frame (the windowed loop reads it).
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

private:
    friend class Component;
    friend class SceneObject;
    friend class Scene;
    friend class SceneManager;
    struct Dispatch;

    // The creation, activation and deactivation calls of one component.
    void WakeComponent(Component& component);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    // Dispatch-list membership follows a component's enable state.
    void AddToDispatch(Component& component);
    void RemoveFromDispatch(Component& component);
    void QueueStart(Component& component);
    void RunPendingStarts();
    void RunFixedSteps();
    void CallUpdates(int list);
    // Bumps generations and detaches a hierarchy at Destroy time.
    void MarkDestroyed(SceneObject& object);
    // Phase (12): lifecycle calls and freeing of everything destroyed, repeated until none is left.
    void FlushDestruction();
    void NotifyDeactivated(SceneObject& object);
    void NotifyLayerChanged(SceneObject& object);
    void NotifyReparented(SceneObject& object);
    friend class Node;
    void NoteMoved(Node& node);
    static void ClearMovePending(Node& node);
    // Brings each object of the list, as it is now, in line with its place in the hierarchy
    // (RefreshActive). The calls may re-parent, create or destroy objects; the list may change
    // under the walk, the snapshot does not. Stops early once parent's own state leaves expected.
    void RefreshEach(const std::vector<Node*>& children, const SceneObject& parent, bool expected);
    void RefreshEach(const std::vector<SceneObject*>& roots);
    void RefreshSnapshot(std::size_t base, const SceneObject* parent, bool expected);
    // Calls every pending OnDisable and OnDestroy of object's hierarchy, children first, then frees
    // it.
    void Finalize(SceneObject& object);
    void FinalizeChildren(SceneObject& object);
    template <class T>
    static Ref<T> FindFirstActiveIn(const SceneObject& object);

    WorldSettings settings_;
    Clock clock_;
    SceneManager scenes_;
    std::vector<std::unique_ptr<WorldService>> services_;
    std::unique_ptr<Dispatch> dispatch_;
    std::vector<Ref<Node>> movedNodes_;
    std::unique_ptr<Random> random_;
    std::uint64_t seedsHandedOut_ = 0;
    bool quitRequested_ = false;
    bool backlogLogged_ = false;
    bool shuttingDown_ = false;
};

template <class T>
Ref<T> World::FindFirstActiveIn(const SceneObject& object) {
    if (!object.ActiveInHierarchy()) return {};
    for (const auto& c : object.Components()) {
        if (!c->IsAlive() || !c->Enabled()) continue;
        if (T* t = dynamic_cast<T*>(c.get())) return Ref<T>(t, c->Handle());
    }
    for (const Node* child : object.GetNode().Children()) {
        if (Ref<T> found = FindFirstActiveIn<T>(child->Object())) return found;
    }
    return {};
}

template <class T>
Ref<T> World::FindFirstActive() const {
    for (const Scene* scene : scenes_.LoadedScenes()) {
        for (const SceneObject* root : scene->Roots()) {
            if (Ref<T> found = FindFirstActiveIn<T>(*root)) return found;
        }
    }
    return {};
}

}  // namespace platform
