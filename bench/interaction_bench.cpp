// Dragging one object over a room of 200 interactables and 50 receivers: the cost of one drag event
// (the receiver search and the nearest-first list) plus one physics step (the pull toward the
// finger, the hover calls and the simulation), with allocations counted for operator new and for
// Bullet's own allocator, beside raw Bullet doing the same work on the same scene. A last figure
// runs whole headless frames of the same drag.
#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>
#include <string>
#include <thread>

#include "core/game_manager.h"
#include "game_components.h"
#include "interaction/interactable.h"
#include "platform/data/scene_data.h"
#include "platform/engine/engine.h"
#include "platform/input/event_system.h"
#include "platform/input/pointer_event_data.h"
#include "platform/physics/physics.h"
#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "support/alloc_counter.h"
#include "support/bullet_alloc_counter.h"
#include "support/bullet_defaults.h"

namespace {

using platform::Vec2;

std::uint64_t Allocations() { return bench::AllocationsWithBullet(); }

std::string Interactable(const std::string& name, float x, float z) {
    return R"({"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(x) + ", 0.5, " +
           std::to_string(z) + R"(]},
   "components": [{"type": "Rigidbody", "constraints": 112}, {"type": "Interactable"}],
   "children": [{"name": "View"},
     {"name": "SurfaceCollider", "components": [{"type": "BoxCollider", "size": [0.8, 1, 0.8]}]},
     {"name": "BetweenInteractablesCollider", "components": [{"type": "BoxCollider", "size": [0.7, 0.9, 0.7]}]},
     {"name": "TouchDetector", "layer": 8, "components": [{"type": "BoxCollider", "isTrigger": true}]}]})";
}

/// The managers, the camera, a floor, toys interactables (200: a 20 x 10 grid; more: a square grid
/// behind it) and 50 receivers: storages with two slots each, spread over the room and in front of
/// the dragged one's path.
std::string RoomText(int toys = 200) {
    std::string objects = R"({"objects": [
  {"name": "Manager", "components": [{"type": "GameManager", "soundKit": "Kit"}]},
  {"name": "Kit", "components": [{"type": "SoundKit"}]},
  {"name": "Game", "components": [{"type": "GameDelegate", "touchRaycaster": "Rig", "mainCamera": "Rig"}, {"type": "SceneSound"}]},
  {"name": "Rig", "transform": {"position": [0, 2, -10]}, "components": [{"type": "Camera"}, {"type": "PhysicsRaycaster3D", "eventMask": 256}]},
  {"name": "Navigation", "components": [{"type": "SceneNavigationController", "cameraTransform": "Rig", "mainCamera": "Rig",
                                          "startingLocation": "Room"}, {"type": "CameraNavigationController"}]},
  {"name": "Room", "components": [{"type": "LocationNavigationController"}], "children": [{"name": "Interactables"}]},
  {"name": "Floor", "layer": 14, "transform": {"position": [0, -0.5, 100]}, "components": [{"type": "BoxCollider", "size": [300, 1, 300]}]},
  )" + Interactable("Dragged", 0.0f, -4.0f);
    const int columns = toys <= 200 ? 20 : static_cast<int>(std::ceil(std::sqrt(static_cast<double>(toys))));
    for (int i = 0; i < toys; ++i) {
        objects += ",\n  " + Interactable("Toy" + std::to_string(i),
                                          -static_cast<float>(columns - 1) + 2.0f * static_cast<float>(i % columns),
                                          2.0f + 2.0f * static_cast<float>(i / columns));
    }
    for (int i = 0; i < 50; ++i) {
        const std::string id = "Shelf" + std::to_string(i);
        const float x = -6.0f + 1.5f * static_cast<float>(i % 9);
        const float z = 1.0f + 1.2f * static_cast<float>(i / 9);
        objects += ",\n  {\"name\": \"" + id + R"(", "layer": 13, "transform": {"position": [)" + std::to_string(x) +
                   ", 1, " + std::to_string(z) + R"(]},
   "components": [{"type": "BoxCollider", "size": [1.2, 3, 0.4], "isTrigger": true},
                  {"type": "ReceiverStorage", "destinationSmall": ")" + id + R"(/Slots"}],
   "children": [{"name": "Slots", "children": [{"name": "A"}, {"name": "B"}]}]})";
    }
    return objects + "\n]}";
}

struct DragRoom {
    platform::World world;
    platform::Scene* scene = nullptr;
    platform::EventSystem* events = nullptr;
    Kestrova::Quennet::Interactable* dragged = nullptr;

