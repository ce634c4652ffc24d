// Physics cost: the receiver sphere cast against 1,000 colliders, and a step of 300 active bodies on
// 50 surfaces. Each figure is printed beside raw Bullet doing the same work on the same scene, with
// allocations per iteration counted for operator new and for Bullet's own allocator.
#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/math/random.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "support/alloc_counter.h"
#include "support/bullet_alloc_counter.h"
#include "support/bullet_defaults.h"

namespace {

using platform::Vec3;

// Covers both operator new and Bullet's own allocator, so a buffer grown inside Bullet shows up in
// the figure as well.
std::uint64_t Allocations() { return bench::AllocationsWithBullet(); }

// Call this after the timed loop, when state.iterations() holds the number of iterations run, with
// a `before` read just ahead of the loop. The difference is a total for the loop: 50 allocations
// over 100 iterations report 0.5. The count is read before the counter entry is created, so
// storing the result does not add to it.
void ReportAllocations(benchmark::State& state, std::uint64_t before) {
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(Allocations() - before) / static_cast<double>(state.iterations()));
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}

// ---- the sphere-cast scene: 1,000 boxes around a 20-unit cast, 30 of them on the cast's layer ----

struct CastBox {
    Vec3 position;
    Vec3 size;
    int layer;
};

// Both sphere-cast benchmarks build from this one function and its fixed seed, which gives them
// the same boxes to test against. Changing the order of the random draws changes the scene for
// both.
std::vector<CastBox> CastScene() {
    platform::Random random(42);
    std::vector<CastBox> boxes;
    for (int i = 0; i < 1000; ++i) {
        const Vec3 p(random.Range(-10.0f, 10.0f), random.Range(-3.0f, 3.0f), random.Range(0.0f, 20.0f));
        // Indices 0, 33, 66 and so on up to 990 get layer 13, which makes 31 boxes the cast can
        // report; the other 969 get layer 8 and have to be filtered out. A single random edge
        // length between 0.2 and 1 makes each box a cube.
        boxes.push_back({p, Vec3(random.Range(0.2f, 1.0f)), i % 33 == 0 ? 13 : 8});
    }
    return boxes;
}

constexpr float kCastRadius = 0.2f;
// As long as the z range the boxes are scattered over, so a cast from the origin along +z runs
// through the whole cloud.
constexpr float kCastLength = 20.0f;

void BM_SphereCast1000CollidersOurs(benchmark::State& state) {
    platform::World world;
    platform::Physics& physics = world.AddService<platform::Physics>(world);
    platform::Scene& scene = world.CreateScene("Bench");
    for (const CastBox& b : CastScene()) {
        platform::SceneObject& o = scene.CreateObject("Box");
        o.GetNode().SetPosition(b.position);
        o.SetLayer(b.layer);
        o.AddComponent<platform::BoxCollider>()->SetSize(b.size);
        o.GetComponent<platform::BoxCollider>()->SetTrigger(true);
    }
    // Carries the placed boxes into the physics world before the first cast, keeping the cost of
    // that first large sync out of the measurement.
    physics.SyncTransforms();
    // One fixed array is reused by all the casts, so the benchmark adds no allocation of its own
    // to the loop.
    std::array<platform::RaycastHit, 10> hits{};
    const platform::PhysicsQuery query{.origin = {0.0f, 0.0f, 0.0f}, .direction = {0.0f, 0.0f, 1.0f},
                                       .maxDistance = kCastLength, .layerMask = 1u << 13};
    int found = 0;
    for (int i = 0; i < 10; ++i) found = physics.SphereCastAll(query, kCastRadius, hits);  // warm
    // Read after the warm-up casts, so scene building and first-use allocations stay out of the
    // per-iteration figure.
    const std::uint64_t before = Allocations();
    for (auto _ : state) {
        found = physics.SphereCastAll(query, kCastRadius, hits);
        benchmark::DoNotOptimize(found);
    }
    ReportAllocations(state, before);
    state.counters["hits"] = found;
}
BENCHMARK(BM_SphereCast1000CollidersOurs)->Unit(benchmark::kMicrosecond);

// Counts each reported hit instead of keeping the nearest. Returning the untouched
// m_closestHitFraction, which starts at 1, leaves the sweep at full length; returning the hit's
// own fraction would shorten it and could drop boxes farther along.
struct AllHits final : btCollisionWorld::ConvexResultCallback {
    int count = 0;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult&, bool) override {
        ++count;
        return m_closestHitFraction;
    }
};

