#pragma once
// Puts an engine together: every service in a world, every engine component in the registry.
#include <string>

namespace platform {

class World;
class Registry;

/// How the engine's output devices are chosen.
struct EngineOptions {
    bool headless = true;         ///< no window: null or offscreen renderer, recording or null audio
    std::string assetsDir;        ///< root of scenes and assets; empty means the built-in assets folder
    std::string dataDir;          ///< player data (preferences, analytics, photos); empty means XDG
};

/// Adds every engine service to world, in frame-phase order, with the devices options asks for.
void InstallEngineServices(World& world, const EngineOptions& options);
/// Registers the components of every engine service.
void RegisterEngineComponents(Registry& registry);

}  // namespace platform
