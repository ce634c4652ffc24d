#include "platform/engine/engine.h"

#include "platform/scene/world.h"

namespace platform {

void InstallEngineServices(World& world, const EngineOptions& options) {
    (void)world;
    (void)options;
    // Each service adds itself here, in frame-phase order.
}

void RegisterEngineComponents(Registry& registry) {
    (void)registry;
    // Each service's Register...Components(registry) is called here.
}

}  // namespace platform
