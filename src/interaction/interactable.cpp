/*
 * Lets the player pick an object up, pull it along with the finger and drop it on a receiver.
 * Awake and Start collect the body, colliders, view and touch reactions that the later steps use.
 * OnBeginDrag frees the body from gravity and poses the view, each accepted OnDrag records the
 * finger and refreshes the receivers under the object, and FixedUpdate turns the recorded position
 * into a body velocity. OnEndDrag and CancelDrag both finish in EndDragNow, which undoes the
 * set-up and offers the object to the receivers. The busy flag hands the object to other code,
 * even in mid-drag.
 */
#include "interaction/interactable.h"

#include <algorithm>

#include "characters/character_outfit.h"
#include "characters/character_property.h"
#include "characters/food_and_drink.h"
#include "characters/wearable_property.h"
#include "core/game_manager.h"
#include "core/scene_sound.h"
#include "interaction/interactable_property.h"
#include "interaction/receiver_reaction.h"
#include "interaction/storable_property.h"
#include "interaction/touch_event.h"
#include "navigation/navigation_context.h"
#include "platform/data/registry.h"
#include "platform/input/event_system.h"
#include "platform/input/pointer_event_data.h"
#include "platform/math/euler.h"
#include "platform/math/random.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/scene/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace Kestrova::Quennet {

namespace {
using platform::Ref;
using platform::Vec3;
using Navigation::CameraNavigationController;
using Navigation::SceneNavigationController;

constexpr float kPoseSeconds = 0.2f;
constexpr float kTouchRaise = 0.06f;   // of the screen height, so the finger does not hide the object
// Enters only the distance measured in GetDragDestination; the point on the finger's ray is not
// itself raised by it.
constexpr float kDestinationLift = 7.0f;
constexpr float kEdgeFraction = 0.1f;
constexpr float kTopFraction = 0.9f;
constexpr float kMinDepth = 8.0f;
constexpr float kMaxDepth = 11.5f;
constexpr float kThrowKeep = 0.05f;
constexpr float kThrowPush = 2.0f;

// One material shared by all interactables, made by the first Awake that finds a physics service
// and empty until then.
Ref<platform::PhysicsMaterial> g_draggingMaterial;

Ref<platform::Collider> ColliderAt(platform::Node& root, std::string_view path) {
    platform::Node* node = root.Find(path);
    return node != nullptr ? node->Object().GetComponent<platform::Collider>() : Ref<platform::Collider>();
}
}  // namespace

void Interactable::Describe(platform::Schema<Interactable>& s) {
    s.Field("interactableType", &Interactable::interactableType, "kind of object, for receivers that accept only some");
    s.Field("onDragClip", &Interactable::onDragClip, "played when a drag begins; the scene's OnDrag when empty");
    s.Field("onDropClip", &Interactable::onDropClip, "played when a drag ends; the scene's OnDrop when empty");
    s.Field("scaleOnDrag", &Interactable::scaleOnDrag, "local scale of the view while dragged");
    s.Field("rotationOnDrag", &Interactable::rotationOnDrag, "local rotation of the view while dragged",
            platform::FieldHint::EulerDegrees);
    s.Field("deltaOnDrag", &Interactable::deltaOnDrag, "world offset added to the drag destination");
    s.Field("scaleOnDrop", &Interactable::scaleOnDrop, "local scale of the view after a drop");
    s.Field("rotationOnDrop", &Interactable::rotationOnDrop, "local rotation of the view after a drop",
            platform::FieldHint::EulerDegrees);
    s.Field("randomRotation", &Interactable::randomRotation, "randomise the Y angle of the drop rotation within [-Y, Y]");
    s.Field("interactionRadius", &Interactable::interactionRadius, "radius of the receiver search, world units");
    s.Method("SetBusy", &Interactable::SetBusy);
    s.Method("LookAtCamera", &Interactable::LookAtCamera);
}

Ref<platform::PhysicsMaterial> Interactable::draggingMaterial() { return g_draggingMaterial; }

