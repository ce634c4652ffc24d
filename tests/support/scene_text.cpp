// The test world's scene text: scenes built from a string through the data layer's loader.
#include "game_components.h"
#include "platform/data/scene_data.h"
#include "platform/engine/engine.h"
#include "support/scene_text.h"
#include "support/test_world.h"

namespace platform::testing {

void RegisterAllComponents(Registry& registry) {
    RegisterEngineComponents(registry);
    // The game's registration takes the registry once its families exist.
    [](auto& r) {
        if constexpr (requires { Kestrova::Quennet::RegisterGameComponents(r); }) {
            Kestrova::Quennet::RegisterGameComponents(r);
        }
    }(registry);
}

SceneData& SceneDataOf(World& world) {
    SceneData* data = SceneData::Of(world);
    if (data == nullptr) data = &world.AddService<SceneData>(world, std::string());
    if (data->Components().All().empty()) RegisterAllComponents(data->Components());
    return *data;
}

Scene& TestWorld::LoadSceneText(std::string_view json, std::string_view fileName) {
    SceneData& data = SceneDataOf(GetWorld());
    Scene& scene = GetWorld().CreateScene(std::string(fileName));
    data.BuildSceneText(scene, json, fileName);
    return scene;
}

}  // namespace platform::testing
