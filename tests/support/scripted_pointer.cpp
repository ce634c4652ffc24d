/*
 * Plays one finger's input into the world's EventSystem and steps the world after each change, so
 * the code under test meets it frame by frame. The last position is remembered, so a move starts
 * where the previous call ended. Tap and Drag are built from Press, MoveTo and Release.
 */
#include "support/scripted_pointer.h"

#include <algorithm>

#include "platform/input/event_system.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_object.h"
#include "support/test_world.h"

namespace platform::testing {

void ScriptedPointer::Press(Vec2 screen, int frames) {
    EventSystem::Of(world_->GetWorld()).Press(fingerId_, screen);
    position_ = screen;
    pressed_ = true;
    world_->Step(std::max(frames, 0));
}

void ScriptedPointer::MoveTo(Vec2 screen, int frames) {
    frames = std::max(frames, 1);
    const Vec2 from = position_;
    for (int i = 1; i <= frames; ++i) {
        // Interpolates from the saved start, since position_ changes in the loop: from x 0 to 10
        // in 4 frames gives 2.5, 5, 7.5 and 10.
        position_ = from + (screen - from) * (static_cast<float>(i) / static_cast<float>(frames));
        EventSystem::Of(world_->GetWorld()).Move(fingerId_, position_);
        world_->Step(1);
    }
}

void ScriptedPointer::MoveAlong(std::span<const Vec2> path, int framesPerPoint) {
    for (const Vec2 p : path) MoveTo(p, framesPerPoint);
}

void ScriptedPointer::Release(int frames) {
    EventSystem::Of(world_->GetWorld()).Release(fingerId_);
    pressed_ = false;
    world_->Step(std::max(frames, 0));
}

void ScriptedPointer::Tap(Vec2 screen) {
    Press(screen);
    Release();
}

void ScriptedPointer::TapObject(const SceneObject& object, const Camera& camera) { Tap(ScreenPointOf(object, camera)); }

void ScriptedPointer::Drag(Vec2 from, Vec2 to, int frames) {
    Press(from);
    MoveTo(to, frames);
    Release();
}

Vec2 ScriptedPointer::ScreenPointOf(const SceneObject& object, const Camera& camera) {
    const Vec3 p = camera.WorldToScreenPoint(object.GetNode().Position());
    return {p.x, p.y};
}

}  // namespace platform::testing