void Interactable::Awake() {
    platform::SceneObject& root = Object();
    platform::Node& node = GetNode();
    interactableRigidbody_ = root.GetComponent<platform::Rigidbody>();
    surfaceCollider_ = ColliderAt(node, "SurfaceCollider");
    betweenInteractablesCollider_ = ColliderAt(node, "BetweenInteractablesCollider");
    if (platform::Node* viewNode = node.FindChild("View")) view_ = viewNode->Object().GetRef();
    // The point used to search for receivers and sort them: the InteractionTarget child if there
    // is one, else the view. With neither, TargetPosition falls back to the root.
    if (platform::Node* target = node.FindChild("InteractionTarget")) {
        interactionTarget_ = target->GetRef();
    } else if (platform::SceneObject* v = view_.Get()) {
        interactionTarget_ = v->GetNode().GetRef();
    }
    touchDetector_ = ColliderAt(node, "TouchDetector");
    if (!touchDetector_) touchDetector_ = ColliderAt(node, "View/PhysicTouchDetectors/TouchDetector");

    // A missing part is reported but does not stop the object from working: the drag code tests
    // the body, view and colliders before each use and skips the steps that need them.
    if (!interactableRigidbody_) platform::Log::Warning("Interactable doesn't have a Rigidbody", &root);
    if (!view_) platform::Log::Warning("Interactable doesn't have a View child", &root);
    if (!surfaceCollider_) platform::Log::Warning("Interactable doesn't have a SurfaceCollider child", &root);
    if (!betweenInteractablesCollider_) {
        platform::Log::Warning("Interactable doesn't have a BetweenInteractablesCollider child", &root);
    }
    if (!touchDetector_) platform::Log::Warning("Interactable doesn't have a TouchDetector child", &root);

    wearable_ = root.GetComponent<WearableProperty>();
    storable_ = root.GetComponent<StorableProperty>();
    outfit_ = root.GetComponent<OutfitProperty>();
    root.GetComponents<CharacterInteraction>(characterInteractions_);
    disposable_ = root.GetComponent<DisposableProperty>();
    edible_ = root.GetComponent<EdibleProperty>();
    drinkable_ = root.GetComponent<DrinkableProperty>();
    character_ = root.GetComponent<CharacterProperty>();

    // Read once, before any drag has moved the view to the top layer; EndDragNow puts this value
    // back.
    oldLayer_ = view_ ? view_->Layer() : root.Layer();
    onTopLayer_ = 31;
    noShadowLayer_ = 22;
    // Must be read before a drag swaps in the shared material, since EndDragNow restores the
    // collider from this copy.
    if (platform::Collider* surface = surfaceCollider_.Get()) surfaceMaterial_ = surface->Material();

    if (!g_draggingMaterial) {
        if (platform::Physics* physics = GetWorld().Service<platform::Physics>()) {
            // Minimum makes the smaller friction of a contact count: 0 against a surface of 0.6
            // gives 0, so the held object slides along instead of sticking.
            g_draggingMaterial = physics->CreateMaterial({.dynamicFriction = 0.0f,
                                                          .staticFriction = 0.0f,
                                                          .bounciness = 0.0f,
                                                          .frictionCombine = platform::PhysicsCombine::Minimum,
                                                          .bounceCombine = platform::PhysicsCombine::Average});
        }
    }
    // Capacity for every hit the search can return, so drag events never allocate.
    receiverReactions_.reserve(kReceiverHitCapacity);
}

void Interactable::Start() {
    // Climbs from the object to the top of its hierarchy, so reactions on ancestors take part too.
    // The loop relies on GetComponents adding to the vector rather than replacing what it holds.
    for (const platform::Node* n = &GetNode(); n != nullptr; n = n->Parent()) {
        n->Object().GetComponents<TouchEvent>(touchReactions_);
    }
    // Lower numbers are asked first. The sort is stable, so on equal numbers the nearer object
    // wins: priorities 2 on the object, 1 on its parent and 2 on its grandparent are asked as
    // parent, object, grandparent.
    std::stable_sort(touchReactions_.begin(), touchReactions_.end(),
                     [](const Ref<TouchEvent>& a, const Ref<TouchEvent>& b) {
                         return a->reactionPriority() < b->reactionPriority();
                     });
    // Subscribes only if a manager exists by now; there is no later attempt, and without it a
    // change to the title screen does not end a drag.
    if (const Ref<GameManager> manager = GameManager::instance()) {
        manager->gameStateChanged.Subscribe(*this, &Interactable::OnGameStateChanged);
    }
}

