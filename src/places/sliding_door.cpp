/*
 * Keeps track of two sliding doors and of what can be touched around them. A tap flips the side of
 * one door, which then calls the controller; the controller compares both sides and switches tap
 * areas and shelf colliders to match. The sides live on the doors, and the controller reads them
 * afresh at each slide.
 */
#include "places/sliding_door.h"

#include "interaction/touch_event.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"

namespace Kestrova::Quennet {

void SlidingDoorController::Describe(platform::Schema<SlidingDoorController>& s) {
    s.Field("controllerSide", &SlidingDoorController::controllerSide,
            "0: the left door leads (its tap area always on); else the right door does");
    s.Field("leftDoor", &SlidingDoorController::leftDoor, "the left door");
    s.Field("rightDoor", &SlidingDoorController::rightDoor, "the right door");
    s.Field("leftStorages", &SlidingDoorController::leftStorages, "the shelves behind the left half");
    s.Field("rightStorages", &SlidingDoorController::rightStorages, "the shelves behind the right half");
    s.Field("onDoorSlidedClip", &SlidingDoorController::onDoorSlidedClip, "played each time a door slides");
}

void SlidingDoorController::SetCollidersEnabled(const std::vector<platform::Ref<platform::SceneObject>>& storages,
                                                bool enabled) {
    std::vector<platform::Ref<platform::Collider>> colliders;
    for (const platform::Ref<platform::SceneObject>& storage : storages) {
        const platform::SceneObject* object = storage.Get();
        if (object == nullptr) continue;
        // One scratch list serves all the storages, so it is emptied to keep one shelf's colliders
        // out of the next pass.
        colliders.clear();
        object->GetComponentsInChildren<platform::Collider>(colliders);
        for (const platform::Ref<platform::Collider>& collider : colliders) {
            if (platform::Collider* c = collider.Get()) c->SetEnabled(enabled);
        }
    }
}

void SlidingDoorController::Start() {
    // Both halves start closed whatever the doors' sides are; OnDoorSlided is what opens one.
    SetCollidersEnabled(leftStorages, false);
    SetCollidersEnabled(rightStorages, false);
}

void SlidingDoorController::OnDoorSlided() {
    SlidingDoorTapReaction* left = leftDoor.Get();
    SlidingDoorTapReaction* right = rightDoor.Get();
    // The rules below compare the two sides, so with one door missing nothing is switched and no
    // clip plays.
    if (left == nullptr || right == nullptr) return;
    // Doors at opposite ends can both be tapped; at the same end only the leading door can. With
    // controllerSide 0, left at 0 and right at 1, tapping left puts both at 1: the right tap area
    // goes off and the left shelves open.
    const bool apart = left->side != right->side;
    if (controllerSide == 0) {
        left->SetTapDetector(true);
        right->SetTapDetector(apart);
    } else {
        right->SetTapDetector(true);
        left->SetTapDetector(apart);
    }
    if (onDoorSlidedClip) PlayEffectsClip(onDoorSlidedClip);
    // Both doors at 1 uncover the left half and both at 0 the right. Doors apart close both
    // halves.
    SetCollidersEnabled(leftStorages, left->side == 1 && right->side == 1);
    SetCollidersEnabled(rightStorages, left->side == 0 && right->side == 0);
}

void SlidingDoorTapReaction::Describe(platform::Schema<SlidingDoorTapReaction>& s) {
    s.Interface<IFeedbackAction>();
    s.Field("slidingDoorController", &SlidingDoorTapReaction::slidingDoorController, "the doors' controller");
    s.Field("tapDetector", &SlidingDoorTapReaction::tapDetector, "the door's tap area");
    s.Field("side", &SlidingDoorTapReaction::side, "0 or 1: which end of the track the door is at");
}

void SlidingDoorTapReaction::PlayFeedbackAction(platform::PointerEventData*) {
    // Flips between 0 and 1, and relies on side holding one of those. It must happen before the
    // call below, which reads the new value.
    side = 1 - side;
    if (SlidingDoorController* controller = slidingDoorController.Get()) controller->OnDoorSlided();
}

void SlidingDoorTapReaction::SetTapDetector(bool isEnabled) {
    if (platform::Collider* detector = tapDetector.Get()) detector->SetEnabled(isEnabled);
}

}  // namespace Kestrova::Quennet
