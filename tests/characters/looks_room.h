/*
 * Builds scene JSON by joining strings, then runs it in a room that tests drive with a scripted
 * finger. The Json helpers each return text for the caller to join with commas, and LooksRoom puts
 * the effects object in front of whatever objects it is given. Node names are a contract:
 * component settings, room helpers and tests all reach nodes by the names and paths written here,
 * so a rename must be made in each place. A gesture runs from BeginDrag through MoveOver and some
 * world time to LetGo; HoldOver stops before the release so that a test can look at the held
 * state.
 */
#pragma once
// A character with everything its looks need, in scene text, for the appearance, interaction,
// wearable and outfit tests: haircuts whose meshes obey hats, two beards in every palette colour,
// skin groups, eye variants, default clothes, and body-part receivers on the reaction layer.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "characters/character_appearance.h"
#include "characters/character_extremities.h"
#include "characters/character_outfit.h"
#include "characters/character_room.h"
#include "characters/wearable_property.h"
#include "core/effects_controller.h"
#include "platform/device/device_service.h"
#include "platform/render/mesh_renderer.h"

namespace Kestrova::Quennet::testing {

/// How one test character is made. The extra settings strings start with a comma.
struct LooksRig {
    // The strings go into the JSON unchanged, so they must be names the components accept, such as
    // "Kid" or "Teen". Tests fill this struct with designated initialisers, which C++ requires in
    // the order of declaration, so reordering the fields breaks them.
    std::string age = "Adult";
    std::string gender = "Female";
    std::string species = "Human";
    // Written as characterID. Two characters in one scene share the number 1 unless a test gives
    // one of them another.
    int id = 1;
    std::string appearance{};  ///< extra CharacterAppearance settings
    bool hasOutfit = true;
    std::string outfit{};    ///< extra CharacterOutfit settings
    std::string property{};  ///< extra CharacterProperty settings
    // Used for the beards as well as for the haircuts.
    std::string hairMaterial = "materials/palette/wood_brown.json";
};

/// The hair meshes of every haircut, with their behaviours under a hat.
inline constexpr const char* kHairParts[] = {"Cap", "Top", "Fringe", "Feather", "Band"};
// Paired with kHairParts by index, so Fringe, at 2, has HideWithClosedHat. Both arrays must keep
// the same length, and the loop in LooksCharacterJson counts to a literal 5 that has to follow any
// change.
inline constexpr const char* kHairBehaviours[] = {
    "ShowAlways", "HideWithAnyHat", "HideWithClosedHat", "ShowWithAnyHat", "ShowWithClosedHat"};
inline constexpr int kHaircuts = 4;
inline constexpr int kBeards = 2;

// The text in more lands inside the components list, after the MeshRenderer, so it must be empty
// or start with a comma and hold components, not child nodes.
inline std::string MeshJson(const std::string& name, const std::string& material,
                            const std::string& more = "") {
    return R"({"name": ")" + name +
           R"(", "components": [{"type": "MeshRenderer", "shape": "Sphere", "materials": [")" +
           material + R"("]})" + more + "]}";
}

// Numbers the names from 0, so "Eye" with a count of 3 gives Eye0, Eye1 and Eye2. Commas go before
// every entry but the first, and a count of 0 gives an empty string, which still fits between the
// brackets of a list.
inline std::string ChildrenJson(const std::string& prefix, int count, const std::string& material) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += std::string(i ? ", " : "") + MeshJson(prefix + std::to_string(i), material);
    return out;
}

