// Wearables: hats dropped on heads by a finger and replaced, what hands accept by age, which of an
// object's interactions a body part takes, the mouth opened over the face, taking things off, the
// starting wearables, and a seat that empties the hands.
#include "characters/wearable_property.h"

#include <gtest/gtest.h>

#include "characters/dressing_captor_reactors.h"
#include "characters/looks_room.h"
#include "characters/wearable_reactors.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace Kestrova::Quennet::testing {
namespace {

// Paths into the character that Wearer adds under the name Ana. They serve as places to hold
// things over, and the head path is also the start of the path to its touch area.
constexpr const char* kWearerHead = "Ana/View/Body/Head";
constexpr const char* kWearerLeftHand = "Ana/View/Body/ArmUpL/ArmDwL/HandL";

// Starts with a comma, as Hat does, because the pieces are strung together into one JSON list of
// scene objects.
std::string Wearer(const LooksRig& rig = {}) {
    return "," + LooksCharacterJson("Ana", {0, 0, 0}, rig);
}

// A wearable for the head only, with its own worn scale and offset, which the first test reads
// back. Its two listeners hide the hair while it is worn and play one clip on wearing and another
// on release, so counting clips tells how often each event was sent.
std::string Hat(const std::string& name, Vec3 at) {
    return "," +
           WearableJson(
               name, at, R"(["Head"])",
               R"(, "scaleOnWearing": [0.8, 0.8, 0.8], "positionOnWearing": [0, 0.25, 0])",
               R"(, {"type": "HideHairOnWeared"}, {"type": "PlayClipOnWearableEvent", "onWearedClip": "sounds/props/wear.wav",
                                  "onReleasedClip": "sounds/CloseWindow.wav"})");
}

/// True when the item is an ordinary free interactable again.
void ExpectFree(LooksRoom& room, std::string_view name) {
    // Undoes, point by point, what wearing does to an item: busy, kinematic, a trigger for a
    // surface, both helper objects switched off and a parent inside the character. The last check
    // looks up Ana, so the room must contain her.
    Interactable& item = room.Item(name);
    EXPECT_FALSE(item.isBusy()) << name;
    EXPECT_FALSE(item.interactableRigidbody()->IsKinematic()) << name;
    EXPECT_FALSE(item.surfaceCollider()->IsTrigger()) << name;
    EXPECT_TRUE(item.betweenInteractablesCollider()->Object().ActiveSelf()) << name;
    EXPECT_TRUE(item.touchDetector()->Object().ActiveSelf()) << name;
    EXPECT_FALSE(room.Wearable(name).characterWearingThis()) << name;
    EXPECT_EQ(room.Wearable(name).bodyPartWeared(), CharacterBodyPart::None) << name;
    EXPECT_FALSE(item.GetNode().IsChildOf(room.Character("Ana").GetNode())) << name;
}

