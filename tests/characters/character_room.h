/*
 * Writes scene text for characters, seats and lockable things, and builds a play room from it for
 * the character tests. The JSON helpers return bare objects, so callers put the commas between
 * them and join the pieces into one string. CharacterRoom passes that string to PlayRoom together
 * with the function that registers the test components, then loads the clips the tests listen for.
 * After that, tests find characters by name wherever they have been moved, drive them with the
 * room's finger, and read what RecordingCaptorReactor wrote down about a seat.
 */
#pragma once
// Characters and seats in scene text for the character tests, in the interaction tests' play room.
#include <string>
#include <vector>

#include "characters/character_captor.h"
#include "characters/character_captor_reactors.h"
#include "characters/character_property.h"
#include "characters/character_shadow_controller.h"
#include "characters/character_state_controller.h"
#include "core/scene_sound.h"
#include "interaction/logic_locker_collider.h"
#include "interaction/play_room.h"
#include "platform/animation/animator.h"

namespace Kestrova::Quennet::testing {

/// A character with a small rig: its root at its feet, a 1.6-unit body, the eye and mouth views, two
/// hands, the receivers, a shadow. settings go into CharacterProperty (each starting with a comma);
/// skip names rig references left out ("containerMouth" ...).
inline std::string CharacterJson(const std::string& name, Vec3 position, const std::string& settings = "",
                                 const std::vector<std::string>& skip = {}, const std::string& components = "") {
    // Writes one reference with its leading comma, so that calls can be chained after the gender.
    // For Ana, containerMouth becomes , "containerMouth": "Ana/View/Head/Mouth". A field listed in
    // skip yields nothing, which leaves the reference unset while the child object still exists.
    const auto ref = [&](const std::string& field, const std::string& path) -> std::string {
        for (const std::string& s : skip) {
            if (s == field) return "";
        }
        return R"(, ")" + field + R"(": ")" + name + "/" + path + "\"";
    };
    // The settings follow the default age and gender, so a test that passes characterAge writes
    // that key a second time and relies on the later value. The normal eyes are the one face view
    // that starts active. The touch spheres sit at z -0.6: a hand's reaches to -0.8 and the face's
    // to -0.9, both in front of the body's touch box, which ends at -0.5.
    return R"({"name": ")" + name + R"(", "transform": {"position": )" + Vec3Json(position) + R"(},
   "components": [{"type": "Rigidbody", "constraints": 112}, {"type": "Interactable", "interactableType": "Character"},
     {"type": "CharacterProperty", "characterAge": "Adult", "characterGender": "Female")" +
           ref("containerEyesNormal", "View/Head/EyesNormal") + ref("containerEyesSmile", "View/Head/EyesSmile") +
           ref("containerEyesSuprise", "View/Head/EyesSurprise") + ref("containerEyesSick", "View/Head/EyesSick") +
           ref("containerMouth", "View/Head/Mouth") + ref("containerMouthSick", "View/Head/MouthSick") +
           ref("containerHead", "View/Head") + ref("containerHandL", "View/HandL") + ref("containerHandR", "View/HandR") +
           ref("headReceiver", "HeadReceiver") + ref("bodyReceiver", "BodyReceiver") + ref("faceReceiver", "FaceReceiver") +
           ref("leftArmReceiver", "LeftArmReceiver") + ref("rightArmReceiver", "RightArmReceiver") +
           ref("touchDetectorLeftHand", "View/HandL/Touch") + ref("touchDetectorRightHand", "View/HandR/Touch") +
           ref("touchDetectorFace", "View/Head/FaceTouch") + settings + R"(},
     {"type": "CharacterStateController"}, {"type": "CharacterVoices"}, {"type": "CharacterTouchEvents"},
     {"type": "CharacterShadowController", "shadow": ")" + name + R"(/Shadow", "shadowScale": [1.2, 1, 1.2]})" +
           components + R"(],
   "children": [
     {"name": "View", "components": [{"type": "Animator", "controller": "animation/character.controller.json"},
                                     {"type": "CharacterAnimationEvents"}],
      "children": [
        {"name": "Head", "transform": {"position": [0, 1.3, 0]}, "children": [
          {"name": "EyesNormal"}, {"name": "EyesSmile", "active": false}, {"name": "EyesSurprise", "active": false},
          {"name": "EyesSick", "active": false}, {"name": "Mouth", "active": false}, {"name": "MouthSick", "active": false},
          {"name": "FaceTouch", "layer": 8, "transform": {"position": [0, 0, -0.6]}, "components": [{"type": "SphereCollider", "radius": 0.3, "isTrigger": true},
            {"type": "CharacterExtremityTouchDetector", "detectorBodyPart": "Face"}]}]},
        {"name": "HandL", "transform": {"position": [0.6, 0.8, 0]}, "children": [
          {"name": "Touch", "layer": 8, "transform": {"position": [0, 0, -0.6]}, "components": [{"type": "SphereCollider", "radius": 0.2, "isTrigger": true},
            {"type": "CharacterExtremityTouchDetector", "detectorBodyPart": "LeftArm"}]}]},
        {"name": "HandR", "transform": {"position": [-0.6, 0.8, 0]}, "children": [
          {"name": "Touch", "layer": 8, "transform": {"position": [0, 0, -0.6]}, "components": [{"type": "SphereCollider", "radius": 0.2, "isTrigger": true},
            {"type": "CharacterExtremityTouchDetector", "detectorBodyPart": "RightArm"}]}]}]},
     {"name": "SurfaceCollider", "components": [{"type": "BoxCollider", "size": [0.8, 1.6, 0.6], "center": [0, 0.8, 0]}]},
     {"name": "BetweenInteractablesCollider", "components": [{"type": "BoxCollider", "size": [0.7, 1.5, 0.5], "center": [0, 0.8, 0]}]},
     {"name": "TouchDetector", "layer": 8, "components": [{"type": "BoxCollider", "size": [1, 1.8, 1], "center": [0, 0.8, 0], "isTrigger": true}]},
     {"name": "HeadReceiver"}, {"name": "BodyReceiver"}, {"name": "FaceReceiver"},
     {"name": "LeftArmReceiver"}, {"name": "RightArmReceiver"},
     {"name": "Shadow", "transform": {"position": [0, 0.01, 0]}}]})";
}