/// A character standing at position: the root at its feet, the head at 1.45 above.
inline std::string LooksCharacterJson(const std::string& name, Vec3 position,
                                      const LooksRig& rig = {}) {
    const std::string head = name + "/View/Body/Head";
    // Each reference begins with its own comma, so it can only follow a setting that is already
    // written.
    const auto ref = [&](const std::string& field, const std::string& path) {
        return R"(, ")" + field + R"(": ")" + path + "\"";
    };
    std::string haircuts;
    // The cuts are added in order, Cut0 to Cut3, so a haircut number is also the child index under
    // Hair. HairMesh depends on this.
    for (int c = 0; c < kHaircuts; ++c) {
        std::string parts;
        for (int p = 0; p < 5; ++p) {
            parts += std::string(p ? ", " : "") +
                     MeshJson(kHairParts[p], rig.hairMaterial,
                              R"(, {"type": "CharacterHair", "hairBehaviour": ")" +
                                  std::string(kHairBehaviours[p]) + "\"}");
        }
        haircuts += std::string(c ? ", " : "") + R"({"name": "Cut)" + std::to_string(c) +
                    R"(", "children": [)" + parts + "]}";
    }
    std::string beards;
    // Names start at Beard1 because beard number 0 means no beard; Beard1 is therefore child 0.
    // Every beard has one child per palette colour, and all of them share one material, so a
    // colour is told by which child is shown and not by how it looks.
    for (int b = 0; b < kBeards; ++b) {
        beards += std::string(b ? ", " : "") + R"({"name": "Beard)" + std::to_string(b + 1) +
                  R"(", "children": [)" +
                  ChildrenJson("Colour", CharacterAppearance::kHairColorCount, rig.hairMaterial) +
                  "]}";
    }
    // Ends in the middle of the SphereCollider object on purpose: receiverJson adds the shape
    // settings and then closes the brace.
    const std::string receiver =
        R"(, "layer": 13, "components": [{"type": "SphereCollider", "isTrigger": true, )";
    // The shape is the radius and, for most receivers, a centre measured from the character's
    // root, because receivers are children of the root and not of the limbs. The two arm receivers
    // give no centre.
    const auto receiverJson = [&](const std::string& node, const std::string& part,
                                  const std::string& shape) {
        return R"({"name": ")" + node + "\"" + receiver + shape +
               R"(}, {"type": "CharacterExtremityReceiver", "receiverBodyPart": ")" + part +
               R"("}]})";
    };
    // The position is relative to the parent node, so a detector moves with its head or hand.
    // MouthTouch, 0.15 below a head at 1.45, comes to height 1.3, the same as the centre of
    // MouthReceiver.
    const auto touch = [&](const std::string& node, Vec3 at, const std::string& part) {
        return R"({"name": ")" + node + R"(", "layer": 8, "transform": {"position": )" +
               Vec3Json(at) +
               R"(}, "components": [{"type": "SphereCollider", "radius": 0.15, "isTrigger": true}, {"type": "CharacterExtremityTouchDetector", "detectorBodyPart": ")" +
               part + R"("}]})";
    };
    // x is 1 for the left side and -1 for the right, which mirrors the arm. The offsets add up
    // down the chain: with the body at 1.0, the left shoulder is at (0.45, 1.25), the elbow at
    // (0.45, 1.0) and the hand at (0.6, 0.75).
    const auto arm = [&](const std::string& side, float x) {
        const std::string hand = side == "L" ? "LeftArm" : "RightArm";
        return R"({"name": "ArmUp)" + side + R"(", "transform": {"position": [)" +
               std::to_string(x * 0.45f) + R"(, 0.25, 0]}, "children": [)" +
               MeshJson("Character_Shirt_Default_Sleeve_" + side, "materials/palette/teal.json") +
               R"(, {"name": "ArmDw)" + side +
               R"(", "transform": {"position": [0, -0.25, 0]}, "children": [{"name": "Hand)" +
               side + R"(", "transform": {"position": [)" + std::to_string(x * 0.15f) +
               R"(, -0.25, 0]}, "children": [)" + touch("Touch", {0, 0, -0.2f}, hand) + "]}]}]}";
    };
    // Mirrored by x like the arms. From the hip at 0.8 the offsets -0.4 and -0.35 put the foot at
    // 0.05, just above the root.
    const auto leg = [&](const std::string& side, float x) {
        return R"({"name": "LegUp)" + side + R"(", "transform": {"position": [)" +
               std::to_string(x * 0.15f) + R"(, 0, 0]}, "children": [{"name": "LegDw)" + side +
               R"(", "transform": {"position": [0, -0.4, 0]}, "children": [{"name": "Foot)" + side +
               R"(", "transform": {"position": [0, -0.35, 0]}}]}]})";
    };
    // Every path here must match the node tree in the return statement below. The type and the
    // three quoted traits come first because each ref starts with a comma, and rig.property goes
    // last so that its own leading comma fits.
    std::string property =
        R"({"type": "CharacterProperty", "characterAge": ")" + rig.age +
        R"(", "characterGender": ")" + rig.gender + R"(", "characterSpecies": ")" + rig.species +
        "\"" + ref("containerHip", name + "/View/Hip") + ref("containerBody", name + "/View/Body") +
        ref("containerArmUpL", name + "/View/Body/ArmUpL") +
        ref("containerArmUpR", name + "/View/Body/ArmUpR") +
        ref("containerArmDwL", name + "/View/Body/ArmUpL/ArmDwL") +
        ref("containerArmDwR", name + "/View/Body/ArmUpR/ArmDwR") +
        ref("containerHandL", name + "/View/Body/ArmUpL/ArmDwL/HandL") +
        ref("containerHandR", name + "/View/Body/ArmUpR/ArmDwR/HandR") +
        ref("containerEyesNormal", head + "/EyesNormal") +
        ref("containerEyesSmile", head + "/EyesSmile") +
        ref("containerEyesSuprise", head + "/EyesSurprise") +
        ref("containerEyesSick", head + "/EyesSick") + ref("containerHair", head + "/Hair") +
        ref("containerHead", head) + ref("containerMouth", head + "/Mouth") +
        ref("containerMouthSick", head + "/MouthSick") + ref("containerBeard", head + "/Beard") +
        ref("containerLegUpL", name + "/View/Hip/LegUpL") +
        ref("containerLegDwL", name + "/View/Hip/LegUpL/LegDwL") +
        ref("containerLegUpR", name + "/View/Hip/LegUpR") +
        ref("containerLegDwR", name + "/View/Hip/LegUpR/LegDwR") +
        ref("containerFootL", name + "/View/Hip/LegUpL/LegDwL/FootL") +
        ref("containerFootR", name + "/View/Hip/LegUpR/LegDwR/FootR") +
        ref("containerSkirt", name + "/View/Hip/Skirt") +
        ref("touchDetectorHead", head + "/HeadTouch") +
        ref("touchDetectorFace", head + "/FaceTouch") +
        ref("touchDetectorMouth", head + "/MouthTouch") +
        ref("touchDetectorLeftHand", name + "/View/Body/ArmUpL/ArmDwL/HandL/Touch") +
        ref("touchDetectorRightHand", name + "/View/Body/ArmUpR/ArmDwR/HandR/Touch") +
        ref("headReceiver", name + "/HeadReceiver") + ref("bodyReceiver", name + "/BodyReceiver") +
        ref("faceReceiver", name + "/FaceReceiver") +
        ref("leftArmReceiver", name + "/LeftArmReceiver") +
        ref("rightArmReceiver", name + "/RightArmReceiver") +
        ref("footReceiver", name + "/FootReceiver") +
        ref("mouthReceiver", name + "/MouthReceiver") + rig.property + "}";
    // The two skin groups are the Face meshes on the head and the Neck meshes on the body. Both
    // have three children, which gives skin numbers 0 to 2.
    const std::string appearance = R"({"type": "CharacterAppearance", "characterID": )" +
                                   std::to_string(rig.id) + R"(, "skinGroups": [")" + head +
                                   R"(/Skin", ")" + name + R"(/View/Body/Skin"])" + rig.appearance +
                                   "}";
    // The leading comma belongs to the optional text, so a character without an outfit leaves no
    // stray comma in the components list.
    const std::string outfit = rig.hasOutfit ? R"(, {"type": "CharacterOutfit", "torsoGroup": ")" +
                                                   name + R"(/View/Body/Torso")" + rig.outfit + "}"
                                             : "";
    // Only EyesNormal starts active among the eyes, and both mouths start inactive, so a test that
    // finds Mouth active knows that something opened it. The face looks towards negative z, which
    // is why the face and mouth detectors and receivers have negative z offsets.
    return R"({"name": ")" + name + R"(", "transform": {"position": )" + Vec3Json(position) + R"(},
   "components": [{"type": "Rigidbody", "constraints": 112}, {"type": "Interactable", "interactableType": "Character"}, )" +
           property + R"(, {"type": "CharacterStateController"}, {"type": "CharacterVoices"}, )" +
           appearance + outfit + R"(],
   "children": [
     {"name": "View", "components": [{"type": "Animator", "controller": "animation/character.controller.json"}], "children": [
       {"name": "Hip", "transform": {"position": [0, 0.8, 0]}, "children": [)" +
           MeshJson("Character_Brief", "materials/palette/night_navy.json") +
           R"(, {"name": "Skirt"}, )" + leg("L", 1) + ", " + leg("R", -1) + R"(]},
       {"name": "Body", "transform": {"position": [0, 1.0, 0]}, "children": [{"name": "Torso", "children": [)" +
           MeshJson("Chest", "materials/palette/cream.json") + R"(]}, )" +
           MeshJson("Character_Shirt_Default", "materials/palette/teal.json") +
           R"(, {"name": "Skin", "children": [)" +
           ChildrenJson("Neck", 3, "materials/palette/cream.json") + "]}, " + arm("L", 1) + ", " +
           arm("R", -1) + R"(,
         {"name": "Head", "transform": {"position": [0, 0.45, 0]}, "children": [
           {"name": "Skin", "children": [)" +
           ChildrenJson("Face", 3, "materials/palette/cream.json") + R"(]},
           {"name": "EyesNormal", "children": [)" +
           ChildrenJson("Eye", 3, "materials/palette/night_navy.json") +
           R"(]}, {"name": "EyesSmile", "active": false},
           {"name": "EyesSurprise", "active": false}, {"name": "EyesSick", "active": false, "children": [)" +
           ChildrenJson("Sick", 3, "materials/palette/grass_green.json") + R"(]},
           {"name": "Mouth", "active": false}, {"name": "MouthSick", "active": false, "children": [)" +
           ChildrenJson("Sick", 3, "materials/palette/grass_green.json") + R"(]},
           {"name": "Hair", "children": [)" +
           haircuts + R"(]}, {"name": "Beard", "children": [)" + beards + "]}, " +
           touch("HeadTouch", {0, 0.3f, 0}, "Head") + ", " +
           touch("FaceTouch", {0, 0, -0.3f}, "Face") + ", " +
           touch("MouthTouch", {0, -0.15f, -0.3f}, "Mouth") + R"(]}]}]},
     {"name": "SurfaceCollider", "components": [{"type": "BoxCollider", "size": [0.8, 1.6, 0.6], "center": [0, 0.8, 0]}]},
     {"name": "BetweenInteractablesCollider", "components": [{"type": "BoxCollider", "size": [0.7, 1.5, 0.5], "center": [0, 0.8, 0]}]},
     {"name": "TouchDetector", "layer": 8, "components": [{"type": "BoxCollider", "size": [1, 1.8, 1], "center": [0, 0.8, 0], "isTrigger": true}]},
     )" + receiverJson("HeadReceiver", "Head", R"("radius": 0.3, "center": [0, 1.55, 0])") +
           ",\n     " +
           receiverJson("FaceReceiver", "Face", R"("radius": 0.15, "center": [0, 1.4, -0.35])") +
           ",\n     " +
           receiverJson("MouthReceiver", "Mouth", R"("radius": 0.1, "center": [0, 1.3, -0.35])") +
           ",\n     " +
           receiverJson("BodyReceiver", "WholeBody", R"("radius": 0.35, "center": [0, 0.9, 0])") +
           ",\n     " + receiverJson("LeftArmReceiver", "LeftArm", R"("radius": 0.2)") +
           ",\n     " + receiverJson("RightArmReceiver", "RightArm", R"("radius": 0.2)") +
           ",\n     " +
           receiverJson("FootReceiver", "Feet", R"("radius": 0.2, "center": [0, 0.1, 0])") + "]}";
}

/// A small interactable (a 0.4-unit box) with components after its Interactable (each starting with
/// a comma).
inline std::string ItemJson(const std::string& name, Vec3 position, const std::string& components,
                            const std::string& children = "") {
    // The text in components follows the Interactable and the text in children follows the
    // TouchDetector, so each must be empty or start with a comma. The mesh sits at View/Body, the
    // path the grooming tests give as a tool's target. The touch box, at 0.6, is larger than the
    // 0.4 surface box, so an item can be picked up slightly outside its shape.
    return R"({"name": ")" + name + R"(", "transform": {"position": )" + Vec3Json(position) + R"(},
   "components": [{"type": "Rigidbody", "constraints": 112}, {"type": "Interactable", "interactionRadius": 0.1})" +
           components + R"(],
   "children": [
     {"name": "View", "children": [{"name": "Body", "components": [{"type": "MeshRenderer", "shape": "Box"}]}]},
     {"name": "SurfaceCollider", "components": [{"type": "BoxCollider", "size": [0.4, 0.4, 0.4]}]},
     {"name": "BetweenInteractablesCollider", "components": [{"type": "BoxCollider", "size": [0.35, 0.35, 0.35]}]},
     {"name": "TouchDetector", "layer": 8, "components": [{"type": "BoxCollider", "size": [0.6, 0.6, 0.6], "isTrigger": true}]})" +
           children + "]}";
}

/// A wearable item for allowedParts (a JSON list of body parts) with more settings and components.
inline std::string WearableJson(const std::string& name, Vec3 position,
                                const std::string& allowedParts, const std::string& settings = "",
                                const std::string& components = "") {
    // The two optional texts land in different places: settings goes inside the WearableProperty
    // object, before its closing brace, while components follows that brace as separate entries.
    // Both start with a comma.
    return ItemJson(name, position,
                    R"(, {"type": "WearableProperty", "allowedBodyPart": )" + allowedParts +
                        settings + "}" + components);
}

/// An effects controller with two instances of the success, smoke and change-clothes effects.
inline std::string EffectsJson() {
    // The paths start at "Effects", so this object has to stay at the root of the scene under that
    // name. The instances are bare nodes without particle systems, so tests can check where an
    // effect was placed but not what it emits. Love has a single instance.
    return R"({"name": "Effects", "components": [{"type": "EffectsController", "SuccessParticles": "Effects/Success",
     "DustParticles": "Effects/Smoke", "changeClothesParticles": "Effects/Clothes", "LoveParticles": "Effects/Love"}],
   "children": [{"name": "Success", "children": [{"name": "S0"}, {"name": "S1"}]},
     {"name": "Smoke", "children": [{"name": "P0"}, {"name": "P1"}]},
     {"name": "Clothes", "children": [{"name": "C0"}, {"name": "C1"}]},
     {"name": "Love", "children": [{"name": "L0"}]}]})";
}

/// A folder for player data that outlives the worlds made over it.
struct PlayerDataFolder {
    PlayerDataFolder() {
        std::error_code ec;
        // mkdtemp replaces the six X characters in place and creates the folder, so it needs a
        // writable string. If it fails, path stays empty, and the destructor then has nothing to
        // remove.
        std::string pattern =
            (std::filesystem::temp_directory_path(ec) / "dovrel-looks-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~PlayerDataFolder() {
        // The error_code overload reports a failed removal without throwing, which matters because
        // an exception leaving a destructor would end the test program.
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    /// Writes the preferences file with the given values record ({"HairColor1": 3}).
    void WritePreferences(const std::string& values) const {
        // Replaces the whole file, so values from an earlier call are lost. The stream is a
        // temporary that closes at the end of the statement, so the text is written out before
        // this returns.
        std::ofstream(path / "preferences.json") << R"({"values": )" << values << "}";
    }
    platform::testing::TestWorldOptions Options() const { return {.dataDir = path}; }
    std::filesystem::path path;
};

/// A play room with looks characters, their items and the effects.
struct LooksRoom : CharacterRoom {
    // The effects come first, so objects must be empty or start with a comma, as in the grooming
    // tests.
    explicit LooksRoom(const std::string& objects,
                       const platform::testing::TestWorldOptions& options = {})
        : CharacterRoom("," + EffectsJson() + objects, options) {
        // The base constructor has already built the world, so the clips can be loaded from its
        // own assets. They are set before any test code runs, because tests count the OnSuccess
        // and brushingTeeth sounds by name.
        SceneSound& sounds = *Find("Game").GetComponent<SceneSound>();
        platform::AssetDatabase& assets = platform::testing::SceneDataOf(world.GetWorld()).Assets();
        sounds.OnSuccess = assets.Load<platform::AudioClip>("sounds/OnSuccess.wav");
        sounds.brushingTeeth = assets.Load<platform::AudioClip>("sounds/brushingTeeth.wav");
    }

    CharacterAppearance& Appearance(std::string_view name) { return *Character(name).appearance(); }
    // A character made with hasOutfit false has no CharacterOutfit component for this to return.
    CharacterOutfit& Outfit(std::string_view name) { return *Character(name).outfit(); }
    platform::PreferenceStore& Preferences() {
        return world->Service<platform::DeviceService>()->Preferences();
    }
    /// The object named name wherever it is now (worn things move under characters).
    SceneObject& Anywhere(std::string_view name) {
        // Takes the first match, root by root, so names should be unique across the scene. Search
        // compares single node names, so a path with slashes matches nothing there and goes on to
        // Find.
        for (SceneObject* root : scene->Roots()) {
            if (SceneObject* found = Search(*root, name)) return *found;
        }
        return Find(name);
    }
    static SceneObject* Search(SceneObject& object, std::string_view name) {
        // The object itself is tested before its children, so a parent wins over a descendant of
        // the same name. A null result means the whole subtree was searched.
        if (object.Name() == name) return &object;
        for (platform::Node* child : object.GetNode().Children()) {
            if (SceneObject* found = Search(child->Object(), name)) return found;
        }
        return nullptr;
    }
    Interactable& Item(std::string_view name) {
        // The component is dereferenced at once, so the named object must have an Interactable.
        // ItemRef returns the reference itself for tests that need to keep or pass it.
        return *Anywhere(name).GetComponent<Interactable>();
    }
    Ref<Interactable> ItemRef(std::string_view name) {
        return Anywhere(name).GetComponent<Interactable>();
    }
    WearableProperty& Wearable(std::string_view name) {
        return *Anywhere(name).GetComponent<WearableProperty>();
    }
    OutfitProperty& Clothes(std::string_view name) {
        return *Anywhere(name).GetComponent<OutfitProperty>();
    }
    /// The hair mesh part (a kHairParts name) of haircut cut of character name.
    platform::MeshRenderer& HairMesh(std::string_view name, int cut, std::string_view part) {
        // The cut is used as a child index and must be below kHaircuts. For example, cut 2 with
        // "Fringe" reaches Hair/Cut2/Fringe.
        platform::Node* hair = Character(name).containerHair.Get();
        return *hair->Child(static_cast<std::size_t>(cut))
                    ->FindChild(part)
                    ->Object()
                    .GetComponent<platform::MeshRenderer>();
    }
    /// Index of the one active child of node (-1 for none, -2 for several).
    static int ShownChild(const platform::Node* node) {
        int shown = -1;
        for (std::size_t i = 0; i < node->ChildCount(); ++i) {
            if (!node->Child(i)->Object().ActiveSelf()) continue;
            // Once two active children are seen the result stays at -2: with children 1 and 3
            // active it goes from -1 to 1 to -2. Only each child's own flag counts, so a hidden
            // parent makes no difference.
            shown = shown == -1 ? static_cast<int>(i) : -2;
        }
        return shown;
    }
    /// Where the finger goes to hold a dragged object over the object at path: a little below it,
    /// since a dragged object rides above the finger.
    Vec2 FingerFor(std::string_view path) {
        // Takes 0.06 * 720 = 43.2 off the screen y, which is downwards because y grows upwards
        // here.
        return ScreenOf(path) - Vec2(0.0f, kTouchRaise * 720.0f);
    }
    /// Holds what is at path over the object at onto for seconds (without letting go).
    void HoldOver(std::string_view path, std::string_view onto, double seconds) {
        // The seconds start after MoveOver, so the steps spent on moving come on top. Tests that
        // count timed changes leave a margin for this.
        BeginDrag(path);
        MoveOver(onto);
        world.StepSeconds(seconds);
    }
    /// Moves the finger that drags something over the object at onto. Receivers are looked for at
    /// drag events, where the object is then; the finger wobbles once the object has caught up.
    void MoveOver(std::string_view onto) {
        // Worked out once, before the finger moves, so the target should stay still during the
        // approach.
        const Vec2 at = FingerFor(onto);
        finger.MoveTo(at, 12);
        world.Step(8);
        // One pixel out and back gives two more drag moves and leaves the finger exactly on the
        // spot.
        finger.MoveTo(at + Vec2(1.0f, 0.0f), 1);
        finger.MoveTo(at, 1);
    }
    /// Carries what is at path over the object at onto and lets go there.
    void DropOn(std::string_view path, std::string_view onto) {
        // Long enough to settle over the target, but well short of the one second a grooming tool
        // needs for a change.
        HoldOver(path, onto, 0.2);
        LetGo();
    }

    // A share of the screen height, which FingerFor turns into pixels. It has to match how far a
    // dragged object rides above the finger, or objects will miss small targets such as the mouth.
    static constexpr float kTouchRaise = 0.06f;
    void LetGo() {
        finger.Release();
        // Gives the world two steps to act on the release before a test looks at the result.
        world.Step(2);
    }
};

}  // namespace Kestrova::Quennet::testing