TEST(WearablePropertyTest, AHatDroppedOnTheHeadIsWornAndASecondHatReplacesItTheFirstFallingFree) {
    LooksRoom room(Wearer() + Hat("Hat", {2, 0.3f, -1}) + Hat("Beanie", {-2, 0.3f, -1}));
    CharacterProperty& ana = room.Character("Ana");
    // HoldOver leaves the finger down, unlike DropOn below. That gives the chance to ask the
    // receivers which item they would react to before LetGo turns the hold into a drop.
    room.HoldOver("Hat", kWearerHead, 0.2);
    EXPECT_EQ(room.Find("Ana/HeadReceiver")
                  .GetComponent<CharacterExtremityReceiver>()
                  ->interactableToReact(),
              room.ItemRef("Hat"));
    EXPECT_FALSE(room.Find("Ana/FaceReceiver")
                     .GetComponent<CharacterExtremityReceiver>()
                     ->interactableToReact())
        << "the face is not a place for a hat";
    room.LetGo();

    Interactable& hat = room.Item("Hat");
    EXPECT_EQ(ana.headInteractable(), room.Anywhere("Hat").GetComponent<WearableProperty>());
    EXPECT_EQ(hat.GetNode().Parent(), ana.containerHead.Get());
    // Offset and scale come from the hat's JSON and land on different nodes: the offset on the hat
    // itself, measured from the head's container, and the scale on its view.
    EXPECT_EQ(hat.GetNode().LocalPosition(), Vec3(0, 0.25f, 0));
    EXPECT_EQ(hat.view()->GetNode().LocalScale(), Vec3(0.8f));
    EXPECT_TRUE(hat.isBusy());
    // While worn, the body must not be moved by physics and the surface must not push against the
    // character, so the hat simply follows the container it hangs from.
    EXPECT_TRUE(hat.interactableRigidbody()->IsKinematic());
    EXPECT_TRUE(hat.surfaceCollider()->IsTrigger());
    EXPECT_FALSE(hat.betweenInteractablesCollider()->Object().ActiveSelf());
    EXPECT_FALSE(hat.touchDetector()->Object().ActiveSelf());
    EXPECT_TRUE(ana.touchDetectorHead->Enabled()) << "the head's touch area takes the hat off";
    EXPECT_FALSE(room.HairMesh("Ana", 0, "Top").Enabled()) << "hair under a closed hat";
    EXPECT_EQ(room.Plays("wear"), 1);
    // A second of further frames shows that nothing pulls the hat off again once it has been put
    // on.
    room.world.StepSeconds(1.0);
    EXPECT_EQ(hat.GetNode().Parent(), ana.containerHead.Get()) << "it rides along";

    // The head holds one wearable, so dropping the beanie has to release the hat first. The hat
    // must then pass every check for a free item, not just lose its parent.
    room.DropOn("Beanie", kWearerHead);
    EXPECT_EQ(room.Item("Beanie").GetNode().Parent(), ana.containerHead.Get());
    EXPECT_EQ(ana.headInteractable(), room.Anywhere("Beanie").GetComponent<WearableProperty>());
    ExpectFree(room, "Hat");
    // Checked straight after the drop, while the hat is still rising; a second and a half later it
    // has to be below 0.5 again.
    EXPECT_GT(room.Item("Hat").interactableRigidbody()->Velocity().y, 0.5f) << "thrown up and off";
    room.world.StepSeconds(1.5);
    EXPECT_LT(room.Item("Hat").GetNode().Position().y, 0.5f) << "and falls to the floor";
    EXPECT_FALSE(room.HairMesh("Ana", 0, "Top").Enabled()) << "the second hat covers the hair too";

    // The beanie's own touch detector is off while it is worn, so the drag starts on the head's
    // touch area, which hands the finger the beanie.
    room.BeginDrag(kWearerHead + std::string("/HeadTouch"));
    EXPECT_TRUE(room.Item("Beanie").isDragging()) << "the finger takes the beanie off the head";
    ExpectFree(room, "Beanie");
    EXPECT_TRUE(room.HairMesh("Ana", 0, "Top").Enabled());
    // One release came from the replacement and one from the finger, which makes two.
    EXPECT_EQ(room.Plays("CloseWindow"), 2) << "each hat's release clip";
}

TEST(WearablePropertyTest, HandsTakeWhatTheirAgeMayHoldAndOtherPartsOnlyWhatTheObjectAllows) {
    struct Case {
        const char* age;
        const char* objectAge;
        CharacterBodyPart part;
        bool taken;
    };
    // Age is weighed only for the hands: a kid's hand refuses the teen toy that the same kid's
    // head accepts. A baby's hand takes only baby things, and even a toy with age None is refused.
    // An adult's hand takes the teen toy. In the last row the age plays no part, as the face is
    // not among the toy's allowed parts.
    const Case cases[] = {
        {"Kid", "Teen", CharacterBodyPart::LeftArm, false},
        {"Kid", "Adult", CharacterBodyPart::RightArm, false},
        {"Kid", "Teen", CharacterBodyPart::Head, true},
        {"Kid", "Kid", CharacterBodyPart::LeftArm, true},
        {"Baby", "None", CharacterBodyPart::LeftArm, false},
        {"Baby", "Kid", CharacterBodyPart::RightArm, false},
        {"Baby", "Baby", CharacterBodyPart::LeftArm, true},
        {"Adult", "Teen", CharacterBodyPart::LeftArm, true},
        {"Adult", "Baby", CharacterBodyPart::Face, false},
    };
    // A new room for each row keeps one answer from depending on the row before. The condition is
    // asked directly, with no drag and nothing put on.
    for (const Case& c : cases) {
        LooksRoom room(
            Wearer({.age = c.age}) + "," +
            WearableJson("Toy", {2, 0.3f, -1}, R"(["LeftArm", "RightArm", "Head"])",
                         std::string(R"(, "allowedCharacterAge": ")") + c.objectAge + "\""));
        EXPECT_EQ(room.Wearable("Toy").CheckReactionConditions(room.Character("Ana"), c.part),
                  c.taken)
            << c.age << " and a " << c.objectAge << " toy on part " << static_cast<int>(c.part);
    }
}

