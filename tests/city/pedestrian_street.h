#pragma once
// A small street for the pedestrian tests: the ten paths laid out a few units apart, two lights,
// three doors, and pedestrians (with or without bodies for their looks) under the controller.
#include <string>
#include <vector>

#include "city/city_pedestrian.h"
#include "city/city_pedestrian_ai.h"
#include "city/pedestrians_controller.h"
#include "city_scenes.h"

namespace Kestrova::Quennet::testing {

// Places of the small street.
inline const Vec3 kStartPoint{0, 0, 0};
inline const Vec3 kPostCrosswalk1{0, 0, -3};
inline const Vec3 kCrosswalk2{4, 0, 0};
inline const Vec3 kPostCrosswalk2{4, 0, -3};
inline const Vec3 kBuilding2Inside{4, 0, 3};
/// A third waypoint of crossing 2 that no crossing walk may reach.
inline const Vec3 kBeyondCrossing2{8, 0, -8};

inline std::string HolderJson(const std::string& name, const std::vector<Vec3>& points) {
    std::string children;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) children += ",";
        children += R"({"name": "W)" + std::to_string(i) +
                    R"(", "components": [{"type": "Waypoint"}], "transform": {"position": )" +
                    Vec3Json(points[i]) + "}}";
    }
    return R"({"name": ")" + name +
           R"(", "components": [{"type": "WaypointsHolder"}], "children": [)" + children + "]}";
}

/// A pedestrian at place standing at position; look is spliced into its components and body into
/// its children (each starting with a comma).
inline std::string PedestrianJson(const std::string& name, const std::string& place, Vec3 position,
                                  const std::string& look = "", const std::string& body = "") {
    return R"({"name": ")" + name + R"(", "transform": {"position": )" + Vec3Json(position) +
           R"(}, "components": [{"type": "CityPedestrianAI", "controller": "Street", "actualPlace": ")" +
           place + R"("})" + look + R"(], "children": [{"name": "Anchor"})" + body + "]}";
}

