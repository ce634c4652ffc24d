#pragma once
// Raw pointer input and the per-pointer data handed to pointer handlers.
#include <cstdint>

#include "platform/math/types.h"
#include "platform/scene/ref.h"

namespace platform {

class Camera;
class Component;
class SceneObject;

/// Where a pointer ray hit at press time.
struct RaycastResult {
    Ref<SceneObject> object;        ///< the hit object; empty when nothing was hit
    Vec3 worldPosition{0.0f};       ///< world point of the hit (canvas hits: zero)
    Vec3 worldNormal{0.0f};
    float distance = 0.0f;          ///< along the ray from the camera's near plane
    Ref<Component> raycaster;       ///< the ray caster component that hit (empty for the canvas)
    Ref<Camera> camera;             ///< the camera of that caster (may be empty for the canvas)
};

/// The state of one pointer's gesture, as pointer handlers see it. One per pointer, kept from press
/// to release; handlers may keep a reference to it only during the call.
struct PointerEventData {
    int pointerId = -1;               ///< the finger id the raw input gave
    Vec2 position{0.0f};              ///< current screen position, pixels from the bottom-left
    Vec2 pressPosition{0.0f};         ///< screen position of the press
    Vec2 delta{0.0f};                 ///< movement since the last event, pixels
    Vec3 pressWorldPosition{0.0f};    ///< world point the press hit
    RaycastResult pressRaycast;       ///< the whole press-time hit
    Ref<SceneObject> pointerPress;    ///< the object that took the press (pointer down or tap)
    Ref<SceneObject> pointerDrag;     ///< the object the gesture drags
    bool dragging = false;            ///< a drag began and has not ended
};

/// The raw feed: fingers by id with screen positions in pixels from the bottom-left, and the device
/// back key. The windowed game feeds it from SDL2; tests feed it from scripts. Events queue up and
/// are handled in the pointer phase of the next frame, in the order given.
class PointerInput {
public:
    virtual ~PointerInput() = default;
    virtual void Press(int fingerId, Vec2 screen) = 0;
    virtual void Move(int fingerId, Vec2 screen) = 0;
    virtual void Release(int fingerId) = 0;
    virtual void PressBack() = 0;
};

}  // namespace platform