TEST(WearablePropertyTest,
     OverAHandTheFirstInteractionThatAcceptsDecidesAndAnEmptyHandLooksAtAWearable) {
    struct Case {
        const char* label;
        std::string components;
        bool holdsAlready;
        bool looksLeft;
        int clipPlays;
        bool taken;
    };
    const std::string clip =
        R"({"type": "PlayClipOnCharacterDrag", "clipOnCharacterDrag": "sounds/props/squeakyToy.wav"})";
    // In the first row the wearable accepts the hand and the search stops, so the clip behind it
    // stays silent. In the second the wearable refuses the hand and the clip gets its turn. In the
    // third there is no wearable, so the character does not look. In the last the hand is full: no
    // look, yet the toy is still taken on the drop.
    const Case cases[] = {
        {"a wearable for hands, then a clip",
         R"(, {"type": "WearableProperty", "allowedBodyPart": ["LeftArm"]}, )" + clip, false, true,
         0, true},
        // Accepted through its clip, and a wearable all the same: the hand is looked at.
        {"a wearable for heads, then a clip",
         R"(, {"type": "WearableProperty", "allowedBodyPart": ["Head"]}, )" + clip, false, true, 1,
         false},
        {"only a clip", ", " + clip, false, false, 1, false},
        {"a wearable for a full hand",
         R"(, {"type": "WearableProperty", "allowedBodyPart": ["LeftArm"]})", true, false, 0, true},
    };
    for (const Case& c : cases) {
        // The apple lies in every room but is put into the hand only for the row that needs a full
        // one.
        LooksRoom room(Wearer() + "," + ItemJson("Toy", {2, 0.3f, -1}, c.components) + "," +
                       WearableJson("Apple", {-2, 0.3f, -1}, R"(["LeftArm"])"));
        if (c.holdsAlready) {
            ASSERT_TRUE(room.Character("Ana").OnDropInteractable(room.ItemRef("Apple"),
                                                                 CharacterBodyPart::LeftArm));
        }
        // Two seconds are long enough for a clip played on every frame to show up as more than
        // one, and short enough to stay inside the three second pause between plays.
        room.HoldOver("Toy", kWearerLeftHand, 2.0);
        EXPECT_EQ(room.AnimatorOf("Ana").GetBool("LookLeft"), c.looksLeft) << c.label;
        EXPECT_EQ(room.Plays("squeakyToy"), c.clipPlays)
            << c.label << ": at most once in three seconds";
        room.LetGo();
        // The look has to end with the drag, whether or not the toy ended up in the hand.
        EXPECT_FALSE(room.AnimatorOf("Ana").GetBool("LookLeft")) << c.label;
        EXPECT_EQ(room.Item("Toy").GetNode().IsChildOf(room.Character("Ana").GetNode()), c.taken)
            << c.label;
    }
}

TEST(WearablePropertyTest, AWearableThatOpensTheMouthOpensItOverTheFaceAndClosesItAway) {
    // Two routes to the same open mouth: the spoon through a flag on its wearable, the cake
    // through a component of its own, without being wearable at all.
    LooksRoom room(
        Wearer() + "," +
        WearableJson("Spoon", {2, 0.3f, -1}, R"(["Face"])", R"(, "openMouthOnDrag": true)") + "," +
        ItemJson("Cake", {-2, 0.3f, -1},
                 R"(, {"type": "OpenMouthOnCharacterDrag", "supportedAges": ["Kid", "Adult"]})"));
    const CharacterStateController& controller = *room.Character("Ana").stateController();
    for (const char* item : {"Spoon", "Cake"}) {
        room.HoldOver(item, kWearerHead, 0.2);
        EXPECT_TRUE(controller.isOpeningMouth) << item;
        EXPECT_TRUE(room.Character("Ana").containerMouth->Object().ActiveSelf()) << item;
        // Moves 400 pixels aside with the finger still down, so it is leaving the face that closes
        // the mouth and not the drop.
        room.finger.MoveTo(room.ScreenOf("Ana") + Vec2(400, 0), 8);
        room.world.Step(2);
        EXPECT_FALSE(controller.isOpeningMouth) << item;
        EXPECT_FALSE(room.Character("Ana").containerMouth->Object().ActiveSelf()) << item;
        EXPECT_EQ(controller.characterState(), CharacterState::Idle) << item;
        // The finger must be free again before the next item is picked up.
        room.LetGo();
    }
}

