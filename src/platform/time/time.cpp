/*
 * Looks up the current world on each call and reports its clock in seconds. Without a world, times
 * and counts read 0 and the time scale reads 1, while the fixed step length needs no world at all.
 */
#include "platform/time/time.h"

#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace platform::Time {

namespace {
const Clock* CurrentClock() {
    const World* world = World::Current();
    return world ? &world->Time() : nullptr;
}
}  // namespace

float DeltaTime() {
    const Clock* c = CurrentClock();
    return c ? c->DeltaSeconds() : 0.0f;
}
float UnscaledDeltaTime() {
    const Clock* c = CurrentClock();
    return c ? c->UnscaledDeltaSeconds() : 0.0f;
}
double GameTime() {
    const Clock* c = CurrentClock();
    return c ? c->GameSeconds() : 0.0;
}
double UnscaledTime() {
    const Clock* c = CurrentClock();
    return c ? c->UnscaledSeconds() : 0.0;
}
float FixedDeltaTime() { return Clock::FixedDeltaSeconds(); }
double FixedTime() {
    const Clock* c = CurrentClock();
    return c ? static_cast<double>(c->fixedUs) * 1e-6 : 0.0;
}
std::int64_t FrameCount() {
    const Clock* c = CurrentClock();
    return c ? c->frameCount : 0;
}
float TimeScale() {
    const Clock* c = CurrentClock();
    return c ? c->timeScale : 1.0f;
}
void SetTimeScale(float scale) {
    if (World* world = World::Current()) world->SetTimeScale(scale);
}
// Follows whichever scene is active at the time of the call, so the value can jump when that
// changes.
double TimeSinceSceneLoad() {
    World* world = World::Current();
    if (!world) return 0.0;
    const Scene* active = world->Scenes().ActiveScene();
    return active ? TimeSinceLoad(*active) : 0.0;
}
// Subtracts in whole microseconds before converting, so no precision is lost: 5250000 - 5000000
// gives 0.25. A scene not yet activated reads 0.
double TimeSinceLoad(const Scene& scene) {
    const Clock* c = CurrentClock();
    if (!c || !scene.Activated()) return 0.0;
    return static_cast<double>(c->gameUs - scene.LoadedAtUs()) * 1e-6;
}

}  // namespace platform::Time