void Interactable::OnGameStateChanged() {
    const Ref<GameManager> manager = GameManager::instance();
    if (manager && manager->gameState() == GameState::GameTitle) CancelDrag(nullptr);
}

// Calls one TouchEvent member, given as a member pointer, on the reactions in priority order and
// stops at the first that returns true; those after it never hear of that phase. Each phase starts
// again from the top of the list. References are resolved one by one, so a reaction that is gone
// is skipped.
template <class Phase>
void Interactable::Dispatch(Phase phase, platform::PointerEventData* data) {
    for (const Ref<TouchEvent>& reaction : touchReactions_) {
        if (TouchEvent* r = reaction.Get()) {
            if ((r->*phase)(data)) return;
        }
    }
}

void Interactable::OnTap(platform::PointerEventData& eventData) {
    // Only a drag blocks taps; a busy object still passes them to its reactions.
    if (isDragging_) return;
    Dispatch(&TouchEvent::OnTouchTap, &eventData);
}

void Interactable::OnBeginDrag(platform::PointerEventData& eventData) {
    // A second finger on an object already held gets nothing: the first finger keeps the drag.
    if (isBusy_ || isDragging_) return;
    isDragging_ = true;
    dragPointerId_ = eventData.pointerId;
    draggingVelocity_ = Vec3(0.0f);
    touchScreenPosition_ = Vec3(0.0f);
    if (platform::SceneObject* v = view_.Get()) SetViewLayer(*v, onTopLayer_);
    if (platform::Collider* surface = surfaceCollider_.Get()) surface->SetMaterial(g_draggingMaterial);
    if (platform::Collider* between = betweenInteractablesCollider_.Get()) between->SetEnabled(false);
    if (platform::Rigidbody* body = interactableRigidbody_.Get()) {
        // FixedUpdate sets the velocity itself while dragging, and gravity would keep adding to
        // it. Spin left over from a fall would turn the object away from the heading LookAtCamera
        // is about to give it.
        body->SetUseGravity(false);
        body->SetAngularVelocity(Vec3(0.0f));
    }
    LookAtCamera();
    if (onDragClip) {
        PlayEffectsClip(onDragClip);
    } else if (const Ref<SceneSound> sounds = SceneSound::instance()) {
        PlayEffectsClip(sounds->OnDrag);
    }
    // EndDragNow leaves the previous drag's receivers in the list. If they stayed, the first
    // FindReceivers would send another OnDragExit to those no longer under the object.
    receiverReactions_.clear();
    frameCount_ = 0;
    Dispatch(&TouchEvent::OnTouchStarted, &eventData);

    KillPoseTweens();
    platform::SceneObject* v = view_.Get();
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    // The view is looked up after the reactions have run, and isDragging_ is tested again, because
    // a reaction to OnTouchStarted may have ended the drag; the drag pose is then not started.
    if (v == nullptr || tweens == nullptr || !isDragging_) return;
    const platform::TweenDef def{.duration = kPoseSeconds, .ease = platform::Ease::OutQuad};
    scaleTween_ = tweens->Scale(v->GetNode(), scaleOnDrag, def);
    rotationTween_ = tweens->LocalRotate(v->GetNode(), platform::Euler(rotationOnDrag), def);
    movementTween_ = tweens->LocalMove(v->GetNode(), Vec3(0.0f), def);
}

