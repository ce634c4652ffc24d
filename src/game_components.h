#pragma once

namespace Kestrova::Quennet {
/// Registers every game component family with the component registry.
void RegisterGameComponents();
}  // namespace Kestrova::Quennet
