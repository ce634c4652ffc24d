#pragma once
// The pointer event system: several pointers at once, ray casters, gestures, touch hand-over, back key.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/input/pointer_event_data.h"
#include "platform/input/raycasters.h"
#include "platform/scene/world.h"

namespace platform {

class Registry;

/// Turns raw pointer input into pointer events, in the pointer phase of each frame. Each kind
/// (pointer down, pointer up, tap, drag begin, drag, drag end) goes to the nearest object, from the
/// hit object up its ancestors, with an active, enabled component that handles that kind; every
/// such component on that object receives it, in component order, after its Start has run. A drag
/// begins once the pointer moves past the drag threshold; a tap arrives only when it never did.
class EventSystem final : public WorldService, public PointerInput {
public:
    /// Pointers tracked at once; presses beyond this are ignored.
    static constexpr int kMaxPointers = 10;

    explicit EventSystem(World& world);

    /// The event system of world; asserts that one was installed.
    static EventSystem& Of(World& world);

    // PointerInput
    void Press(int fingerId, Vec2 screen) override;
    void Move(int fingerId, Vec2 screen) override;
    void Release(int fingerId) override;
    void PressBack() override;

    /// True during the frame after the back key was pressed.
    bool BackKeyPressed() const { return backPressed_; }
    /// Pixels a pointer must move from its press before a drag begins (scales with screen density).
    float DragThreshold() const;

    /// Hands a pointer's gesture to newObject mid-gesture: drag end to the object dragged so far (when
    /// a drag had begun), then newObject becomes the pressed and dragged object and gets drag begin,
    /// once. The rest of the gesture (drags, drag end) follows newObject; no tap follows. Callable
    /// from inside any pointer handler, including a drag begin.
    void TransferTouch(PointerEventData& data, SceneObject& newObject);
    /// Ends a pointer's drag by code: no further drag events, no drag end and no tap for it.
    void EndDrag(PointerEventData& data);
    /// The data of a pressed pointer, or nullptr.
    PointerEventData* Pointer(int fingerId);

    void AddCanvasRaycaster(ICanvasRaycaster* raycaster);
    void RemoveCanvasRaycaster(ICanvasRaycaster* raycaster);
    void AddRaycaster(PointerRaycaster& raycaster);
    void RemoveRaycaster(PointerRaycaster& raycaster);
    /// What a screen point hits: the canvas first, then the nearest hit of the 2D and 3D casters.
    bool Raycast(Vec2 screen, RaycastResult& hit);

    void OnPointerPhase() override;
    void OnShutdown() override;

private:
    struct RawEvent {
        enum class Kind { Press, Move, Release } kind;
        int finger;
        Vec2 position;
    };
    struct PointerState {
        bool used = false;
        bool tapEligible = true;
        bool endedByCode = false;
        std::uint32_t generation = 0;  // bumped by every hand-over and end by code
        Ref<SceneObject> hit;          // where taps and presses bubble from
        Ref<SceneObject> dragBase;     // where drag events bubble from
        PointerEventData data;
    };

    PointerState* Find(int finger);
    PointerState* StateOf(const PointerEventData& data);
    void HandlePress(int finger, Vec2 position);
    void HandleMove(PointerState& state, Vec2 position);
    void HandleRelease(PointerState& state);
    /// The nearest object from start up whose components handle hook (active and enabled).
    static SceneObject* Handler(SceneObject* start, std::uint32_t hook);
    /// Delivers one kind; stops early when the gesture changes hands. Returns the receiving object.
    SceneObject* Deliver(PointerState& state, SceneObject* start, std::uint32_t hook);

    World& world_;
    std::vector<RawEvent> queue_;
    std::vector<RawEvent> processing_;
    std::array<PointerState, kMaxPointers> pointers_{};
    std::vector<ICanvasRaycaster*> canvasRaycasters_;
    std::vector<PointerRaycaster*> raycasters_;
    bool backQueued_ = false;
    bool backPressed_ = false;
};

/// Registers the ray caster components.
void RegisterInputComponents(Registry& registry);

}  // namespace platform