void Interactable::OnDrag(platform::PointerEventData& eventData) {
    if (isBusy_ || !isDragging_ || eventData.pointerId != dragPointerId_) return;
    // Switching allowDrag off ends a drag in progress at its next drag event. Without a
    // GameDelegate dragging is allowed.
    if (const Ref<GameDelegate> game = GameDelegate::instance(); game && !game->allowDrag) {
        CancelDrag(&eventData);
        return;
    }
    const float height = static_cast<float>(GetWorld().Settings().screenHeight);
    // On a screen 1000 pixels high, a finger at y 400 is recorded as 460. FixedUpdate reads this
    // value between events.
    touchScreenPosition_ = Vec3(eventData.position.x, eventData.position.y + kTouchRaise * height, 0.0f);
    FindReceivers();
    Dispatch(&TouchEvent::OnTouchDrag, &eventData);
    // Counted last, so during the first drag event reactions still read frameCount() as 0.
    ++frameCount_;
}

// Casts a sphere from the camera through the interaction target, so receivers in line with the
// object as the player sees it are found, in front of it or behind. Receivers that fell out are
// told first, then the list is rebuilt by distance, then each receiver in it is asked whether it
// would react. Without a camera or physics there are no hits, and the previous receivers all get
// their exit.
void Interactable::FindReceivers() {
    receiverHits_ = emptyHits_;
    const Ref<SceneNavigationController> navigation = SceneNavigationController::instance();
    platform::Node* cameraNode = navigation ? navigation->cameraTransform.Get() : nullptr;
    platform::Physics* physics = GetWorld().Service<platform::Physics>();
    int hitCount = 0;
    const Vec3 target = TargetPosition();
    if (cameraNode != nullptr && physics != nullptr) {
        const Vec3 origin = cameraNode->Position();
        const Vec3 toTarget = target - origin;
        const float length = glm::length(toTarget);
        // A target exactly at the camera has no direction, and dividing by its length of 0 would
        // give an invalid one; the search then counts as no hits.
        if (length > 0.0f) {
            // The mask 8192 is 1 << 13, the bit of reactionLayer, so colliders on other layers are
            // not hit.
            const platform::PhysicsQuery query{.origin = origin,
                                               .direction = toTarget / length,
                                               .maxDistance = kReceiverSearchDistance,
                                               .layerMask = layerMaskForReceiversRaycast};
            hitCount = physics->SphereCastAll(query, interactionRadius, receiverHits_);
        }
    }
    const std::span<const platform::RaycastHit> hits(receiverHits_.data(), static_cast<std::size_t>(hitCount));

    for (const Ref<ReceiverReaction>& previous : receiverReactions_) {
        const bool stillUnder = std::any_of(hits.begin(), hits.end(), [&](const platform::RaycastHit& hit) {
            const platform::Collider* c = hit.collider.Get();
            return c != nullptr && c->Object().GetComponent<ReceiverReaction>() == previous;
        });
        if (stillUnder) continue;
        if (ReceiverReaction* r = previous.Get()) {
            const Ref<Interactable> self(this, Handle());
            r->OnDragExit(self);
            // Resolved again because OnDragExit may have destroyed the receiver.
            if (ReceiverReaction* still = previous.Get()) still->SetInteractableToReact({});
        }
    }

    receiverReactions_.clear();
    // distances[i] belongs to receiverReactions_[i]. The capacity is enough because each hit adds
    // at most one receiver.
    std::array<float, kReceiverHitCapacity> distances{};
    const platform::Node& root = GetNode();
    for (const platform::RaycastHit& hit : hits) {
        const platform::Collider* c = hit.collider.Get();
        if (c == nullptr) continue;
        // The object's own receivers (a character's body parts) never receive the object itself.
        if (c->GetNode().Parent() == &root) continue;
        Ref<ReceiverReaction> receiver = c->Object().GetComponent<ReceiverReaction>();
        if (!receiver) {
            platform::Log::WarningOnce("Interactable.ReceiverWithoutReaction",
                                       "Receiver collider on layer 13 has no ReceiverReaction on its object; add one",
                                       &c->Object());
            continue;
        }
        // A receiver hit through several colliders is offered the object once.
        if (std::find(receiverReactions_.begin(), receiverReactions_.end(), receiver) != receiverReactions_.end()) continue;
        // Insertion keeps the list sorted by distance (ties in hit order) without allocating.
        const float distance = glm::distance(target, receiver->GetNode().Position());
        std::size_t at = receiverReactions_.size();
        receiverReactions_.push_back(receiver);
        // With distances 1, 3, 5 and a new 2, the 5 moves to slot 3, the 3 to slot 2, and the new
        // receiver lands in slot 1. The strict comparison leaves an earlier receiver at the same
        // distance in front.
        while (at > 0 && distances[at - 1] > distance) {
            receiverReactions_[at] = receiverReactions_[at - 1];
            distances[at] = distances[at - 1];
            --at;
        }
        receiverReactions_[at] = receiver;
        distances[at] = distance;
    }

    const Ref<Interactable> self(this, Handle());
    for (std::size_t i = 0; i < receiverReactions_.size(); ++i) {
        // Copied: a receiver's call may end the drag and change the list.
        const Ref<ReceiverReaction> receiver = receiverReactions_[i];
        ReceiverReaction* r = receiver.Get();
        if (r != nullptr && r->CheckReactionConditions(self)) {
            if (ReceiverReaction* still = receiver.Get()) still->SetInteractableToReact(self);
        }
        if (i >= receiverReactions_.size()) break;
    }
}

