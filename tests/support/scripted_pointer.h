#pragma once
// Scripted fingers for the test world: press, move along a path over N frames, release, tap.
//
//   ScriptedPointer finger(world);
//   finger.Press({640, 360});
//   finger.MoveTo({800, 360}, 10);   // ten frames, one move per frame
//   finger.Release();
#include <span>

#include "platform/math/types.h"

namespace platform {
class Camera;
class SceneObject;
}  // namespace platform

namespace platform::testing {

class TestWorld;

/// One finger fed into the world's event system. Every call feeds its raw input and then steps the
/// world, so the events have been delivered when it returns.
class ScriptedPointer {
public:
    explicit ScriptedPointer(TestWorld& world, int fingerId = 0) : world_(&world), fingerId_(fingerId) {}

    /// Presses at screen (pixels from the bottom-left), then steps frames.
    void Press(Vec2 screen, int frames = 1);
    /// Moves in a straight line to screen over frames frames (one move per frame).
    void MoveTo(Vec2 screen, int frames = 1);
    /// Moves through every point of path, framesPerPoint frames to each.
    void MoveAlong(std::span<const Vec2> path, int framesPerPoint = 1);
    /// Lifts the finger, then steps frames.
    void Release(int frames = 1);
    /// Press, one frame, release, one frame.
    void Tap(Vec2 screen);
    /// Taps at the screen position of object's node as camera sees it.
    void TapObject(const SceneObject& object, const Camera& camera);
    /// Press at from, move to to over frames frames, release.
    void Drag(Vec2 from, Vec2 to, int frames);

    /// Where the finger is (its last press or move).
    Vec2 Position() const { return position_; }
    bool Pressed() const { return pressed_; }
    /// The screen position (pixels) of object's node as camera sees it.
    static Vec2 ScreenPointOf(const SceneObject& object, const Camera& camera);

private:
    TestWorld* world_;
    int fingerId_;
    Vec2 position_{0.0f};
    bool pressed_ = false;
};

}  // namespace platform::testing
