// The street at its busiest: forty vehicles on two lanes looping through an intersection whose
// lights cycle, and sixty pedestrians walking the street's paths, crossing on red. Measured: the
// vehicles' and pedestrians' per-frame logic with their forward rays and node writes, whole
// headless frames of the same street, and raw Bullet casting the same rays at the same colliders.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "city/city_pedestrian_ai.h"
#include "city/vehicle_ai.h"
#include "game_components.h"
#include "platform/data/scene_data.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics.h"
#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "support/alloc_counter.h"
#include "support/bullet_alloc_counter.h"

namespace {

// Builds a street as JSON text, loads it into a headless world and times three ways of running it.
// Small string helpers write the objects, StreetText joins them, and Street loads the result,
// gathers pointers to the vehicles and pedestrians and plays a minute before a benchmark reads its
// first allocation count. Two benchmarks drive that world, one calling the components directly and
// one running full frames. The third rebuilds the colliders by hand in Bullet, so its sizes,
// positions and ray pattern must be kept in step with the text.
constexpr int kVehiclesPerLane = 20;
constexpr int kPedestrians = 60;
constexpr float kSpacing = 7.0f;  // between vehicles, units; a lane is 140 long

// A running total, so each benchmark reads it once before its loop and once after and reports the
// difference.
std::uint64_t Allocations() {
    return bench::AllocationsWithBullet();
}
// std::to_string writes six decimals, so -4.1f goes into the JSON as -4.100000.
std::string N(float v) {
    return std::to_string(v);
}

// The last part of each path must equal a child name in kLampChildren. For the path
// Crossing/Main/West the red lamp becomes Crossing/Main/West/R.
std::string Lamps(const std::string& path) {
    return R"("Vehicles_Red": ")" + path + R"(/R", "Vehicles_Yellow": ")" + path +
           R"(/Y", "Vehicles_Green": ")" + path + R"(/G", "Pedestrians_Red": ")" + path +
           R"(/PR", "Pedestrians_Green": ")" + path + R"(/PG")";
}
const char* kLampChildren =
    R"([{"name": "R"}, {"name": "Y"}, {"name": "G"}, {"name": "PR"}, {"name": "PG"}])";

/// A stop line across the lane at z, facing vehicles coming from the side given by sign.
std::string StopLine(const std::string& group, const std::string& name, float x, float z) {
    // Repeats the nesting StreetText gives the stop lines: the root Crossing, then the group, then
    // the line. Moving a line elsewhere in the text means changing this path too.
    const std::string path = "Crossing/" + group + "/" + name;
    return R"({"name": ")" + name +
           R"(", "tag": "TrafficLight", "layer": 29, "transform": {"position": [)" + N(x) +
           ", 0, " + N(z) +
           R"(]}, "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.3, 2, 3.5]}, {"type": "TrafficLight", )" +
           Lamps(path) + R"(}], "children": )" + kLampChildren + "}";
}

// The collider is 4 long on the local z axis, so a yaw of -90 or 90 lays it along the lane, facing
// -x or +x. The wheel and blinker paths start with the vehicle's own name, so each index must be
// used once. Both blinkers start inactive.
std::string Vehicle(int index, float x, float z, float yaw) {
    const std::string name = "Car" + std::to_string(index);
    return R"({"name": ")" + name +
           R"(", "tag": "Vehicle", "layer": 29, "transform": {"position": [)" + N(x) + ", 0, " +
           N(z) + R"(], "rotation": [0, )" + N(yaw) + R"(, 0]}, "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [1.8, 1.6, 4], "center": [0, 0.6, 0]},
      {"type": "VehicleAI", "FrontWheels": ")" +
           name + R"(/Front", "BackWheels": ")" + name + R"(/Back", "BlinkersLeft": ")" + name +
           R"(/BL", "BlinkersRight": ")" + name + R"(/BR"}],
     "children": [{"name": "Front"}, {"name": "Back"}, {"name": "BL", "active": false}, {"name": "BR", "active": false}]})";
}

