/*
 * Finds the physics collider under a screen point. An enabled caster is registered with the
 * EventSystem; its Raycast builds a ray from the Camera on its own object, asks the Physics
 * service for a hit within the event mask and copies that into the RaycastResult. When Raycast
 * returns false, hit is left untouched, so callers may read it only after true.
 */
#include "platform/input/raycasters.h"

#include <algorithm>

#include "platform/data/registry.h"
#include "platform/input/event_system.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/scene/log.h"
#include "platform/scene/scene_object.h"

namespace platform {

void PointerRaycaster::Describe(Schema<PointerRaycaster>& s) {
    s.Field("eventMask", &PointerRaycaster::eventMask_, "layers this caster sees (bit i: layer i)");
}

PointerRaycaster::~PointerRaycaster() {
    // OnDisable leaves events_ set, so a caster disabled earlier asks for removal a second time
    // here; RemoveRaycaster has to accept a caster it no longer lists.
    if (events_ != nullptr) events_->RemoveRaycaster(*this);
}

void PointerRaycaster::OnEnable() {
    events_ = GetWorld().Service<EventSystem>();
    if (events_ != nullptr) events_->AddRaycaster(*this);
}

void PointerRaycaster::OnDisable() {
    if (events_ != nullptr) events_->RemoveRaycaster(*this);
}

Camera* PointerRaycaster::FindCamera() {
    // An empty reference is looked up again on each call, so a Camera added after a failed lookup
    // is found by the next one.
    if (!camera_) camera_ = Object().GetComponent<Camera>();
    if (!camera_) {
        Log::WarningOnce("PointerRaycaster.NoCamera", "A ray caster needs a Camera on its object; add one", &Object());
        return nullptr;
    }
    return camera_.Get();
}

void PhysicsRaycaster3D::Describe(Schema<PhysicsRaycaster3D>& s) { s.Base<PointerRaycaster>(); }

bool PhysicsRaycaster3D::Raycast(Vec2 screen, RaycastResult& hit) {
    Camera* camera = FindCamera();
    Physics* physics = GetWorld().Service<Physics>();
    if (camera == nullptr || physics == nullptr) return false;
    const Ray ray = camera->ScreenPointToRay(screen);
    RaycastHit found;
    // The ray starts at the near plane, so its reach is far minus near: planes at 0.5 and 100 give
    // 99.5. The 0.001 floor keeps the length positive when the planes coincide or are swapped.
    const PhysicsQuery query{.origin = ray.origin,
                             .direction = ray.direction,
                             .maxDistance = std::max(camera->farClipPlane - camera->nearClipPlane, 0.001f),
                             .layerMask = EventMask()};
    if (!physics->Raycast(query, found) || !found.collider) return false;
    hit.object = found.collider->Object().GetRef();
    hit.worldPosition = found.point;
    hit.worldNormal = found.normal;
    hit.distance = found.distance;
    hit.raycaster = GetRef();
    hit.camera = camera->Object().GetComponent<Camera>();
    return true;
}

void PhysicsRaycaster2D::Describe(Schema<PhysicsRaycaster2D>& s) { s.Base<PointerRaycaster>(); }

bool PhysicsRaycaster2D::Raycast(Vec2 screen, RaycastResult& hit) {
    Camera* camera = FindCamera();
    Physics* physics = GetWorld().Service<Physics>();
    if (camera == nullptr || physics == nullptr) return false;
    const Ray ray = camera->ScreenPointToRay(screen);
    Raycast2DHit found;
    if (!physics->Raycast2D(ray.origin, ray.direction, std::max(camera->farClipPlane - camera->nearClipPlane, 0.001f),
                            EventMask(), found)) {
        return false;
    }
    hit.object = found.collider->Object().GetRef();
    hit.worldPosition = found.point;
    // Unlike the 3D caster, this reports no surface normal from the hit: the normal points back
    // against the camera's view, however the collider is turned.
    hit.worldNormal = -camera->GetNode().Forward();
    hit.distance = found.distance;
    hit.raycaster = GetRef();
    hit.camera = camera->Object().GetComponent<Camera>();
    return true;
}

}  // namespace platform