void Interactable::FixedUpdate() {
    // Pulling starts only after the second drag event of the gesture. Before the first one
    // touchScreenPosition_ is still zero, and the object would be drawn towards a corner of the
    // screen.
    if (isDragging_) {
        // Busy during a drag: whoever set it holds the object now, so the finger no longer pulls it.
        if (frameCount_ <= 1 || isBusy_) return;
        const Vec3 destination = GetDragDestination();
        // The speed grows with the gap: 0.1 units away gives 2 units per second, which in a step
        // of 0.02 seconds covers 0.04 units. The object closes in without overshooting as long as
        // a step is shorter than 1/20 second.
        draggingVelocity_ = (destination - GetNode().Position()) * velocityStrength;
        if (platform::Rigidbody* body = interactableRigidbody_.Get()) body->SetVelocity(draggingVelocity_);
        const Ref<Interactable> self(this, Handle());
        bool captured = false;
        for (std::size_t i = 0; i < receiverReactions_.size(); ++i) {
            const Ref<ReceiverReaction> receiver = receiverReactions_[i];
            // The call stands to the left of ||, so receivers after a capture are still called,
            // nearest first, and learn of the capture from the second argument.
            if (ReceiverReaction* r = receiver.Get()) captured = r->OnDragOver(self, captured) || captured;
        }
        return;
    }
    ++rigidbodyFrameCount_;
    // Counts physics steps outside a drag and wakes the body on every 30th, so one that fell
    // asleep responds again to changes around it. At 50 steps a second that is every 0.6 seconds.
    if (rigidbodyFrameCount_ % kWakeUpSteps == 0) {
        if (platform::Rigidbody* body = interactableRigidbody_.Get()) body->WakeUp();
    }
}