// Writes the points as children W0, W1 and so on, in the order given. The comma goes before every
// child but the first, so an empty list still gives valid JSON with no children.
std::string Holder(const std::string& name, const std::vector<std::pair<float, float>>& points) {
    std::string children;
    for (std::size_t i = 0; i < points.size(); ++i) {
        children += std::string(i > 0 ? "," : "") + R"({"name": "W)" + std::to_string(i) +
                    R"(", "transform": {"position": [)" + N(points[i].first) + ", 0, " +
                    N(points[i].second) + "]}}";
    }
    return R"({"name": ")" + name +
           R"(", "components": [{"type": "WaypointsHolder"}], "children": [)" + children + "]}";
}

/// Two lanes (z = 0.08 towards -x, z = -4.1 towards +x) with their end markers, an intersection at
/// x = 0 whose first group holds both lanes' stop lines and whose second stands for a side road,
/// and the pavements' ten paths (the crossings at x = -6 and x = 6) with sixty pedestrians.
std::string StreetText() {
    std::string o = R"({"objects": [
  {"name": "Respawn L", "tag": "Respawn", "transform": {"position": [-72, 0, 0.08]}, "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.4, 2, 3]}]},
  {"name": "Respawn R", "tag": "Respawn", "transform": {"position": [72, 0, -4.1]}, "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.4, 2, 3]}]},
  {"name": "Crossing", "components": [{"type": "TrafficSystemIntersection"}], "children": [
    {"name": "Main", "components": [{"type": "TrafficLightsGroup"}], "children": [)" +
                    StopLine("Main", "West", -9.0f, -4.1f) + "," +
                    StopLine("Main", "East", 9.0f, 0.08f) + R"(]},
    {"name": "Side", "components": [{"type": "TrafficLightsGroup"}], "children": [)" +
                    StopLine("Side", "Side", 0.0f, 20.0f) + "]}]}";
    // Shared by both lanes so that names stay unique: even numbers head for -x and odd numbers for
    // +x.
    int index = 0;
    // Cars in one lane start at 70, 63 and so on down to -63, in the other at -70 up to 63, so all
    // forty begin between the end markers at -72 and 72.
    for (int i = 0; i < kVehiclesPerLane; ++i) {
        o += ",\n" + Vehicle(index++, 70.0f - kSpacing * static_cast<float>(i), 0.08f, -90.0f);
        o += ",\n" + Vehicle(index++, -70.0f + kSpacing * static_cast<float>(i), -4.1f, 90.0f);
    }
    // Near pavement at z = 4, far pavement at z = -8; buildings beyond them.
    o += R"(,
  {"name": "Doors", "children": [{"name": "D1", "transform": {"position": [-12, 0, 6]}}, {"name": "D2", "transform": {"position": [12, 0, 6]}},
                                 {"name": "D3", "transform": {"position": [12, 0, -10]}}]},
  {"name": "Street", "components": [{"type": "PedestriansController",
     "WaypointsHolder_pathToBuilding1": "Street/Paths/B1", "WaypointsHolder_pathToBuilding2": "Street/Paths/B2",
     "WaypointsHolder_pathToBuilding3": "Street/Paths/B3", "WaypointsHolder_pathToCrosswalk1": "Street/Paths/C1",
     "WaypointsHolder_pathToCrosswalk2": "Street/Paths/C2", "WaypointsHolder_pathToWorks": "Street/Paths/Works",
     "WaypointsHolder_pathToATM": "Street/Paths/ATM", "WaypointsHolder_pathToClub": "Street/Paths/Club",
     "WaypointsHolder_pathToBus": "Street/Paths/Bus", "WaypointsHolder_pathToLeft": "Street/Paths/Left",
     "trafficLight1": "Crossing/Main/West", "trafficLight2": "Crossing/Main/East",
     "doorBuilding1": "Doors/D1", "doorBuilding2": "Doors/D2", "doorBuilding3": "Doors/D3"}],
   "children": [{"name": "Paths", "children": [)" +
         Holder("B1", {{-6, 4}, {-12, 4}, {-12, 6}, {-12, 8}}) + "," +
         Holder("B2", {{6, 4}, {12, 4}, {12, 6}, {12, 8}}) + "," +
         Holder("B3", {{6, -8}, {12, -8}, {12, -10}, {12, -12}}) + "," +
         Holder("C1", {{-6, 4}, {-6, -8}}) + "," + Holder("C2", {{6, 4}, {6, -8}}) + "," +
         Holder("Works", {{6, -8}, {20, -8}, {24, -10}}) + "," +
         Holder("ATM", {{-6, 4}, {-20, 4}, {-22, 5}}) + "," +
         Holder("Club", {{-6, -8}, {-18, -8}, {-20, -10}}) + "," +
         Holder("Bus", {{-6, -8}, {-2, -8}, {0, -9}}) + "," +
         Holder("Left", {{-6, 4}, {0, 4}, {6, 4}}) + "]}";
    // Runs parallel to the array of positions below: entry p names a place and at[p] is where it
    // lies. The positions are taken from the waypoints above, such as (-22, 5), the last point of
    // the ATM path, so the two have to change together.
    const char* places[] = {"StartPoint", "Crosswalk2", "ATM", "Club", "Bus", "Works"};
    const std::pair<float, float> at[] = {{-6, 4},    {6, 4},  {-22, 5},
                                          {-20, -10}, {0, -9}, {24, -10}};
    for (int i = 0; i < kPedestrians; ++i) {
        // Sixty pedestrians over six places puts ten at each, all ten on the same spot until they
        // walk off.
        const int p = i % 6;
        o +=
            R"(, {"name": "P)" + std::to_string(i) + R"(", "transform": {"position": [)" +
            N(at[p].first) + ", 0, " + N(at[p].second) +
            R"(]}, "components": [{"type": "CityPedestrianAI", "controller": "Street", "actualPlace": ")" +
            places[p] + R"("}]})";
    }
    // The first pair of brackets closes the children of Street, which hold Paths and the
    // pedestrians side by side; the second closes the object list and the document.
    return o + "]}\n]}";
}

// Holds the world and plain pointers into it. The pointers own nothing and are used without a
// check, so they serve only while the world and those objects live.
struct Street {
    platform::World world;
    platform::Scene* scene = nullptr;
    std::vector<Kestrova::Quennet::VehicleAI*> vehicles;
    std::vector<Kestrova::Quennet::CityPedestrianAI*> pedestrians;

    // Component types are registered before the text is built, because the text refers to them by
    // name.
    Street() {
        platform::Log::SetTerminalEnabled(false);
        platform::InstallEngineServices(world, {.headless = true});
        platform::SceneData& data = *platform::SceneData::Of(world);
        platform::RegisterEngineComponents(data.Components());
        Kestrova::Quennet::RegisterGameComponents(data.Components());
        scene = &world.CreateScene("Bench");
        data.BuildSceneText(*scene, StreetText());
        // Vehicles are written as root objects, so looking at the roots is enough; the pedestrians
        // sit below Street and need the search through its children.
        for (platform::SceneObject* root : scene->Roots()) {
            if (auto v = root->GetComponent<Kestrova::Quennet::VehicleAI>())
                vehicles.push_back(v.Get());
        }
        std::vector<platform::Ref<Kestrova::Quennet::CityPedestrianAI>> found;
        scene->FindRoot("Street")->GetComponentsInChildren(found);
        for (const auto& p : found) pedestrians.push_back(p.Get());
        // A minute of play: queues form at the lights, everyone has walked and stayed somewhere,
        // and every array and pool has reached its size.
        for (int i = 0; i < 50 * 60; ++i) world.RunFrame(20'000);
    }
};

/// The vehicles' and pedestrians' per-frame calls alone (logic, rays, node writes), as the engine
/// makes them in phase (4), with one physics step's push of the moved nodes.
void BM_CityLogic40Vehicles60Pedestrians(benchmark::State& state) {
    // Built before the loop, so loading and the minute of play are not timed. The library may call
    // this function several times with different iteration counts, and each call starts from a
    // fresh street.
    Street street;
    platform::Physics& physics = platform::Physics::Of(street.world);
    const std::uint64_t before = Allocations();
    for (auto _ : state) {
        for (auto* v : street.vehicles) v->Update();
        for (auto* p : street.pedestrians) p->Update();
        // Comes after both update loops so that it pushes the positions they have just written.
        physics.SyncTransforms();
    }
    // A mean over all iterations, so a rare allocation shows as a fraction: 30 allocations in
    // 1,000 frames give 0.03.
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(Allocations() - before) / static_cast<double>(state.iterations()));
    state.counters["vehicles"] = static_cast<double>(street.vehicles.size());
    state.counters["pedestrians"] = static_cast<double>(street.pedestrians.size());
    // Worked out, not counted: one ray per vehicle every fifth frame gives 40 / 5 = 8, the rate
    // the raw Bullet loop below uses.
    state.counters["rays/frame"] = static_cast<double>(street.vehicles.size()) / 5.0;
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}
BENCHMARK(BM_CityLogic40Vehicles60Pedestrians)->Unit(benchmark::kMicrosecond);

/// Whole headless frames of the same street: the step with its trigger events, the lights' and
/// pedestrians' delayed calls, the doors' tweens.
void BM_HeadlessStreetFrame(benchmark::State& state) {
    Street street;
    const std::uint64_t before = Allocations();
    for (auto _ : state) street.world.RunFrame(20'000);
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(Allocations() - before) / static_cast<double>(state.iterations()));
    // Taken once after the last frame, as a sign that the traffic was still flowing and the figure
    // is not that of a jammed street.
    int moving = 0;
    for (auto* v : street.vehicles) moving += v->currentSpeed() > 0.0f ? 1 : 0;
    state.counters["vehicles moving"] = moving;
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}
BENCHMARK(BM_HeadlessStreetFrame)->Unit(benchmark::kMicrosecond);

/// Raw Bullet casting the same eight rays a frame at the same forty vehicle boxes, three stop
/// lines and two end markers, with the forty boxes moved each frame as the vehicles move them.
struct ClosestOnLayer final : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    // The car casting the ray. The ray starts inside that car's own box, so it is set before each
    // test to keep the car from being a candidate for its own ray.
    const btCollisionObject* self = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // The base class compares groups and masks both ways. With the ray's mask at kTraffic, a
        // marker in group 2 is dropped, since 2 & 1 is 0, while cars and stop lines pass.
        return proxy->m_clientObject != self && ClosestRayResultCallback::needsCollision(proxy);
    }
};

void BM_SameRaysRawBullet(benchmark::State& state) {
    // The world keeps pointers to these three, so they are declared first and destroyed after it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    world.setForceUpdateAllAabbs(false);
    // Separate bits, so they can be joined into a mask: kTraffic marks cars and stop lines, kOther
    // the end markers.
    constexpr int kTraffic = 1, kOther = 2;
    // Bullet takes half extents: the vehicle's 1.8 x 1.6 x 4 collider becomes 0.9, 0.8, 2. The
    // line and marker below are halved the same way.
    btBoxShape car(btVector3(0.9f, 0.8f, 2.0f));
    btBoxShape line(btVector3(0.15f, 1.0f, 1.75f));
    btBoxShape marker(btVector3(0.2f, 1.0f, 1.5f));
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    // Shape and transform are set before the object is added, because Bullet computes its
    // broadphase bounds at that moment. Each object has its own heap allocation, so the returned
    // pointer stays good when the vector grows.
    const auto add = [&](btCollisionShape* shape, btVector3 at, btQuaternion rotation, int group) {
        objects.push_back(std::make_unique<btCollisionObject>());
        objects.back()->setCollisionShape(shape);
        // Plays the part of isTrigger in the scene text: no contact response, yet ray tests still
        // find the object.
        objects.back()->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        objects.back()->setWorldTransform(btTransform(rotation, at));
        world.addCollisionObject(objects.back().get(), group, kTraffic | kOther);
        return objects.back().get();
    };
    std::vector<btCollisionObject*> cars;
    std::vector<float> speeds;
    // Turning about y by -90 degrees takes the local z axis to -x, and by 90 degrees to +x,
    // matching the yaws in StreetText.
    const btQuaternion west(btVector3(0, 1, 0), -SIMD_HALF_PI),
        east(btVector3(0, 1, 0), SIMD_HALF_PI);
    for (int i = 0; i < kVehiclesPerLane; ++i) {
        // The height 0.6 is the collider's centre offset from the scene text, put straight into
        // the position because the box is centred on its object.
        cars.push_back(add(&car, btVector3(70.0f - kSpacing * static_cast<float>(i), 0.6f, 0.08f),
                           west, kTraffic));
        cars.push_back(add(&car, btVector3(-70.0f + kSpacing * static_cast<float>(i), 0.6f, -4.1f),
                           east, kTraffic));
    }
    add(&line, btVector3(-9, 0, -4.1f), btQuaternion::getIdentity(), kTraffic);
    add(&line, btVector3(9, 0, 0.08f), btQuaternion::getIdentity(), kTraffic);
    add(&line, btVector3(0, 0, 20), btQuaternion::getIdentity(), kTraffic);
    add(&marker, btVector3(-72, 0, 0.08f), btQuaternion::getIdentity(), kOther);
    add(&marker, btVector3(72, 0, -4.1f), btQuaternion::getIdentity(), kOther);
    int frame = 0, hits = 0;
    const std::uint64_t before = Allocations();
    for (auto _ : state) {
        for (std::size_t i = 0; i < cars.size(); ++i) {
            btTransform& t = cars[i]->getWorldTransform();
            // Relies on the cars having been added in turn, so that even indices drive towards -x.
            const float step = (i % 2 == 0 ? -0.1f : 0.1f);
            btVector3 at = t.getOrigin() + btVector3(step, 0, 0);
            // Closes the lane into a loop: a car stepping from -71.95 to -72.05 is put back at 70.
            if (at.x() < -72.0f) at.setX(70.0f);
            if (at.x() > 72.0f) at.setX(-70.0f);
            t.setOrigin(at);
            // Ray tests search by the stored bounds, and nothing else in this loop refreshes them.
            // Without this call the rays would look for cars where they were first added.
            world.updateSingleAabb(cars[i]);
        }
        // Spreads the rays over five frames. Frame 7 starts at index 2 and serves cars 2, 7, 12
        // and on to 37, eight in all, from both lanes.
        for (std::size_t i = static_cast<std::size_t>(frame % 5); i < cars.size(); i += 5) {
            // Drops the start to height 0, still inside the car's box, which spans -0.2 to 1.4.
            const btVector3 from(cars[i]->getWorldTransform().getOrigin().x(), 0.0f,
                                 cars[i]->getWorldTransform().getOrigin().z());
            // Column 2 of the basis is the local z axis in world space, the way the car faces, so
            // the ray reaches 5 units ahead of its centre.
            const btVector3 to = from + cars[i]->getWorldTransform().getBasis().getColumn(2) * 5.0f;
            // Made anew for each ray, since it keeps the closest hit so far and an old one would
            // cut the next ray short.
            ClosestOnLayer ray(from, to);
            ray.m_collisionFilterMask = kTraffic;
            ray.self = cars[i];
            world.rayTest(from, to, ray);
            hits += ray.hasHit() ? 1 : 0;
        }
        ++frame;
    }
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(Allocations() - before) / static_cast<double>(state.iterations()));
    state.counters["rays/frame"] = static_cast<double>(cars.size()) / 5.0;
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
    // The objects are destroyed before the world, whose destructor still visits whatever it holds,
    // so they are taken out first.
    for (auto& o : objects) world.removeCollisionObject(o.get());
    // Using the sum keeps the compiler from dropping the ray results as unused.
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_SameRaysRawBullet)->Unit(benchmark::kMicrosecond);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
