// The shipped home's dressing up, played with a finger: in the bedroom a hat from the shelf onto a
// head, a top from the wardrobe onto a body and a character into the changing cubicle; in the
// bathroom the hairbrush from the vanity over a head.
#include <gtest/gtest.h>

#include "characters/character_appearance.h"
#include "characters/character_captor.h"
#include "characters/character_extremities.h"
#include "characters/character_outfit.h"
#include "characters/dressing_captor_reactors.h"
#include "characters/wearable_property.h"
#include "interaction/shipped_play_scene.h"
#include "navigation/location_navigation_button.h"
#include "navigation/navigation_button.h"

namespace Kestrova::Quennet::testing {
namespace {

// Lookups by name and finger gestures shared by both tests. The tests check that play is set
// before anything else, since Take searches it for paths without looking.
struct ShippedLooks : ShippedPlayScene {
    // An unknown name is recorded as a failure and the first character is handed back, so the
    // reference stays usable and the test runs on to its end. That needs at least one character in
    // the home.
    CharacterProperty& Character(std::string_view name) {
        for (const platform::Ref<CharacterProperty>& c : All<CharacterProperty>()) {
            if (c->Object().Name() == name) return *c;
        }
        ADD_FAILURE() << "no character " << name;
        return *All<CharacterProperty>().front();
    }
    Interactable& Thing(std::string_view name) {
        for (const platform::Ref<Interactable>& i : All<Interactable>()) {
            if (i->Object().Name() == name) return *i;
        }
        ADD_FAILURE() << "no " << name;
        return *All<Interactable>().front();
    }
    // Dereferences both the receiver and the collider on its object, so it is only for receivers
    // that carry a collider of their own.
    const platform::Collider& ReceiverOf(const platform::Ref<platform::Node>& receiver) {
        return *receiver->Object().GetComponent<platform::Collider>();
    }
    /// Takes the way at path (as a tap on it would) and waits until the move has ended.
    void Take(const std::string& path) {
        // A failed ASSERT here leaves Take alone; the calling test goes on from the room it was
        // in.
        platform::SceneObject* button = play->FindByPath(path);
        ASSERT_NE(button, nullptr) << path;
        // The arrow component is tried first, and a button without one is taken to carry a plain
        // NavigationButton.
        if (const Ref<Navigation::LocationNavigationButton> arrow =
                button->GetComponent<Navigation::LocationNavigationButton>()) {
            arrow->NavigationButtonTapped();
        } else {
            button->GetComponent<Navigation::NavigationButton>()->NavigationButtonTapped();
        }
        const auto navigation = Navigation::SceneNavigationController::instance();
        // The move gets at most ten seconds. The extra second after it has ended passes before the
        // caller looks for anything in the new room.
        ASSERT_TRUE(StepUntil([&] { return !navigation->isNavigating(); }, 10.0)) << path;
        world.StepSeconds(1.0);
    }
    /// Picks the thing up and holds it over the receiver for seconds, then lets go.
    void HoldOver(Interactable& thing, const platform::Collider& over, double seconds) {
        // Uncovering comes first, so both the hold point and the touch point are worked out after
        // whatever it changes.
        Uncover(thing);
        const platform::Vec2 to = HoldPointOver(over);
        finger.Press(TouchPointOf(thing));
        finger.MoveTo(to, 12);
        world.Step(15);
        // A short move aside and back to the same point gives the drag fresh movement over the
        // receiver after the fifteen still frames, and the hold time starts from there.
        finger.MoveTo(to + platform::Vec2(2.0f, 0.0f), 1);
        finger.MoveTo(to, 1);
        world.StepSeconds(seconds);
        finger.Release();
        world.Step(10);
    }
};

TEST(ShippedLooksTest, AChildDressesUpAndGroomsACharacterWithTheHomesThings) {
    ShippedLooks home;
    ASSERT_NE(home.play, nullptr);
    home.Take("Home/LivingRoom/Stairs");
    CharacterProperty& nell = home.Character("Nell");
    ASSERT_EQ(nell.characterLocation,
              Navigation::SceneNavigationController::instance()->actualLocation());

    home.HoldOver(home.Thing("Crown"), home.ReceiverOf(nell.headReceiver), 0.2);
    ASSERT_TRUE(nell.headInteractable()) << "the crown is on Nell's head";
    EXPECT_EQ(nell.headInteractable()->Object().Name(), "Crown");
    EXPECT_EQ(nell.headInteractable()->GetNode().Parent(), nell.containerHead.Get());

    home.HoldOver(home.Thing("Sweater"), home.ReceiverOf(nell.bodyReceiver), 0.2);
    const Ref<OutfitProperty> top = nell.outfit()->characterOutfitTop();
    ASSERT_TRUE(top) << "the sweater is on Nell";
    EXPECT_EQ(top->Object().Name(), "Sweater");
    EXPECT_FALSE(nell.outfit()->defaultShirt()->Object().ActiveSelf());

    // The cubicle is told apart from the other captors by the DressingRoomCharacterReceiver on its
    // object, not by its name.
    CharacterCaptor* cubicle = nullptr;
    for (const Ref<CharacterCaptor>& captor : home.All<CharacterCaptor>()) {
        if (captor->Object().GetComponent<DressingRoomCharacterReceiver>()) cubicle = captor.Get();
    }
    ASSERT_NE(cubicle, nullptr);
    // The character is carried like any other thing, through her own interactable.
    home.HoldOver(*nell.interactable(), *cubicle->Object().GetComponent<platform::Collider>(), 0.2);
    EXPECT_EQ(cubicle->characterCaptured(), nell.interactable()) << "Nell is in the cubicle";
    EXPECT_TRUE(cubicle->Object()
                    .GetComponent<DressingRoomCharacterReceiver>()
                    ->isCharacterOnCharacterReceiver());
    cubicle->ReleaseCapturedCharacter();

    // A child would carry Nell through the door; here she walks in ahead of the camera.
    home.Take("Bedroom/Bathroom Door");
    // Has to follow Take: only then is the actual location the bathroom.
    nell.MoveToNewLocation(Navigation::SceneNavigationController::instance()->actualLocation());
    Interactable& brush = home.Thing("Hairbrush");
    // Only x and z of this position last: 1.4 to the side of the brush and 1.6 towards negative z.
    // The next call keeps them and replaces the height with that of the location.
    nell.GetNode().SetPosition(brush.GetNode().Position() +
                               Vec3(1.4f, -nell.GetNode().Position().y + 0.0f, -1.6f));
    nell.GetNode().SetPosition(Vec3(nell.GetNode().Position().x,
                                    home.Location().GetNode().Position().y,
                                    nell.GetNode().Position().z));
    home.world.StepSeconds(0.5);
    // Read before the brushing, as the check below counts from it. The number wraps: with 5
    // haircuts and number 4 at the start, two changes must end at (4 + 2) % 5 = 1.
    const int haircut = nell.appearance()->hairNum();
    home.HoldOver(brush, home.ReceiverOf(nell.headReceiver), 2.5);
    EXPECT_EQ(nell.appearance()->hairNum(), (haircut + 2) % nell.appearance()->maxHairs())
        << "two brushings";
    EXPECT_FALSE(brush.GetNode().IsChildOf(nell.GetNode())) << "the brush is never taken";
}

TEST(ShippedLooksTest, EveryDressingUpThingCanBePickedUpWhereItStands) {
    ShippedLooks home;
    ASSERT_NE(home.play, nullptr);
    // The lambda may use ASSERT because it returns nothing; a missing group ends only that call,
    // and the next group is still checked.
    const auto touchable = [&](const std::string& group) {
        platform::SceneObject* holder = home.play->FindByPath(group);
        ASSERT_NE(holder, nullptr) << group;
        std::vector<Ref<Interactable>> things;
        holder->GetComponentsInChildren<Interactable>(things);
        // Without a least number an empty group would pass, as the loop below would have nothing
        // to check.
        EXPECT_GE(things.size(), 5u) << group;
        for (const Ref<Interactable>& thing : things) {
            // Asks what a finger would really hit at the thing's touch point. A hit on any node
            // below the thing counts; a hit on a neighbour or on nothing fails and names what is
            // in the way.
            const platform::SceneObject* touched = home.TouchedAt(home.TouchPointOf(*thing));
            EXPECT_TRUE(touched != nullptr && touched->GetNode().IsChildOf(thing->GetNode()))
                << thing->Object().Path() << " is covered by "
                << (touched ? touched->Path() : "nothing");
        }
    };
    home.Take("Home/LivingRoom/Stairs");
    touchable("Bedroom/Dress Up Wardrobe");
    touchable("Bedroom/Hat Shelf");
    // Each group is checked while its own room is the one in view, so the bathroom's tools have to
    // wait for this move.
    home.Take("Bedroom/Bathroom Door");
    touchable("Bathroom/Grooming Tools");
}

}  // namespace
}  // namespace Kestrova::Quennet::testing