// Takes the point on the finger's ray as far from the camera as the object (with its lift) is now,
// converts it to screen space to limit it in pixels and depth, and converts it back to world
// space.
Vec3 Interactable::GetDragDestination() {
    const Ref<SceneNavigationController> navigation = SceneNavigationController::instance();
    platform::Node* cameraNode = navigation ? navigation->cameraTransform.Get() : nullptr;
    platform::Camera* camera = navigation ? navigation->mainCamera.Get() : nullptr;
    const Vec3 rootPosition = GetNode().Position();
    // Returning the object's own position makes the gap in FixedUpdate zero, so without a camera
    // the object stands still.
    if (cameraNode == nullptr || camera == nullptr) return rootPosition;

    const Vec3 raised = rootPosition + Vec3(0.0f, kDestinationLift, 0.0f);
    const float distance = glm::distance(cameraNode->Position(), raised);
    const platform::Ray ray = camera->ScreenPointToRay(platform::Vec2(touchScreenPosition_));
    Vec3 screen = camera->WorldToScreenPoint(ray.origin + ray.direction * distance);

    const float width = static_cast<float>(camera->PixelWidth());
    const float height = static_cast<float>(camera->PixelHeight());
    const Ref<CameraNavigationController> edges = CameraNavigationController::instance();
    const Ref<Interactable> self(this, Handle());
    // The outer tenth on each side is closed to the object and reported to the camera controller,
    // -1 for left and 1 for right. In a view 1000 pixels wide, x 40 becomes 100 and x 950 becomes
    // 900; anything between 100 and 900 reports that the edge was left.
    if (screen.x < kEdgeFraction * width) {
        if (edges) edges->InteractableIsOnScreenEdge(self, -1);
        screen.x = kEdgeFraction * width;
    } else if (screen.x > (1.0f - kEdgeFraction) * width) {
        if (edges) edges->InteractableIsOnScreenEdge(self, 1);
        screen.x = (1.0f - kEdgeFraction) * width;
    } else if (edges) {
        edges->InteractableExitFromScreenEdge();
    }
    screen.y = std::clamp(screen.y, 0.0f, kTopFraction * height);
    // For a screen point z is the depth in front of the camera, so this keeps the object between 8
    // and 11.5 units away.
    screen.z = std::clamp(screen.z, kMinDepth, kMaxDepth);
    // The offset is added after the limits, so it can carry the object past them.
    return camera->ScreenToWorldPoint(screen) + deltaOnDrag;
}

void Interactable::OnEndDrag(platform::PointerEventData& eventData) {
    // Another finger's release must not drop the object, so the pointer has to match the one that
    // began the drag.
    if (eventData.pointerId == dragPointerId_) EndDragNow();
}

// Does not look at the event data, so null is fine. The finger may still be down afterwards; its
// further drag events are ignored because isDragging_ is false.
void Interactable::CancelDrag(platform::PointerEventData*) {
    if (isDragging_) EndDragNow();
}

void Interactable::EndDragNow() {
    if (!isDragging_) return;
    // Busy now means something took the object over during the drag: the gesture still ends, but
    // the body, the drop and the pose stay with the taker.
    const bool takenOver = isBusy_;
    // Cleared before any reaction or receiver is called, so a CancelDrag from one of them finds no
    // drag to end, and a receiver that takes the object can begin a new one.
    isDragging_ = false;
    dragPointerId_ = -1;
    if (platform::SceneObject* v = view_.Get()) SetViewLayer(*v, oldLayer_);
    if (platform::Collider* surface = surfaceCollider_.Get()) surface->SetMaterial(surfaceMaterial_);
    if (platform::Collider* between = betweenInteractablesCollider_.Get()) between->SetEnabled(true);
    // A cancelled drag may have no event, so both end phases pass null and their handlers must
    // accept it. This one runs before the receivers are asked, OnTouchEnded after.
    Dispatch(&TouchEvent::OnTouchWillEnd, nullptr);
    if (!takenOver) {
        platform::Rigidbody* body = interactableRigidbody_.Get();
        if (body != nullptr) body->SetUseGravity(true);
        if (onDropClip) {
            PlayEffectsClip(onDropClip);
        } else if (const Ref<SceneSound> sounds = SceneSound::instance()) {
            PlayEffectsClip(sounds->OnDrop);
        }
        if ((body = interactableRigidbody_.Get()) != nullptr) {
            if (frameCount_ < kThrowDragEvents) {
                body->SetVelocity(Vec3(0.0f));
            } else {
                // A body moving at 10 units per second keeps 0.5 of that and gains 2 along the
                // root's forward, which LookAtCamera turned to the camera's heading when the drag
                // began.
                body->SetVelocity(body->Velocity() * kThrowKeep + GetNode().Forward() * kThrowPush);
            }
        }
    }

    const Ref<Interactable> self(this, Handle());
    Ref<ReceiverReaction> accepted;
    // A copy: receivers that take the object may start another drag of it.
    const std::vector<Ref<ReceiverReaction>> offered = receiverReactions_;
    for (const Ref<ReceiverReaction>& receiver : offered) {
        ReceiverReaction* r = receiver.Get();
        if (r == nullptr) continue;
        // The nearest receiver that returns true gets the object. If the first of three refuses
        // and the second accepts, the first gets OnDragExit, and so does the third without being
        // asked. After a takeover none is asked and all get the exit.
        if (!takenOver && !accepted && r->OnDropOver(self)) {
            accepted = receiver;
            continue;
        }
        if (ReceiverReaction* still = receiver.Get()) still->OnDragExit(self);
    }
    // A separate pass, so no receiver's interactable is cleared here until the whole list has had
    // its drop or exit call. The one that accepted is cleared as well.
    for (const Ref<ReceiverReaction>& receiver : offered) {
        if (ReceiverReaction* r = receiver.Get()) r->SetInteractableToReact({});
    }
    Dispatch(&TouchEvent::OnTouchEnded, nullptr);

    KillPoseTweens();
    Vec3 dropRotation = rotationOnDrop;
    // A rotationOnDrop.y of 30 gives an angle between -30 and 30; x and z are used as set.
    if (randomRotation) dropRotation.y = GetWorld().GetRandom().Range(-rotationOnDrop.y, rotationOnDrop.y);
    platform::SceneObject* v = view_.Get();
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    // Tests isBusy_ afresh instead of takenOver: a receiver may have marked the object busy while
    // accepting it, and the drop pose must not override the one it gives.
    if (!isBusy_ && v != nullptr && tweens != nullptr) {
        const platform::TweenDef def{.duration = kPoseSeconds, .ease = platform::Ease::OutQuad};
        scaleTween_ = tweens->Scale(v->GetNode(), scaleOnDrop, def);
        rotationTween_ = tweens->LocalRotate(v->GetNode(), dropRotation, def, platform::RotateMode::Shortest);
        movementTween_ = tweens->LocalMove(v->GetNode(), Vec3(0.0f), def);
    }
    draggingVelocity_ = Vec3(0.0f);
    touchScreenPosition_ = Vec3(0.0f);
    rigidbodyFrameCount_ = 0;
}

