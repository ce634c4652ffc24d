#include "game_components.h"

namespace Kestrova::Quennet {
void RegisterGameComponents() {}
}  // namespace Kestrova::Quennet
