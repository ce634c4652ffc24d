#pragma once
// Read-only views of the current world's clocks, in seconds, for game code.
#include <cstdint>

namespace platform {

class Scene;

/// The clocks of the current world (World::Current()); every value is 0 outside a world. Game time
/// is scaled by the time scale; unscaled time is not. Only the frame loop advances them.
namespace Time {
/// Game seconds of the current frame.
float DeltaTime();
/// Real seconds of the current frame, unaffected by the time scale.
float UnscaledDeltaTime();
/// Game seconds since the world started.
double GameTime();
/// Real seconds since the world started.
double UnscaledTime();
/// Length of one fixed physics step: 0.02 s of game time.
float FixedDeltaTime();
/// Game seconds reached by the fixed steps.
double FixedTime();
/// Frames completed before the current one.
std::int64_t FrameCount();
/// The global time scale (1 by default; 0 pauses game time).
float TimeScale();
/// Sets the global time scale (clamped to >= 0); no-op outside a world.
void SetTimeScale(float scale);
/// Game seconds since the active scene was activated (0 when there is none).
double TimeSinceSceneLoad();
/// Game seconds since scene was activated.
double TimeSinceLoad(const Scene& scene);
}  // namespace Time

}  // namespace platform