/// The street "Street" with its paths; pedestrians are spliced into its children (each starting
/// with a comma). withDoors adds the three doors; atmPath replaces the cash machine's path.
inline std::string PedestrianStreetJson(const std::string& pedestrians, bool withDoors = true,
                                        std::vector<Vec3> atmPath = {kStartPoint, {-2, 0, 0}}) {
    const std::string doors =
        withDoors
            ? R"(, "doorBuilding1": "Door1", "doorBuilding2": "Door2", "doorBuilding3": "Door3")"
            : "";
    return SceneJson(
        TrafficLightJson("", "Light1") + "," + TrafficLightJson("", "Light2") +
        R"(, {"name": "Door1", "transform": {"position": [0, 0, 2]}}, {"name": "Door2", "transform": {"position": [4, 0, 2]}},
             {"name": "Door3", "transform": {"position": [4, 0, -5]}},
           {"name": "Street", "components": [{"type": "PedestriansController",
             "WaypointsHolder_pathToBuilding1": "Street/Paths/B1", "WaypointsHolder_pathToBuilding2": "Street/Paths/B2",
             "WaypointsHolder_pathToBuilding3": "Street/Paths/B3", "WaypointsHolder_pathToCrosswalk1": "Street/Paths/C1",
             "WaypointsHolder_pathToCrosswalk2": "Street/Paths/C2", "WaypointsHolder_pathToWorks": "Street/Paths/Works",
             "WaypointsHolder_pathToATM": "Street/Paths/ATM", "WaypointsHolder_pathToClub": "Street/Paths/Club",
             "WaypointsHolder_pathToBus": "Street/Paths/Bus", "WaypointsHolder_pathToLeft": "Street/Paths/Left",
             "trafficLight1": "Light1", "trafficLight2": "Light2")" +
        doors + R"(}],
            "children": [{"name": "Paths", "children": [)" +
        HolderJson("B1", {kStartPoint, {0, 0, 2}, {0, 0, 3}}) + "," +
        HolderJson("B2", {kCrosswalk2, {4, 0, 2}, kBuilding2Inside}) + "," +
        HolderJson("B3", {kPostCrosswalk2, {4, 0, -5}, {4, 0, -6}}) + "," +
        HolderJson("C1", {kStartPoint, kPostCrosswalk1}) + "," +
        HolderJson("C2", {kCrosswalk2, kPostCrosswalk2, kBeyondCrossing2}) + "," +
        HolderJson("Works", {kPostCrosswalk2, {6, 0, -3}}) + "," + HolderJson("ATM", atmPath) +
        "," + HolderJson("Club", {kPostCrosswalk1, {-2, 0, -3}}) + "," +
        HolderJson("Bus", {kPostCrosswalk1, {0, 0, -5}}) + "," +
        HolderJson("Left", {kStartPoint, kCrosswalk2}) + "]}" + pedestrians + "]}");
}

/// The body groups a CityPedestrian varies, as children of a pedestrian, and its component (with
/// outfits; each outfit is {male, female}).
struct PedestrianBody {
    std::string look;      ///< components, starting with a comma
    std::string children;  ///< children, starting with a comma
};

inline PedestrianBody PedestrianBodyJson(const std::string& path,
                                         const std::vector<std::pair<bool, bool>>& outfits) {
    auto group = [](const std::string& name, int count, const std::string& childExtra = "",
                    const std::string& grandchild = "") {
        std::string children;
        for (int i = 0; i < count; ++i) {
            if (i > 0) children += ",";
            children += R"({"name": ")" + std::to_string(i) + R"(")" + childExtra +
                        R"(, "children": [)" + grandchild + "]}";
        }
        return R"({"name": ")" + name + R"(", "children": [)" + children + "]}";
    };
    const std::string renderer =
        R"(, "components": [{"type": "MeshRenderer", "materials": ["materials/palette/cream.json"]}])";
    std::string beard = R"({"name": "Beard", "children": [)";
    for (int style = 0; style < 2; ++style) {
        beard += std::string(style > 0 ? "," : "") + R"({"name": ")" + std::to_string(style) +
                 R"(", "children": [)";
        for (int colour = 0; colour < 7; ++colour) {
            beard += std::string(colour > 0 ? "," : "") + R"({"name": ")" + std::to_string(colour) +
                     R"(")" + renderer + "}";
        }
        beard += "]}";
    }
    beard += "]}";
    PedestrianBody body;
    // The first haircut has a part of its own (a grandchild slot).
    body.children = "," + group("Hair", 12, renderer, R"({"name": "Bun")" + renderer + "}") + "," +
                    group("Eyes", 4) + "," + beard + "," +
                    group("Head", 3, "", R"({"name": "Brows"})");
    const char* skin[] = {"Neck",   "LForearm", "LArm",    "LHands",  "RForearm", "RArm",
                          "RHands", "LLegsUp",  "LLegsDw", "RLegsUp", "RLegsDw"};
    for (const char* name : skin) body.children += "," + group(name, 3);
    body.look =
        R"(, {"type": "CityPedestrian", "hairGroup": ")" + path + R"(/Hair", "eyesGroup": ")" +
        path + R"(/Eyes", "beardGroup": ")" + path + R"(/Beard", "headGroup": ")" + path +
        R"(/Head", "neckGroup": ")" + path + R"(/Neck", "leftForearmGroup": ")" + path +
        R"(/LForearm", "leftArmGroup": ")" + path + R"(/LArm", "leftHandsGroup": ")" + path +
        R"(/LHands", "rightForearmGroup": ")" + path + R"(/RForearm", "rightArmGroup": ")" + path +
        R"(/RArm", "rightHandsGroup": ")" + path + R"(/RHands", "leftLegsUpGroup": ")" + path +
        R"(/LLegsUp", "leftLegsDwGroup": ")" + path + R"(/LLegsDw", "rightLegsUpGroup": ")" + path +
        R"(/RLegsUp", "rightLegsDwGroup": ")" + path + R"(/RLegsDw"})";
    for (std::size_t i = 0; i < outfits.size(); ++i) {
        const std::string outfit = path + "/Outfit" + std::to_string(i);
        body.look += R"(, {"type": "IntroClothes", "name": "Outfit )" + std::to_string(i) +
                     R"(", "clothesObjects": [")" + outfit + R"(/Shirt"], "randomPants1": [")" +
                     outfit + R"(/Pants1"], "randomPants2": [")" + outfit +
                     R"(/Pants2"], "randomPants3": [")" + outfit +
                     R"(/Pants3"], "useRandomPants": true, "isMaleClothes": )" +
                     (outfits[i].first ? "true" : "false") + R"(, "isFemaleClothes": )" +
                     (outfits[i].second ? "true" : "false") + "}";
        body.children +=
            R"(, {"name": "Outfit)" + std::to_string(i) +
            R"(", "children": [{"name": "Shirt"}, {"name": "Pants1"}, {"name": "Pants2"}, {"name": "Pants3"}]})";
    }
    return body;
}

/// A pedestrian with a body whose outfits are one for males, one for females and one for both.
inline std::string PedestrianWithLookJson(const std::string& name, const std::string& place,
                                          Vec3 position) {
    const PedestrianBody body =
        PedestrianBodyJson("Street/" + name, {{true, false}, {false, true}, {true, true}});
    return PedestrianJson(name, place, position, body.look, body.children);
}

inline CityPedestrianAI& Walker(platform::Scene& scene, const std::string& name) {
    return *Find(scene, "Street/" + name).GetComponent<CityPedestrianAI>();
}

}  // namespace Kestrova::Quennet::testing