    explicit DragRoom(int toys = 200) {
        platform::Log::SetTerminalEnabled(false);
        platform::InstallEngineServices(world, {.headless = true});
        platform::SceneData& data = *platform::SceneData::Of(world);
        platform::RegisterEngineComponents(data.Components());
        Kestrova::Quennet::RegisterGameComponents(data.Components());
        scene = &world.CreateScene("Bench");
        data.BuildSceneText(*scene, RoomText(toys));
        world.RunFrame(20'000);
        scene->FindRoot("Manager")->GetComponent<Kestrova::Quennet::GameManager>()->SetGameState(
            Kestrova::Quennet::GameState::Playing);
        for (int i = 0; i < 30; ++i) world.RunFrame(20'000);  // everything settles on the floor
        events = &platform::EventSystem::Of(world);
        dragged = scene->FindRoot("Dragged")->GetComponent<Kestrova::Quennet::Interactable>().Get();
    }
};

Vec2 Wiggle(int frame) { return {640.0f + (frame % 2 == 0 ? 15.0f : -15.0f), 300.0f + static_cast<float>(frame % 7)}; }

enum class Part { DragEventAndStep, DragEvent, Step };

/// One drag event and one physics step of a drag in progress, called as the engine calls them
/// (or only one of the two, to show where the time goes).
void RunDrag(benchmark::State& state, Part part) {
    DragRoom room;
    // A real drag through the pointer system first, so the object is dragged and pulled.
    room.events->Press(0, {640.0f, 200.0f});
    room.world.RunFrame(20'000);
    for (int i = 0; i < 10; ++i) {
        room.events->Move(0, Wiggle(i));
        room.world.RunFrame(20'000);
    }
    platform::PointerEventData* data = room.events->Pointer(0);
    platform::Physics& physics = platform::Physics::Of(room.world);
    if (data == nullptr || !room.dragged->isDragging()) {
        state.SkipWithError("the drag did not begin");
        return;
    }
    // The resting toys were last woken during the frames above (every 30 steps); once still, their
    // broadphase boxes move back into Bullet's resting tree, a one-off burst of node allocations
    // inside Bullet. Sixty steps let that happen before counting, so the count is that of steady
    // play of these calls. The whole-frame figure below keeps the periodic wake-ups.
    for (int i = 0; i < 60; ++i) {
        physics.OnBeforeFixedStep();
        room.dragged->FixedUpdate();
        physics.OnFixedStep();
    }
    int frame = 0;
    const std::uint64_t before = Allocations();
    for (auto _ : state) {
        if (part != Part::Step) {
            const Vec2 to = Wiggle(frame++);
            data->delta = to - data->position;
            data->position = to;
            room.dragged->OnDrag(*data);
        }
        if (part != Part::DragEvent) {
            physics.OnBeforeFixedStep();
            room.dragged->FixedUpdate();
            physics.OnFixedStep();
        }
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(Allocations() - before) / static_cast<double>(state.iterations()));
    state.counters["receivers"] = static_cast<double>(room.dragged->receiverReactions().size());
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}

void BM_DragEventAndPhysicsStep200Interactables50Receivers(benchmark::State& state) {
    RunDrag(state, Part::DragEventAndStep);
}
BENCHMARK(BM_DragEventAndPhysicsStep200Interactables50Receivers)->Unit(benchmark::kMicrosecond);

void BM_DragEventOnly(benchmark::State& state) { RunDrag(state, Part::DragEvent); }
BENCHMARK(BM_DragEventOnly)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepWhileDraggingOnly(benchmark::State& state) { RunDrag(state, Part::Step); }
BENCHMARK(BM_PhysicsStepWhileDraggingOnly)->Unit(benchmark::kMicrosecond);

/// Raw Bullet doing the same work on the same scene: 201 compound bodies of two boxes on a floor,
/// 201 query-only touch boxes and 50 query-only receiver boxes; each iteration one sphere sweep
/// toward the dragged body (the drag event) and one step with its velocity set (the physics step).
struct RawHits final : btCollisionWorld::ConvexResultCallback {
    int count = 0;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (proxy->m_collisionFilterGroup & m_collisionFilterMask) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult&, bool) override {
        if (count < 10) ++count;
        return m_closestHitFraction;
    }
};

/// A raw Bullet world of toys on a floor, built as the engine builds the test rooms: each toy a
/// compound of two boxes with a query-only touch box at the same place.
struct RawToyWorld {
    static constexpr int kSolid = 1, kQueryOnly = 2;
    struct BulletDefaults {
        BulletDefaults() { bench::RestoreBulletGlobals(); }
    } defaults;  // first, so the world below is made with Bullet's own settings
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape floorShape;
    btBoxShape surfaceShape{btVector3(0.4f, 0.5f, 0.4f)};
    btBoxShape betweenShape{btVector3(0.35f, 0.45f, 0.35f)};
    btBoxShape touchShape{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btCompoundShape>> compounds;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btCollisionObject>> statics;

    RawToyWorld(float floorHalfSize, btVector3 floorAt) : floorShape(btVector3(floorHalfSize, 0.5f, floorHalfSize)) {
        world.setForceUpdateAllAabbs(false);
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        AddStatic(&floorShape, floorAt, kSolid, kSolid);
    }
    RawToyWorld(const RawToyWorld&) = delete;
    RawToyWorld& operator=(const RawToyWorld&) = delete;
    ~RawToyWorld() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& o : statics) world.removeCollisionObject(o.get());
    }

    void AddStatic(btCollisionShape* shape, btVector3 at, int group, int mask) {
        statics.push_back(std::make_unique<btCollisionObject>());
        statics.back()->setCollisionShape(shape);
        statics.back()->getWorldTransform().setOrigin(at);
        world.addCollisionObject(statics.back().get(), group, mask);
    }
    void AddToy(btVector3 at) {
        compounds.push_back(std::make_unique<btCompoundShape>());
        compounds.back()->addChildShape(btTransform::getIdentity(), &surfaceShape);
        compounds.back()->addChildShape(btTransform::getIdentity(), &betweenShape);
        btVector3 inertia;
        compounds.back()->calculateLocalInertia(0.5f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(0.5f, nullptr, compounds.back().get(), inertia);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        bodies.back()->getWorldTransform().setOrigin(at);
        bodies.back()->setAngularFactor(0.0f);
        world.addRigidBody(bodies.back().get(), kSolid, kSolid);
        AddStatic(&touchShape, at, kQueryOnly, 0);
    }
};

void BM_DragEventAndPhysicsStepRawBullet(benchmark::State& state) {
    btBoxShape receiverShape(btVector3(0.6f, 1.5f, 0.2f));  // outlives the world that holds it
    RawToyWorld raw(40.0f, btVector3(0.0f, -0.5f, 0.0f));
    btDiscreteDynamicsWorld& world = raw.world;
    raw.AddToy(btVector3(0.0f, 0.5f, -4.0f));
    for (int i = 0; i < 200; ++i) {
        raw.AddToy(btVector3(-19.0f + 2.0f * static_cast<float>(i % 20), 0.5f, 2.0f + 2.0f * static_cast<float>(i / 20)));
    }
    for (int i = 0; i < 50; ++i) {
        raw.AddStatic(&receiverShape, btVector3(-6.0f + 1.5f * static_cast<float>(i % 9), 1.0f, 1.0f + 1.2f * static_cast<float>(i / 9)),
                      RawToyWorld::kQueryOnly, 0);
    }
    for (int i = 0; i < 40; ++i) world.stepSimulation(0.02f, 0, 0.02f);
    btRigidBody& dragged = *raw.bodies.front();
    dragged.setGravity(btVector3(0.0f, 0.0f, 0.0f));
    btSphereShape sphere(0.2f);
    const btVector3 camera(0.0f, 2.0f, -10.0f);
    int frame = 0;
    int found = 0;
    const std::uint64_t before = Allocations();
    for (auto _ : state) {
        const btVector3 target(frame % 2 == 0 ? 0.3f : -0.3f, 1.2f, -1.0f);
        btTransform from = btTransform::getIdentity();
        btTransform to = btTransform::getIdentity();
        from.setOrigin(camera);
        to.setOrigin(camera + (dragged.getWorldTransform().getOrigin() - camera).normalized() * 20.0f);
        RawHits hits;
        hits.m_collisionFilterMask = RawToyWorld::kQueryOnly;
        world.convexSweepTest(&sphere, from, to, hits);
        found = hits.count;
        dragged.activate(true);
        dragged.setLinearVelocity((target - dragged.getWorldTransform().getOrigin()) * 20.0f);
        world.stepSimulation(0.02f, 0, 0.02f);
        ++frame;
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(Allocations() - before) / static_cast<double>(state.iterations()));
    state.counters["hits"] = found;
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}
BENCHMARK(BM_DragEventAndPhysicsStepRawBullet)->Unit(benchmark::kMicrosecond);

/// Whole headless frames of the same drag (pointer phase, physics, tweens, audio, null render).
void BM_HeadlessFrameWhileDragging(benchmark::State& state) {
    DragRoom room;
    room.events->Press(0, {640.0f, 200.0f});
    room.world.RunFrame(20'000);
    int frame = 0;
    for (int i = 0; i < 10; ++i) {
        room.events->Move(0, Wiggle(frame++));
        room.world.RunFrame(20'000);
    }
    const std::uint64_t before = Allocations();
    for (auto _ : state) {
        room.events->Move(0, Wiggle(frame++));
        room.world.RunFrame(20'000);
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(Allocations() - before) / static_cast<double>(state.iterations()));
    state.counters["dragging"] = room.dragged->isDragging() ? 1.0 : 0.0;
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}
BENCHMARK(BM_HeadlessFrameWhileDragging)->Unit(benchmark::kMicrosecond);

/// Whole headless frames (one physics step each, null renderer) of a room where everything rests:
/// the cost should not grow with the number of resting toys.
void BM_IdleRoomFrame(benchmark::State& state) {
    DragRoom room(static_cast<int>(state.range(0)));
    for (int i = 0; i < 120; ++i) room.world.RunFrame(20'000);
    const std::uint64_t before = Allocations();
    for (auto _ : state) room.world.RunFrame(20'000);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(Allocations() - before) / static_cast<double>(state.iterations()));
    state.counters["toys"] = static_cast<double>(state.range(0));
    state.counters["awake"] = platform::Physics::Of(room.world).AwakeBodyCount();
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}
BENCHMARK(BM_IdleRoomFrame)->Arg(50)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMicrosecond);

/// The same rooms with one toy dragged above the others: allocations per frame at any size.
void BM_DraggingFrameOverARoom(benchmark::State& state) {
    DragRoom room(static_cast<int>(state.range(0)));
    room.events->Press(0, {640.0f, 200.0f});
    room.world.RunFrame(20'000);
    int frame = 0;
    for (int i = 0; i < 120; ++i) {
        room.events->Move(0, Wiggle(frame++));
        room.world.RunFrame(20'000);
    }
    const std::uint64_t before = Allocations();
    for (auto _ : state) {
        room.events->Move(0, Wiggle(frame++));
        room.world.RunFrame(20'000);
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(Allocations() - before) / static_cast<double>(state.iterations()));
    state.counters["dragging"] = room.dragged->isDragging() ? 1.0 : 0.0;
    state.counters["toys"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_DraggingFrameOverARoom)->Arg(800)->Arg(3200)->Unit(benchmark::kMicrosecond);

/// The slowest of 60 idle frames (a resting room must not stall now and then either).
void BM_IdleRoomWorstOf60Frames(benchmark::State& state) {
    DragRoom room(static_cast<int>(state.range(0)));
    for (int i = 0; i < 120; ++i) room.world.RunFrame(20'000);
    double worst = 0.0;
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i) {
            const auto start = std::chrono::steady_clock::now();
            room.world.RunFrame(20'000);
            worst = std::max(worst, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
    }
    state.counters["worst_frame_us"] = worst;
    state.counters["toys"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_IdleRoomWorstOf60Frames)->Arg(800)->Arg(3200)->Iterations(3)->Unit(benchmark::kMillisecond);

/// Raw Bullet stepping the same resting rooms (Bullet's defaults): each toy a compound of two boxes
/// on the floor, with a query-only touch box; everything asleep before timing.
void BM_IdleRoomStepRawBullet(benchmark::State& state) {
    RawToyWorld raw(150.0f, btVector3(0.0f, -0.5f, 100.0f));
    btDiscreteDynamicsWorld& world = raw.world;
    const int toys = static_cast<int>(state.range(0));
    const int columns = toys <= 200 ? 20 : static_cast<int>(std::ceil(std::sqrt(static_cast<double>(toys))));
    for (int i = 0; i < toys; ++i) {
        raw.AddToy(btVector3(-static_cast<float>(columns - 1) + 2.0f * static_cast<float>(i % columns), 0.5f,
                             2.0f + 2.0f * static_cast<float>(i / columns)));
    }
    for (int i = 0; i < 200; ++i) world.stepSimulation(0.02f, 0, 0.02f);
    int awake = 0;
    for (const auto& b : raw.bodies) awake += b->isActive() ? 1 : 0;
    for (auto _ : state) world.stepSimulation(0.02f, 0, 0.02f);
    state.counters["awake"] = awake;
    state.counters["toys"] = toys;
}
BENCHMARK(BM_IdleRoomStepRawBullet)->Arg(50)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