TEST(WearablePropertyTest, TakingOffWhatIsNotWornChangesNothing) {
    LooksRoom room(Wearer() + Hat("Hat", {2, 0.3f, -1}));
    // Lets the hat come to rest first; otherwise its own settling could be mistaken for a throw in
    // the distance check below.
    room.world.StepSeconds(0.5);
    Interactable& hat = room.Item("Hat");
    const Vec3 at = hat.GetNode().Position();
    platform::Node* parent = hat.GetNode().Parent();
    room.Wearable("Hat").ReleaseFromWearing(true);
    room.world.Step(1);
    EXPECT_EQ(hat.GetNode().Parent(), parent);
    EXPECT_LT(glm::distance(hat.GetNode().Position(), at), 0.01f) << "not thrown";
    EXPECT_EQ(room.Plays("CloseWindow"), 0) << "the listeners are not told";
}

TEST(WearablePropertyTest,
     StartingWearablesGoToTheirFirstAllowedPartAndOneWithNoneIsSkippedWithAWarning) {
    // The balloon lists RightArm before LeftArm, so it must go to the right hand. Ghost, with an
    // empty list, stands between the two others on purpose: the glasses after it must still be put
    // on, which shows that the warning skips one entry and does not end the list.
    LooksRoom room(
        Wearer({.outfit = R"(, "startingWearables": ["Balloon", "Ghost", "Glasses"])"}) + "," +
        WearableJson(
            "Balloon", {2, 0.3f, -1}, R"(["RightArm", "LeftArm"])", "",
            R"(, {"type": "ToggleGameObjectOnWearableEvents", "target": "Balloon/View/Body", "activeWhenWeared": false})") +
        "," + WearableJson("Ghost", {3, 0.3f, -1}, "[]") + "," +
        WearableJson("Glasses", {4, 0.3f, -1}, R"(["Face"])"));
    const CharacterProperty& ana = room.Character("Ana");
    EXPECT_EQ(ana.rightHandInteractable(),
              room.Anywhere("Balloon").GetComponent<WearableProperty>());
    EXPECT_EQ(ana.faceInteractable(), room.Anywhere("Glasses").GetComponent<WearableProperty>());
    EXPECT_FALSE(room.Wearable("Ghost").characterWearingThis());
    EXPECT_EQ(room.world.LogSink().Count("Starting wearable Ghost has no allowed body part"), 1);
    EXPECT_FALSE(room.Anywhere("Balloon").GetNode().Find("View/Body")->Object().ActiveSelf())
        << "a toggle whose first frame comes after the wearing keeps the worn state";
}

TEST(WearablePropertyTest, ASeatWithOnlyALeftReleaseNodeEmptiesOnlyTheLeftHandWithAPuffOfSmoke) {
    // Both things are allowed in either hand, so which one is let go depends only on the hand that
    // holds it. The chair names a release position for the left hand and none for the right.
    LooksRoom room(
        Wearer() + "," + WearableJson("Book", {2, 0.3f, -1}, R"(["LeftArm", "RightArm"])") + "," +
        WearableJson("Phone", {3, 0.3f, -1}, R"(["LeftArm", "RightArm"])") + "," +
        SeatJson(
            "Chair", {-3, 0.5f, 0}, R"(, "allowGrabInteractables": true)",
            R"(, {"type": "ReleaseWearableWhenCapturedEvent", "leftHandReleasePosition": "Chair/Shelf"})",
            R"(, {"name": "Shelf", "transform": {"position": [1.5, 0.5, 0]}})"));
    CharacterProperty& ana = room.Character("Ana");
    ASSERT_TRUE(ana.OnDropInteractable(room.ItemRef("Book"), CharacterBodyPart::LeftArm));
    ASSERT_TRUE(ana.OnDropInteractable(room.ItemRef("Phone"), CharacterBodyPart::RightArm));
    // The chair captures the character directly, without a finger, so only the seat's own reaction
    // can empty a hand.
    room.Captor("Chair").CaptureCharacter(ana.interactable());
    ExpectFree(room, "Book");
    // The book is put on the shelf node itself, hence the tight tolerance, and no frame runs in
    // between that could let it fall.
    EXPECT_LT(glm::distance(room.Item("Book").GetNode().Position(),
                            room.Find("Chair/Shelf").GetNode().Position()),
              1e-4f);
    EXPECT_EQ(ana.rightHandInteractable(), room.Anywhere("Phone").GetComponent<WearableProperty>())
        << "no right release node";
    // Smoke and shelf are compared on the screen, within one pixel. A difference in depth along
    // the line of sight therefore does not count.
    const Vec2 smoke(
        room.Camera().WorldToScreenPoint(room.Find("Effects/Smoke/P0").GetNode().Position()));
    const Vec2 shelf(
        room.Camera().WorldToScreenPoint(room.Find("Chair/Shelf").GetNode().Position()));
    EXPECT_LT(glm::distance(smoke, shelf), 1.0f);
}

}  // namespace
}  // namespace Kestrova::Quennet::testing