void BM_SphereCast1000CollidersRawBullet(benchmark::State& state) {
    // Bullet keeps some of its settings in process-wide globals, and the benchmarks share one
    // process, so this runs before any Bullet object is built.
    bench::RestoreBulletGlobals();
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    world.setForceUpdateAllAabbs(false);
    // The collision world stores plain pointers and owns neither shapes nor objects. Holding them
    // through unique_ptr keeps their addresses fixed while the vectors grow.
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    for (const CastBox& b : CastScene()) {
        // btBoxShape takes half extents while CastBox holds full sizes: an edge of 0.6 becomes
        // 0.3.
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
        objects.push_back(std::make_unique<btCollisionObject>());
        objects.back()->setCollisionShape(shapes.back().get());
        // Shape and origin have to be in place before addCollisionObject, which computes the
        // broadphase box from them.
        objects.back()->getWorldTransform().setOrigin(btVector3(b.position.x, b.position.y, b.position.z));
        // Static without contact response is the raw counterpart of the trigger colliders in the
        // other benchmark.
        objects.back()->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
        // The layer as Bullet's group bits: the raw cast filters by them.
        world.addCollisionObject(objects.back().get(), 1 << (b.layer == 13 ? 1 : 0), -1);
    }
    world.updateAabbs();
    btSphereShape sphere(kCastRadius);
    btTransform from = btTransform::getIdentity();
    btTransform to = btTransform::getIdentity();
    to.setOrigin(btVector3(0.0f, 0.0f, kCastLength));
    int found = 0;
    const std::uint64_t before = Allocations();
    for (auto _ : state) {
        AllHits cb;
        // Layer 13 boxes were added with group value 2 and the rest with 1, so a mask of 2 lets
        // the sweep test just the former.
        cb.m_collisionFilterMask = 1 << 1;
        world.convexSweepTest(&sphere, from, to, cb, 0.0f);
        found = cb.count;
        benchmark::DoNotOptimize(found);
    }
    ReportAllocations(state, before);
    state.counters["hits"] = found;
    // The objects are declared after the world and so are destroyed before it; without this
    // removal the world's destructor would follow dangling pointers.
    for (auto& o : objects) world.removeCollisionObject(o.get());
}
BENCHMARK(BM_SphereCast1000CollidersRawBullet)->Unit(benchmark::kMicrosecond);

// ---- the sync before a step: 3,000 static colliders, and one unrelated object switched off --------

constexpr int kStaticColliders = 3000;