void Interactable::KillPoseTweens() {
    scaleTween_.Kill();
    rotationTween_.Kill();
    movementTween_.Kill();
}

Vec3 Interactable::TargetPosition() const {
    if (const platform::Node* target = interactionTarget_.Get()) return target->Position();
    return GetNode().Position();
}

void Interactable::LookAtCamera() {
    const Ref<SceneNavigationController> navigation = SceneNavigationController::instance();
    const platform::Node* cameraNode = navigation ? navigation->cameraTransform.Get() : nullptr;
    if (cameraNode == nullptr) return;
    // Only the yaw is taken: a camera pitched 30 and turned 90 degrees leaves the root upright and
    // turned 90.
    GetNode().SetRotation(platform::AngleAxis(cameraNode->LocalEulerAngles().y, Vec3(0.0f, 1.0f, 0.0f)));
}

void Interactable::SetViewLayer(platform::SceneObject& obj, int newLayer) {
    const auto keeps = [](const platform::SceneObject& o) {
        // The receiver search hits layer 13 only, so a receiver moved off it could not be found. A
        // kept object does not end the walk; its children are still visited.
        return o.Layer() == touchLayer || o.Layer() == reactionLayer;
    };
    if (!keeps(obj)) obj.SetLayer(newLayer);
    for (platform::Node* childNode : obj.GetNode().Children()) {
        platform::SceneObject& child = childNode->Object();
        if (const Ref<Interactable> held = child.GetComponent<Interactable>()) {
            // Moves only the held object's view and then skips the rest of its hierarchy, so its
            // root and the colliders outside the view stay on their layers.
            if (platform::SceneObject* heldView = held->view().Get()) SetViewLayer(*heldView, newLayer);
            continue;
        }
        if (!keeps(child)) child.SetLayer(newLayer);
        SetViewLayer(child, newLayer);
    }
}

void Interactable::TransferTouch(platform::PointerEventData& eventData, platform::SceneObject& newTouchObject) {
    platform::EventSystem::Of(newTouchObject.GetWorld()).TransferTouch(eventData, newTouchObject);
}

}  // namespace Kestrova::Quennet