/// A seat: a receiver box on the reaction layer, the seat pose, and a touch area with its locker.
/// settings go into CharacterCaptor, components after it (each starting with a comma).
inline std::string SeatJson(const std::string& name, Vec3 position, const std::string& settings = "",
                            const std::string& components = "", const std::string& children = "") {
    // The pose parent and the locker's target are paths that start with the seat's own name, so
    // the same name has to be used in all three places. The touch area is 1.2 deep against 1 for
    // the receiver box and so stands out 0.1 on both sides. Extra children go in after TouchArea
    // and need a leading comma. With the seat at height 1, Pose lies at 0.5.
    return R"({"name": ")" + name + R"(", "layer": 13, "transform": {"position": )" + Vec3Json(position) + R"(},
   "components": [{"type": "BoxCollider", "size": [2, 2, 1], "isTrigger": true},
     {"type": "CharacterCaptor", "capturedCharacterState": "Seated", "transformParentWhenCaptured": ")" + name +
           R"(/Pose", "capturedCharacterPosition": [0, 0.1, 0], "capturedCharacterRotation": [0, 180, 0])" + settings + "}" +
           components + R"(],
   "children": [{"name": "Pose", "transform": {"position": [0, -0.5, 0]}},
     {"name": "TouchArea", "layer": 8, "components": [{"type": "BoxCollider", "size": [2, 2, 1.2], "isTrigger": true},
       {"type": "LogicLockerCollider", "targetCollider": ")" + name + R"(/TouchArea"}, {"type": "CharacterCaptorTouchDetector"}]})" +
           children + "]}";
}

/// A thing the captors' lock reactors switch: a collider with its locker.
inline std::string LockedThingJson(const std::string& name, Vec3 position) {
    // The locker targets the object it sits on, so the name given here also has to lead to that
    // object in the finished scene.
    return R"({"name": ")" + name + R"(", "transform": {"position": )" + Vec3Json(position) + R"(},
   "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"type": "LogicLockerCollider", "targetCollider": ")" +
           name + R"("}]})";
}

/// Records every captor event it hears, with its sound flag.
class RecordingCaptorReactor final : public CharacterCaptorReactor {
public:
    static void Describe(platform::Schema<RecordingCaptorReactor>& s) { s.Base<CharacterCaptorReactor>(); }
    // Tests compare these strings exactly, so changing a label means changing the expected lists
    // too. The plain form stands for an event without sound.
    void OnCharacterCaptured(const Ref<Interactable>&, bool playSound) override {
        events.push_back(playSound ? "Captured(sound)" : "Captured");
    }
    // The flag is the same playSound as for a capture, but a release that carries it is written
    // with "(touch)".
    void OnCharacterReleased(const Ref<Interactable>&, bool playSound) override {
        events.push_back(playSound ? "Released(touch)" : "Released");
    }
    // Folds a run of repeated calls into one entry, so the list does not depend on how long a drag
    // hovers. Over, Over, Exit, Over is kept as Over, Exit, Over.
    void OnDragCharacterOver(const Ref<Interactable>&) override {
        if (events.empty() || events.back() != "Over") events.push_back("Over");
    }
    void OnDragCharacterExit(const Ref<Interactable>&) override { events.push_back("Exit"); }
    std::vector<std::string> events;
};

/// A dock button for the tests: its view is the child "View".
class TestDockButton final : public platform::Component, public ICharacterSelectionButton {
public:
    static void Describe(platform::Schema<TestDockButton>& s) { s.Interface<ICharacterSelectionButton>(); }
    // A docked character becomes a child of this node, so a button used with the dock needs that
    // child in its scene text.
    platform::Node* CharacterDockView() override { return GetNode().FindChild("View"); }
};

inline void RegisterCharacterTestTypes(platform::Registry& registry) {
    // One lookup answers for both types because they are added together. Another test type belongs
    // after this check as well, or it would be added again to a registry that already has the
    // first two.
    if (registry.Find("RecordingCaptorReactor") != nullptr) return;
    registry.Add<RecordingCaptorReactor>("RecordingCaptorReactor");
    registry.Add<TestDockButton>("TestDockButton");
}

