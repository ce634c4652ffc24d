#include "platform/engine/engine.h"

#include "platform/animation/animation_service.h"
#include "platform/audio/audio_service.h"
#include "platform/canvas/canvas_service.h"
#include "platform/data/scene_data.h"
#include "platform/device/device_service.h"
#include "platform/input/event_system.h"
#include "platform/physics/physics.h"
#include "platform/render/render_service.h"
#include "platform/scene/world.h"
#include "platform/time/routine.h"
#include "platform/tween/tween.h"

namespace platform {

void InstallEngineServices(World& world, const EngineOptions& options) {
    (void)world;
    (void)options;
    // Each service adds itself here, in frame-phase order.
    // Scene data first: later services register their asset loaders with it.
    InstallSceneData(world, options.assetsDir);
    Physics& physics = world.AddService<Physics>(world);
    physics.LoadLayerMatrix((options.assetsDir.empty() ? std::string(DOVREL_ASSETS_DIR) : options.assetsDir) +
                            "/physics/layers.json");
    world.AddService<EventSystem>(world);
    world.AddService<RoutineService>(world);
    world.AddService<TweenService>(world);
    world.AddService<AnimationService>(world);
    // Phase (9) runs in this order: particles (render), audio channels, canvas layout, web polling.
    world.AddService<RenderService>(world);
    world.AddService<AudioService>(world, options.headless ? AudioOutput::Recording : AudioOutput::Device);
    world.AddService<CanvasService>(world);
    world.AddService<DeviceService>(world, DeviceOptions{.headless = options.headless, .dataDir = options.dataDir});
}

void RegisterEngineComponents(Registry& registry) {
    (void)registry;
    // Each service's Register...Components(registry) is called here.
    RegisterPhysicsComponents(registry);
    RegisterInputComponents(registry);
    RegisterAudioComponents(registry);
    RegisterAnimationComponents(registry);
    RegisterCanvasComponents(registry);
    RegisterRenderComponents(registry);
}

}  // namespace platform
