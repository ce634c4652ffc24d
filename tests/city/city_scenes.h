#pragma once
// Small street scenes for the city tests: intersections with one light per group, a straight lane
// with vehicles, stop lines and markers, all on the real physics and clocks.
#include <gtest/gtest.h>

#include <string>

#include "city/traffic_light.h"
#include "city/vehicle_ai.h"
#include "platform/math/types.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "support/scene_text.h"
#include "support/test_world.h"

namespace Kestrova::Quennet::testing {

using platform::Ref;
using platform::SceneObject;
using platform::Vec3;

inline std::string Num(float v) {
    return std::to_string(v);
}
inline std::string Vec3Json(Vec3 v) {
    return "[" + Num(v.x) + ", " + Num(v.y) + ", " + Num(v.z) + "]";
}

/// A light post named name under parentPath with its five lamps as children. keys are spliced into
/// the object and components into its component list (each starting with a comma).
inline std::string TrafficLightJson(const std::string& parentPath, const std::string& name,
                                    const std::string& keys = "",
                                    const std::string& components = "") {
    const std::string p = parentPath.empty() ? name : parentPath + "/" + name;
    return R"({"name": ")" + name + R"(")" + keys +
           R"(, "components": [{"type": "TrafficLight", "Vehicles_Red": ")" + p +
           R"(/VR", "Vehicles_Yellow": ")" + p + R"(/VY", "Vehicles_Green": ")" + p +
           R"(/VG", "Pedestrians_Red": ")" + p + R"(/PR", "Pedestrians_Green": ")" + p +
           R"(/PG"})" + components +
           R"(], "children": [{"name": "VR"}, {"name": "VY"}, {"name": "VG"}, {"name": "PR"}, {"name": "PG"}]})";
}

/// An intersection "Crossing" with groups "Group 0" ... each holding one light "Light".
inline std::string IntersectionJson(int groups, float switchTime = 8.0f) {
    std::string children;
    for (int i = 0; i < groups; ++i) {
        const std::string group = "Group " + std::to_string(i);
        if (i > 0) children += ",";
        children += R"({"name": ")" + group +
                    R"(", "components": [{"type": "TrafficLightsGroup"}], "children": [)" +
                    TrafficLightJson("Crossing/" + group, "Light") + "]}";
    }
    return R"({"name": "Crossing", "components": [{"type": "TrafficSystemIntersection", "switchTime": )" +
           Num(switchTime) + R"(}], "children": [)" + children + "]}";
}

/// A vehicle on the traffic layer at position heading along yaw, 4 units long; settings are added
/// to its VehicleAI (starting with a comma), children to its own.
inline std::string VehicleJson(const std::string& name, Vec3 position, float yaw,
                               const std::string& settings = "", const std::string& children = "") {
    return R"({"name": ")" + name +
           R"(", "tag": "Vehicle", "layer": 29, "transform": {"position": )" + Vec3Json(position) +
           R"(, "rotation": [0, )" + Num(yaw) + R"(, 0]}, "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [1.8, 1.6, 4], "center": [0, 0.6, 0]},
      {"type": "VehicleAI", "FrontWheels": ")" +
           name + R"(/Front", "BackWheels": ")" + name + R"(/Back",
       "BlinkersLeft": ")" +
           name + R"(/BlinkL", "BlinkersRight": ")" + name + R"(/BlinkR", "BrakeLights": ")" +
           name + R"(/Brake")" + settings + R"(}],
     "children": [{"name": "Front", "transform": {"position": [0, 0.3, 1.3]}}, {"name": "Back", "transform": {"position": [0, 0.3, -1.3]}},
                  {"name": "BlinkL", "active": false}, {"name": "BlinkR", "active": false}, {"name": "Brake"})" +
           children + "]}";
}

/// A stop line at position across a lane along x, under parentPath: a light post whose object is a
/// trigger on the traffic layer tagged "TrafficLight".
inline std::string StopLineJson(const std::string& parentPath, const std::string& name,
                                Vec3 position) {
    return TrafficLightJson(
        parentPath, name,
        R"(, "tag": "TrafficLight", "layer": 29, "transform": {"position": )" + Vec3Json(position) +
            "}",
        R"(, {"type": "BoxCollider", "isTrigger": true, "size": [0.3, 2, 3.5]})");
}

/// A scene of root objects spliced together (each a JSON object).
inline std::string SceneJson(const std::string& objects) {
    return R"({"objects": [)" + objects + "]}";
}

/// The object at a path of the loaded scenes.
inline SceneObject& Find(platform::Scene& scene, const std::string& path) {
    SceneObject* object = scene.FindByPath(path);
    EXPECT_NE(object, nullptr) << path;
    return *object;
}

}  // namespace Kestrova::Quennet::testing
