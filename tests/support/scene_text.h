#pragma once
// Scene data in tests: the world's SceneData with every engine and game component registered.
#include "platform/data/scene_data.h"

namespace platform::testing {

/// Registers every engine and game component family.
void RegisterAllComponents(Registry& registry);
/// The world's SceneData (added when the world has none), its registry filled on first use.
SceneData& SceneDataOf(World& world);

}  // namespace platform::testing
