// Sliding wardrobe doors: which door can be tapped and which shelves can be reached as the doors
// slide along their track.
#include "places/sliding_door.h"

#include <gtest/gtest.h>

#include "places/props_scene.h"
#include "platform/physics/collider.h"

namespace Kestrova::Quennet::testing {
namespace {

// Loads a wardrobe whose controller names two door props and one shelf per side, with a tap
// reaction on both doors pointing back to that controller. The test taps the left door twice and
// reads colliders after each tap, because enabled or disabled colliders are how reach is expressed
// here.
const std::string kWardrobe = R"(,
  {"name": "Wardrobe", "components": [{"type": "SlidingDoorController", "leftDoor": "Left", "rightDoor": "Right",
     "leftStorages": ["Wardrobe/LeftShelf"], "rightStorages": ["Wardrobe/RightShelf"], "onDoorSlidedClip": "sounds/props/doorSlid.wav"}],
   "children": [{"name": "LeftShelf", "components": [{"type": "BoxCollider"}]},
                {"name": "RightShelf", "components": [{"type": "BoxCollider"}]}]},
  )" + PropJson("Left", -1, R"(, {"type": "SlidingDoorTapReaction", "slidingDoorController": "Wardrobe", "tapDetector": "Left"})") +
                               ",\n  " +
                               PropJson("Right", 1, R"(, {"type": "SlidingDoorTapReaction", "slidingDoorController": "Wardrobe", "tapDetector": "Right"})");

TEST(SlidingDoorTest, TheDoorsTapAreasAndTheShelvesFollowTheSidesOfTheDoors) {
    PropsScene s(kWardrobe);
    platform::Collider& leftShelf = s.Get<platform::Collider>("Wardrobe/LeftShelf");
    platform::Collider& rightShelf = s.Get<platform::Collider>("Wardrobe/RightShelf");
    platform::Collider& rightDoor = s.Get<platform::Collider>("Right");
    EXPECT_FALSE(leftShelf.Enabled());
    EXPECT_FALSE(rightShelf.Enabled());

    // The checks follow the tap with no time stepped by the test, so they read the reach of doors
    // and shelves at the start of the slide.
    s.Tap("Left");
    EXPECT_TRUE(rightDoor.Enabled()) << "the doors are apart";
    EXPECT_FALSE(leftShelf.Enabled());
    EXPECT_FALSE(rightShelf.Enabled());
    EXPECT_EQ(s.Plays("doorSlid"), 1);

    // The wait is a little over a second, longer than the cooldown that the tap reaction tests
    // show dropping a repeated tap.
    s.world.StepSeconds(1.1);
    s.Tap("Left");
    EXPECT_FALSE(rightDoor.Enabled()) << "behind the left door again";
    EXPECT_TRUE(rightShelf.Enabled()) << "both doors on side 0 uncover the right shelves";
    EXPECT_FALSE(leftShelf.Enabled());
}

}  // namespace
}  // namespace Kestrova::Quennet::testing
