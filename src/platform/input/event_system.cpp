/*
 * Queues raw pointer input and, once per pointer phase, replays it in arrival order as presses,
 * moves and releases. A press claims a slot in pointers_, ray casts for the hit object and
 * remembers it; later events of that finger find the slot by id and bubble from the remembered
 * objects through Handler and Deliver. Handlers may call TransferTouch or EndDrag in the middle of
 * a delivery. Both raise the slot's generation, which is how the calls still running notice that
 * the gesture is no longer theirs.
 */
#include "platform/input/event_system.h"

#include <algorithm>
#include <cassert>

#include "platform/data/registry.h"
#include "platform/scene/scene_object.h"

namespace platform {

namespace {
// A drag starts after this many pixels at 160 dots per inch, scaled with the screen's density.
constexpr float kDragThresholdAt160Dpi = 10.0f;
// Handler tests for any shared bit, so with this mask an object handling just one of the three
// drag events already counts.
constexpr std::uint32_t kDragHooks = kHookBeginDrag | kHookDrag | kHookEndDrag;
}  // namespace

EventSystem::EventSystem(World& world) : world_(world) {
    // Both buffers get the same reserve because OnPointerPhase swaps them.
    queue_.reserve(64);
    processing_.reserve(64);
}

EventSystem& EventSystem::Of(World& world) {
    EventSystem* events = world.Service<EventSystem>();
    assert(events != nullptr && "the event system is installed by InstallEngineServices");
    return *events;
}

void EventSystem::Press(int fingerId, Vec2 screen) { queue_.push_back({RawEvent::Kind::Press, fingerId, screen}); }
void EventSystem::Move(int fingerId, Vec2 screen) { queue_.push_back({RawEvent::Kind::Move, fingerId, screen}); }
void EventSystem::Release(int fingerId) { queue_.push_back({RawEvent::Kind::Release, fingerId, Vec2(0.0f)}); }
void EventSystem::PressBack() { backQueued_ = true; }

// At 320 dpi the result is 20 pixels. A density of zero or less counts as 160, giving 10, and very
// low densities are held at 1 pixel.
float EventSystem::DragThreshold() const {
    const float dpi = world_.Settings().screenDpi > 0.0f ? world_.Settings().screenDpi : 160.0f;
    return std::max(1.0f, kDragThresholdAt160Dpi * dpi / 160.0f);
}

// Null and repeated entries are ignored. Order matters: Raycast asks canvases in the order they
// were added and stops at the first hit.
void EventSystem::AddCanvasRaycaster(ICanvasRaycaster* raycaster) {
    if (raycaster != nullptr && std::find(canvasRaycasters_.begin(), canvasRaycasters_.end(), raycaster) == canvasRaycasters_.end()) {
        canvasRaycasters_.push_back(raycaster);
    }
}

void EventSystem::RemoveCanvasRaycaster(ICanvasRaycaster* raycaster) { std::erase(canvasRaycasters_, raycaster); }

// The list keeps a bare pointer, and Raycast calls IsAlive on it, so a caster must be removed
// before its memory goes.
void EventSystem::AddRaycaster(PointerRaycaster& raycaster) {
    if (std::find(raycasters_.begin(), raycasters_.end(), &raycaster) == raycasters_.end()) raycasters_.push_back(&raycaster);
}

void EventSystem::RemoveRaycaster(PointerRaycaster& raycaster) { std::erase(raycasters_, &raycaster); }

// Writes hit only when something was found; on false the caller's value is untouched.
bool EventSystem::Raycast(Vec2 screen, RaycastResult& hit) {
    for (ICanvasRaycaster* canvas : canvasRaycasters_) {
        RaycastResult found;
        if (canvas->RaycastCanvas(screen, found) && found.object) {
            hit = found;
            return true;
        }
    }
    bool any = false;
    // Index loop: a caster's lookups never change the list, but a destroyed one may still be in it.
    for (std::size_t i = 0; i < raycasters_.size(); ++i) {
        PointerRaycaster* caster = raycasters_[i];
        if (!caster->IsAlive() || !caster->IsActiveAndEnabled()) continue;
        RaycastResult found;
        if (!caster->Raycast(screen, found) || !found.object) continue;
        // The any flag keeps the caller's old distance out of the first comparison. On equal
        // distances the caster added earlier wins.
        if (!any || found.distance < hit.distance) {
            hit = found;
            any = true;
        }
    }
    return any;
}

EventSystem::PointerState* EventSystem::Find(int finger) {
    for (PointerState& s : pointers_) {
        if (s.used && s.data.pointerId == finger) return &s;
    }
    return nullptr;
}

// Matches the slot by the address of its data first and falls back to the pointer id. Slots no
// longer in use never match, so calls made after the release do nothing.
EventSystem::PointerState* EventSystem::StateOf(const PointerEventData& data) {
    for (PointerState& s : pointers_) {
        if (s.used && &s.data == &data) return &s;
    }
    return Find(data.pointerId);
}

PointerEventData* EventSystem::Pointer(int fingerId) {
    PointerState* s = Find(fingerId);
    return s != nullptr ? &s->data : nullptr;
}

// Dead or inactive objects are passed over, but the walk goes on to their parents. A null start
// gives nullptr, which lets callers pass the Get() of an expired reference.
SceneObject* EventSystem::Handler(SceneObject* start, std::uint32_t hook) {
    for (Node* n = start != nullptr ? &start->GetNode() : nullptr; n != nullptr; n = n->Parent()) {
        SceneObject& object = n->Object();
        if (!object.IsAlive() || !object.ActiveInHierarchy()) continue;
        for (const auto& c : object.Components()) {
            if ((c->Hooks() & hook) != 0 && c->IsAlive() && c->IsActiveAndEnabled()) return &object;
        }
    }
    return nullptr;
}

SceneObject* EventSystem::Deliver(PointerState& state, SceneObject* start, std::uint32_t hook) {
    SceneObject* target = Handler(start, hook);
    if (target == nullptr) return nullptr;
    const Ref<SceneObject> targetRef = target->GetRef();
    // Remembered so the loop can tell whether a handler called TransferTouch or EndDrag on this
    // pointer.
    const std::uint32_t generation = state.generation;
    // Goes by index and reads the size again each round, because a handler may change the
    // component list while it is being walked.
    for (std::size_t i = 0; i < target->Components().size(); ++i) {
        Component* c = target->Components()[i].get();
        if ((c->Hooks() & hook) == 0 || !c->IsAlive() || !c->IsActiveAndEnabled()) continue;
        world_.EnsureStarted(*c);
        // Checked a second time because the Start that may just have run can disable or destroy
        // the component.
        if (!c->IsAlive() || !c->IsActiveAndEnabled()) continue;
        PointerEventData& data = state.data;
        switch (hook) {
            case kHookPointerDown: c->OnPointerDown(data); break;
            case kHookPointerUp: c->OnPointerUp(data); break;
            case kHookTap: c->OnTap(data); break;
            case kHookBeginDrag: c->OnBeginDrag(data); break;
            case kHookDrag: c->OnDrag(data); break;
            case kHookEndDrag: c->OnEndDrag(data); break;
            default: break;
        }
        // The gesture changed hands or ended, or the target went away: the rest of the object's
        // handlers no longer own this event.
        if (!state.used || state.generation != generation || !targetRef) break;
    }
    // Gives nullptr when a handler destroyed the target, so callers never receive a dead object.
    return targetRef.Get();
}

void EventSystem::HandlePress(int finger, Vec2 position) {
    PointerState* state = nullptr;
    for (PointerState& s : pointers_) {
        if (!s.used) {
            state = &s;
            break;
        }
    }
    // With all slots taken the press is dropped, and the finger's later moves and release find no
    // slot and are ignored too.
    if (state == nullptr) return;
    *state = PointerState{};
    state->used = true;
    PointerEventData& data = state->data;
    data.pointerId = finger;
    data.position = position;
    data.pressPosition = position;
    RaycastResult hit;
    if (Raycast(position, hit)) {
        data.pressRaycast = hit;
        data.pressWorldPosition = hit.worldPosition;
        state->hit = hit.object;
        state->dragBase = hit.object;
    }
    SceneObject* start = state->hit.Get();
    SceneObject* press = Handler(start, kHookPointerDown);
    // An object that only handles taps still becomes pointerPress; the pointer-down delivery below
    // then finds no handler and does nothing.
    if (press == nullptr) press = Handler(start, kHookTap);
    // Set before the pointer-down delivery: a handler there may call TransferTouch, and a later
    // assignment would overwrite the new owner.
    if (SceneObject* drag = Handler(start, kDragHooks)) data.pointerDrag = drag->GetRef();
    if (press != nullptr) {
        data.pointerPress = press->GetRef();
        Deliver(*state, press, kHookPointerDown);
    }
}

void EventSystem::HandleMove(PointerState& state, Vec2 position) {
    PointerEventData& data = state.data;
    data.delta = position - data.position;
    data.position = position;
    if (state.endedByCode || data.delta == Vec2(0.0f)) return;
    if (!data.dragging) {
        // Measured from the press position, not from the last move: at a threshold of 10, two
        // moves of 6 pixels in one direction add up to 12 and start the drag.
        if (glm::length(position - data.pressPosition) < DragThreshold()) return;
        // Cleared even when nothing handles drags, so a long slide over a tap-only object is no
        // tap.
        state.tapEligible = false;
        if (!data.pointerDrag) return;
        // Must be set before the delivery, so that a TransferTouch inside drag begin sees a
        // running drag and sends its drag end.
        data.dragging = true;
        const std::uint32_t generation = state.generation;
        // The receiver of drag begin can differ from the object found at press, which may handle
        // only another drag event. After a hand-over pointerDrag already names the new object and
        // is left alone.
        if (SceneObject* began = Deliver(state, state.dragBase.Get(), kHookBeginDrag); began != nullptr && state.generation == generation) {
            data.pointerDrag = began->GetRef();
        }
        // A hand-over inside the drag begin already started the new object's drag; the drag event
        // of this movement goes to it.
        if (!state.used || state.endedByCode || !data.dragging) return;
    }
    Deliver(state, state.dragBase.Get(), kHookDrag);
}

// Pointer up goes first, and the state is read again after it: an EndDrag in that handler
// suppresses both drag end and tap, and a hand-over redirects drag end to the new object. The tap
// bubbles from the hit object, not from pointerPress.
void EventSystem::HandleRelease(PointerState& state) {
    PointerEventData& data = state.data;
    const std::uint32_t generation = state.generation;
    if (data.pointerPress) Deliver(state, data.pointerPress.Get(), kHookPointerUp);
    if (!state.used) return;
    if (!state.endedByCode) {
        if (data.dragging) {
            Deliver(state, state.dragBase.Get(), kHookEndDrag);
        } else if (state.tapEligible && state.generation == generation) {
            Deliver(state, state.hit.Get(), kHookTap);
        }
    }
    state.used = false;
    // Clears the data handlers were given, so they must not keep a reference to it beyond the
    // gesture.
    state.data = PointerEventData{};
}

void EventSystem::TransferTouch(PointerEventData& data, SceneObject& newObject) {
    PointerState* state = StateOf(data);
    if (state == nullptr || !newObject.IsAlive()) return;
    // Makes a Deliver loop still running for this pointer stop once its current handler returns.
    ++state->generation;
    if (data.dragging && !state->endedByCode) {
        SceneObject* old = state->dragBase.Get();
        if (old != nullptr) Deliver(*state, old, kHookEndDrag);
        if (!state->used) return;
    }
    ++state->generation;
    // A hand-over after EndDrag revives the gesture, so drags flow again.
    state->endedByCode = false;
    state->tapEligible = false;
    state->hit = newObject.GetRef();
    state->dragBase = newObject.GetRef();
    data.pointerPress = newObject.GetRef();
    data.pointerDrag = newObject.GetRef();
    // Skips the threshold: the next move is delivered as a drag at once, even if the hand-over
    // came from a pointer-down handler. All fields are set before drag begin so that its handler
    // can hand over again.
    data.dragging = true;
    Deliver(*state, &newObject, kHookBeginDrag);
}

// Sends no event itself. The slot stays in use until the finger lifts, its position keeps
// updating, and pointer up is still delivered.
void EventSystem::EndDrag(PointerEventData& data) {
    PointerState* state = StateOf(data);
    if (state == nullptr) return;
    ++state->generation;
    state->endedByCode = true;
    state->tapEligible = false;
    data.dragging = false;
}

void EventSystem::OnPointerPhase() {
    // The flag lasts from this phase to the next, and several back presses in between count as
    // one.
    backPressed_ = backQueued_;
    backQueued_ = false;
    // Handlers may feed more input; it waits for the next frame.
    processing_.swap(queue_);
    queue_.clear();
    for (const RawEvent& e : processing_) {
        PointerState* state = Find(e.finger);
        switch (e.kind) {
            case RawEvent::Kind::Press:
                // A second press of a finger that is still down first ends the old gesture;
                // otherwise two slots would share one id and Find would reach only one of them.
                if (state != nullptr) HandleRelease(*state);
                HandlePress(e.finger, e.position);
                break;
            case RawEvent::Kind::Move:
                if (state != nullptr) HandleMove(*state, e.position);
                break;
            case RawEvent::Kind::Release:
                if (state != nullptr) HandleRelease(*state);
                break;
        }
    }
    processing_.clear();
}

void EventSystem::OnShutdown() {
    raycasters_.clear();
    canvasRaycasters_.clear();
}

void RegisterInputComponents(Registry& registry) {
    registry.Add<PhysicsRaycaster3D>("PhysicsRaycaster3D");
    registry.Add<PhysicsRaycaster2D>("PhysicsRaycaster2D");
}

}  // namespace platform