/// A play room with characters and seats.
struct CharacterRoom : PlayRoom {
    explicit CharacterRoom(const std::string& objects, const platform::testing::TestWorldOptions& worldOptions = {})
        : PlayRoom(objects, &RegisterCharacterTestTypes, "", "", worldOptions) {
        // The base constructor has already built the world, so the Game object and its SceneSound
        // can be found here.
        SceneSound& sounds = *Find("Game").GetComponent<SceneSound>();
        platform::AssetDatabase& assets = platform::testing::SceneDataOf(world.GetWorld()).Assets();
        using Clip = platform::Asset<platform::AudioClip>;
        // Goes over pointers to members, so the same loop body both names the file and fills the
        // field. A clip added to this list also needs its own branch in ClipName.
        for (Clip SceneSound::*clip : {&SceneSound::characterCaptured, &SceneSound::characterClap,
                                       &SceneSound::characterEating, &SceneSound::characterDrinking}) {
            sounds.*clip = assets.Load<platform::AudioClip>("sounds/" + ClipName(clip) + ".wav");
        }
// The clip list expands this once for each name it holds. Names containing Pickup, Dubious or
// OpenMouth are loaded and the others stay as they were: adultMalePickup comes from
// sounds/voices/adultMalePickup.wav. The text uses the local variables sounds and assets, so it
// works just inside this constructor.
#define DOVREL_LOAD_VOICE(name)                                                                     \
    if (std::string_view(#name).find("Pickup") != std::string_view::npos ||                         \
        std::string_view(#name).find("Dubious") != std::string_view::npos ||                        \
        std::string_view(#name).find("OpenMouth") != std::string_view::npos) {                      \
        sounds.name = assets.Load<platform::AudioClip>("sounds/voices/" + std::string(#name) + ".wav"); \
    }
        DOVREL_SCENE_SOUND_CLIPS(DOVREL_LOAD_VOICE)
#undef DOVREL_LOAD_VOICE
    }

    // Whatever is not one of the first three falls through to the drinking clip, so a pointer
    // without a branch would load the wrong sound without a word.
    static std::string ClipName(platform::Asset<platform::AudioClip> SceneSound::*clip) {
        if (clip == &SceneSound::characterCaptured) return "characterCaptured";
        if (clip == &SceneSound::characterClap) return "characterClap";
        if (clip == &SceneSound::characterEating) return "characterEating";
        return "characterDrinking";
    }

    /// The character named name wherever it sits now (seats and the dock re-parent characters).
    CharacterProperty& Character(std::string_view name) {
        // Tries the whole tree first. A text that is no object's name, such as a path with
        // slashes, falls through to the ordinary lookup below, which must then lead to a
        // character.
        for (platform::SceneObject* root : scene->Roots()) {
            if (platform::SceneObject* found = Named(*root, name)) return *found->GetComponent<CharacterProperty>();
        }
        return *Find(name).GetComponent<CharacterProperty>();
    }
    // Depth first, and the first match wins. An object with the right name but no
    // CharacterProperty is passed over, though its children are still searched.
    static platform::SceneObject* Named(platform::SceneObject& object, std::string_view name) {
        if (object.Name() == name && object.GetComponent<CharacterProperty>()) return &object;
        for (platform::Node* child : object.GetNode().Children()) {
            if (platform::SceneObject* found = Named(child->Object(), name)) return found;
        }
        return nullptr;
    }
    CharacterStateController& Controller(std::string_view name) { return *Character(name).stateController(); }
    // The Animator sits on the character's view, not on its root, so the way there goes through
    // the character.
    platform::Animator& AnimatorOf(std::string_view path) {
        return *Character(path).view()->Object().GetComponent<platform::Animator>();
    }
    CharacterCaptor& Captor(std::string_view path) { return *Find(path).GetComponent<CharacterCaptor>(); }
    RecordingCaptorReactor& Recorder(std::string_view path) { return *Find(path).GetComponent<RecordingCaptorReactor>(); }

    /// Picks up what is at path, carries it over the object at onto, holds it there and lets go.
    void DragOnto(std::string_view path, std::string_view onto) {
        // The target's screen point is worked out after the pick-up, so it is where the target
        // stands at that moment. The steps before the release let the world run with the character
        // held over it, and the two afterwards let the drop take effect.
        BeginDrag(path);
        finger.MoveTo(ScreenOf(onto), 12);
        world.Step(10);
        finger.Release();
        world.Step(2);
    }
    /// Begins a drag on the object at path (a touch area) and carries it a little to the side.
    void DragOffFrom(std::string_view path, Vec2 by = {-200.0f, 40.0f}) {
        // The finger is still down on return, unlike after DragOnto, so a test that needs the
        // release has to make it. The offset counts from where the finger is once the drag has
        // begun.
        BeginDrag(path);
        finger.MoveTo(finger.Position() + by, 8);
    }
};

}  // namespace Kestrova::Quennet::testing