// The world's sync (what runs before every step and query) timed alone, with or without an
// unrelated object switched off or on before it.
void RunSync(benchmark::State& state, bool toggleUnrelated) {
    platform::World world;
    platform::Physics& physics = world.AddService<platform::Physics>(world);
    platform::Scene& scene = world.CreateScene("Bench");
    for (int i = 0; i < kStaticColliders; ++i) {
        platform::SceneObject& o = scene.CreateObject("Wall");
        // Rows of 60, two units apart: index 61 lands at x = 2, z = 2, and 3,000 walls fill 50
        // rows.
        o.GetNode().SetPosition({static_cast<float>(i % 60) * 2.0f, 0.0f, static_cast<float>(i / 60) * 2.0f});
        o.AddComponent<platform::BoxCollider>();
    }
    platform::SceneObject& lamp = scene.CreateObject("Lamp");
    // A few whole frames take in the new colliders first, so the loop times a sync of a scene that
    // is already known.
    for (int i = 0; i < 3; ++i) world.RunFrame(platform::kFixedStepUs);
    const std::uint64_t before = Allocations();
    bool on = true;
    for (auto _ : state) {
        // The toggle sits outside the timed span, but its allocations still count, since `before`
        // covers the whole loop. The first iteration switches the lamp off, the next one on again.
        if (toggleUnrelated) {
            on = !on;
            lamp.SetActive(on);
        }
        const auto start = std::chrono::steady_clock::now();
        physics.SyncTransforms();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    ReportAllocations(state, before);
    state.counters["entries"] = physics.SyncedEntryCount();
}

void BM_Sync3000StaticCollidersNothingChanged(benchmark::State& state) { RunSync(state, false); }
// UseManualTime is required here: RunSync reports its own span through SetIterationTime.
BENCHMARK(BM_Sync3000StaticCollidersNothingChanged)->UseManualTime()->Unit(benchmark::kNanosecond);

void BM_Sync3000StaticCollidersAfterUnrelatedDeactivation(benchmark::State& state) { RunSync(state, true); }
BENCHMARK(BM_Sync3000StaticCollidersAfterUnrelatedDeactivation)->UseManualTime()->Unit(benchmark::kNanosecond);

// ---- the step scene: 50 surfaces in a 10 x 5 grid, six boxes on each, half of them sliding ----

constexpr int kSurfaces = 50;
constexpr int kBodiesPerSurface = 6;

// Surface 23, for example, sits at x = 15, y = 1, z = 10. Centres 5 apart with 4.5-wide tops leave
// a gap of 0.5 between neighbours.
Vec3 SurfacePosition(int i) { return {static_cast<float>(i % 10) * 5.0f, static_cast<float>(i / 10) * 0.5f, static_cast<float>(i / 10) * 5.0f}; }
// Three columns by two rows: k = 4 gives offsets x = 0, z = 1. The half heights, 0.1 for the
// surface and 0.2 for the body, add up to 0.3, so 0.31 starts a body 0.01 above the top.
Vec3 BodyPosition(int surface, int k) {
    return SurfacePosition(surface) + Vec3(-1.5f + static_cast<float>(k % 3) * 1.5f, 0.31f, -1.0f + static_cast<float>(k / 3) * 2.0f);
}
// Callers pass the index over all bodies. With six per surface, an even number, its parity matches
// the one within a surface, so three on each slide.
Vec3 SlideVelocity(int k) { return k % 2 == 0 ? Vec3(0.5f, 0.0f, 0.0f) : Vec3(0.0f); }

void BM_Step300ActiveBodiesOurs(benchmark::State& state) {
    platform::World world;
    world.AddService<platform::Physics>(world);
    platform::Scene& scene = world.CreateScene("Bench");
    std::vector<platform::Rigidbody*> bodies;
    for (int s = 0; s < kSurfaces; ++s) {
        platform::SceneObject& surface = scene.CreateObject("Surface");
        surface.GetNode().SetPosition(SurfacePosition(s));
        surface.SetLayer(14);
        surface.AddComponent<platform::BoxCollider>()->SetSize({4.5f, 0.2f, 4.5f});
        for (int k = 0; k < kBodiesPerSurface; ++k) {
            platform::SceneObject& o = scene.CreateObject("Body");
            o.GetNode().SetPosition(BodyPosition(s, k));
            o.AddComponent<platform::BoxCollider>()->SetSize(Vec3(0.4f));
            // The scene's objects stay alive for the whole run, which keeps these plain pointers
            // valid.
            bodies.push_back(o.AddComponent<platform::Rigidbody>().Get());
        }
    }
    // Lets the bodies drop onto their surfaces and contacts form before anything is counted.
    for (int i = 0; i < 10; ++i) world.RunFrame(platform::kFixedStepUs);
    const std::uint64_t before = Allocations();
    int frame = 0;
    for (auto _ : state) {
        // Keep every body active: half slide, the rest are nudged awake.
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            // Friction slows the sliders, so the velocities are set again on frames 0, 25, 50 and
            // so on.
            if (frame % 25 == 0) bodies[i]->SetVelocity(SlideVelocity(static_cast<int>(i)));
            bodies[i]->WakeUp();
        }
        world.RunFrame(platform::kFixedStepUs);
        ++frame;
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_Step300ActiveBodiesOurs)->Unit(benchmark::kMillisecond);

void BM_Step300ActiveBodiesRawBullet(benchmark::State& state) {
    bench::RestoreBulletGlobals();
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setForceUpdateAllAabbs(false);
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Half extents again, matching the 4.5 x 0.2 x 4.5 surfaces and 0.4 cubes of the other
    // benchmark. All objects of a kind share one shape.
    btBoxShape surfaceShape(btVector3(2.25f, 0.1f, 2.25f));
    btBoxShape bodyShape(btVector3(0.2f, 0.2f, 0.2f));
    std::vector<std::unique_ptr<btCollisionObject>> surfaces;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btVector3 inertia;
    bodyShape.calculateLocalInertia(1.0f, inertia);
    for (int s = 0; s < kSurfaces; ++s) {
        surfaces.push_back(std::make_unique<btCollisionObject>());
        surfaces.back()->setCollisionShape(&surfaceShape);
        const Vec3 p = SurfacePosition(s);
        surfaces.back()->getWorldTransform().setOrigin(btVector3(p.x, p.y, p.z));
        world.addCollisionObject(surfaces.back().get());
        for (int k = 0; k < kBodiesPerSurface; ++k) {
            // With no motion state, the start position is written straight into the body's
            // transform below, before the body is added.
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &bodyShape, inertia);
            bodies.push_back(std::make_unique<btRigidBody>(info));
            const Vec3 b = BodyPosition(s, k);
            bodies.back()->getWorldTransform().setOrigin(btVector3(b.x, b.y, b.z));
            world.addRigidBody(bodies.back().get());
        }
    }
    // Zero substeps makes Bullet take exactly one step of the given 0.02 s, with no accumulated
    // time or interpolation.
    for (int i = 0; i < 10; ++i) world.stepSimulation(0.02f, 0, 0.02f);
    const std::uint64_t before = Allocations();
    int frame = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            if (frame % 25 == 0) {
                const Vec3 v = SlideVelocity(static_cast<int>(i));
                bodies[i]->setLinearVelocity(btVector3(v.x, v.y, v.z));
            }
            // Also resets the body's sleep timer, so resting bodies do not drop out of the
            // simulation and make the step cheaper.
            bodies[i]->activate(true);
        }
        world.stepSimulation(0.02f, 0, 0.02f);
        ++frame;
    }
    ReportAllocations(state, before);
    // Bodies and surfaces are destroyed before the world, so they have to leave it first.
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& s : surfaces) world.removeCollisionObject(s.get());
}
BENCHMARK(BM_Step300ActiveBodiesRawBullet)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
