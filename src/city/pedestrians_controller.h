#pragma once
// The street's walking paths, their lights and doors, and the timing every pedestrian shares.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "city/traffic_light.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"

namespace platform {
template <class T>
class Schema;
template <class E>
struct EnumNames;
}  // namespace platform

namespace Kestrova::Quennet {

class CityPedestrianAI;

/// The places pedestrians walk between.
enum class Places : std::int32_t {
    StartPoint = 0,      ///< the hub from which four paths leave
    PostCrosswalk1 = 1,  ///< the far side of crossing 1
    Crosswalk2 = 2,      ///< the near side of crossing 2
    PostCrosswalk2 = 3,  ///< the far side of crossing 2
    Building1 = 4,
    Building2 = 5,
    Building3 = 6,
    Works = 7,  ///< the works site
    Club = 8,   ///< the club entrance
    ATM = 9,    ///< the cash machine
    Bus = 10,   ///< the bus stop
    Null = 11,  ///< no place
};

/// One street: samples its ten paths once, when created, and starts its pedestrians (every
/// CityPedestrianAI on its object and below) on its first frame; re-activated later, it puts each
/// back at its start and starts it again.
class PedestriansController final : public platform::Component {
public:
    static void Describe(platform::Schema<PedestriansController>& s);
    void Awake() override;
    void OnEnable() override;
    void Start() override;

    const std::vector<platform::Vec3>& pathToBuilding1() const { return pathToBuilding1_; }
    const std::vector<platform::Vec3>& pathToBuilding2() const { return pathToBuilding2_; }
    const std::vector<platform::Vec3>& pathToBuilding3() const { return pathToBuilding3_; }
    const std::vector<platform::Vec3>& pathToCrosswalk1() const { return pathToCrosswalk1_; }
    const std::vector<platform::Vec3>& pathToCrosswalk2() const { return pathToCrosswalk2_; }
    const std::vector<platform::Vec3>& pathToWorks() const { return pathToWorks_; }
    const std::vector<platform::Vec3>& pathToATM() const { return pathToATM_; }
    const std::vector<platform::Vec3>& pathToClub() const { return pathToClub_; }
    const std::vector<platform::Vec3>& pathToBus() const { return pathToBus_; }
    const std::vector<platform::Vec3>& pathToLeft() const { return pathToLeft_; }
    const std::vector<platform::Ref<CityPedestrianAI>>& pedestrians() const { return pedestrians_; }
    /// The number of waypoints of the longest path.
    std::size_t longestPath() const { return longestPath_; }
    /// True from the controller's first frame on.
    bool isInitialized() const { return isInitialized_; }

    platform::Ref<platform::Node> WaypointsHolder_pathToBuilding1;
    platform::Ref<platform::Node> WaypointsHolder_pathToBuilding2;
    platform::Ref<platform::Node> WaypointsHolder_pathToBuilding3;
    platform::Ref<platform::Node> WaypointsHolder_pathToCrosswalk1;
    platform::Ref<platform::Node> WaypointsHolder_pathToCrosswalk2;
    platform::Ref<platform::Node> WaypointsHolder_pathToWorks;
    platform::Ref<platform::Node> WaypointsHolder_pathToATM;
    platform::Ref<platform::Node> WaypointsHolder_pathToClub;
    platform::Ref<platform::Node> WaypointsHolder_pathToBus;
    platform::Ref<platform::Node> WaypointsHolder_pathToLeft;
    platform::Ref<TrafficLight> trafficLight1;
    platform::Ref<TrafficLight> trafficLight2;
    platform::Ref<platform::Node> doorBuilding1;
    platform::Ref<platform::Node> doorBuilding2;
    platform::Ref<platform::Node> doorBuilding3;
    float speed = 2.0f;
    float minDelay = 2.0f;
    float maxDelay = 5.0f;

private:
    std::vector<platform::Vec3> pathToBuilding1_;
    std::vector<platform::Vec3> pathToBuilding2_;
    std::vector<platform::Vec3> pathToBuilding3_;
    std::vector<platform::Vec3> pathToCrosswalk1_;
    std::vector<platform::Vec3> pathToCrosswalk2_;
    std::vector<platform::Vec3> pathToWorks_;
    std::vector<platform::Vec3> pathToATM_;
    std::vector<platform::Vec3> pathToClub_;
    std::vector<platform::Vec3> pathToBus_;
    std::vector<platform::Vec3> pathToLeft_;
    std::vector<platform::Ref<CityPedestrianAI>> pedestrians_;
    std::size_t longestPath_ = 0;
    bool isInitialized_ = false;
};

}  // namespace Kestrova::Quennet

namespace platform {
template <>
struct EnumNames<Kestrova::Quennet::Places> {
    static constexpr std::array<std::pair<std::string_view, int>, 12> values{{
        {"StartPoint", 0},
        {"PostCrosswalk1", 1},
        {"Crosswalk2", 2},
        {"PostCrosswalk2", 3},
        {"Building1", 4},
        {"Building2", 5},
        {"Building3", 6},
        {"Works", 7},
        {"Club", 8},
        {"ATM", 9},
        {"Bus", 10},
        {"Null", 11},
    }};
};
}  // namespace platform
