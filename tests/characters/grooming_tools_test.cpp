// The grooming tools and the toothbrush, held over characters by a scripted finger: each changes
// the one look it names every second, only for the characters it suits, and is never taken.
#include "characters/grooming_tools.h"

#include <gtest/gtest.h>

#include "characters/looks_room.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"

namespace Kestrova::Quennet::testing {
namespace {

// Two and a half units to the side of Ana, who stands at the origin, so the tool reaches nobody
// until a test drags it.
constexpr Vec3 kGroomToolAt{2.5f, 0.3f, -1.0f};
constexpr const char* kGroomedHead = "Ana/View/Body/Head";

// The result starts with a comma so that it can follow another object in the room's list, and
// settings needs one too because it lands after target. Each tool gets the Mist particle system,
// even when its settings do not name it, so the test can look up Tool/Mist in every case.
std::string GroomTool(const std::string& type, const std::string& settings = "") {
    return "," +
           ItemJson(
               "Tool", kGroomToolAt,
               R"(, {"type": ")" + type + R"(", "target": "Tool/View/Body")" + settings + "}",
               R"(, {"name": "Mist", "components": [{"type": "ParticleSystem", "looping": true, "playOnAwake": false}]})");
}

// Male by default, unlike LooksRig, so that the shaver has someone it suits. The appearance text
// fixes haircut, colour and skin but no beard, and the cases count their changes from these
// numbers.
std::string GroomedAna(const std::string& age = "Adult", const std::string& gender = "Male") {
    return "," +
           LooksCharacterJson(
               "Ana", {0, 0, 0},
               {.age = age,
                .gender = gender,
                .appearance =
                    R"(, "startingHaircut": 1, "startingHairColor": 3, "startingSkinColor": 2)"});
}

// Holds all four looks so that one defaulted comparison checks both the look that should change
// and the three that should not.
struct GroomedLooks {
    int haircut, colour, beard, skin;
    bool operator==(const GroomedLooks&) const = default;
};
GroomedLooks GroomedLooksOf(LooksRoom& room) {
    const CharacterAppearance& a = room.Appearance("Ana");
    return {a.hairNum(), a.hairColorNum(), a.numBeard(), a.skinColor()};
}

TEST(GroomingToolsTest, EachToolChangesExactlyTheLookItNamesEverySecondAndIsNotTakenOnADrop) {
    struct Case {
        const char* tool;
        const char* settings;
        GroomedLooks after;  // two changes from haircut 1, colour 3, no beard, skin 2
        Vec3 restPosition;
        const char* loop;  // the clip looped while grooming, or ""
    };
    // Two changes take haircut 1 to 3, colour 3 to 5 and beard 0 to 2. Skin goes from 2 to 1
    // because the rig has three skins: 2 wraps to 0, then steps to 1. The shaver alone rests away
    // from zero, 0.1 up, and no setting here says so: that height comes from the tool.
    const Case cases[] = {
        {"HairBrushCharacterInteraction",
         R"(, "stepAudioClip": "sounds/props/brushStep.wav")",
         {3, 3, 0, 2},
         {0, 0, 0},
         ""},
        {"ChangeHairColorOnDrag",
         R"(, "particles": "Tool/Mist", "clip": "sounds/runningWater.wav")",
         {1, 5, 0, 2},
         {0, 0, 0},
         "sounds/runningWater.wav"},
        {"SunscreenCharacterInteraction",
         R"(, "particles": "Tool/Mist")",
         {1, 3, 0, 1},
         {0, 0, 0},
         ""},
        {"ShaverCharacterInteraction",
         R"(, "clip": "sounds/slime.wav")",
         {1, 3, 2, 2},
         {0, 0.1f, 0},
         "sounds/slime.wav"},
    };
    for (const Case& c : cases) {
        LooksRoom room(GroomedAna() + GroomTool(c.tool, c.settings));
        room.world.StepSeconds(0.5);
        const int successes = room.Plays("OnSuccess");
        // One change is due each second, so 2.5 s gives two and leaves half a second of slack for
        // the steps spent moving the finger.
        room.HoldOver("Tool", kGroomedHead, 2.5);
        EXPECT_EQ(GroomedLooksOf(room), c.after) << c.tool;
        EXPECT_EQ(room.Plays("OnSuccess") - successes, 2) << c.tool;
        // EffectsJson makes two success instances, S0 and S1, so the second change is expected to
        // show at S1, 0.4 above the head.
        const platform::Vec3 sparkles = room.Find("Effects/Success/S1").GetNode().Position();
        EXPECT_NEAR(glm::distance(sparkles, room.Character("Ana").containerHead->Position() +
                                                Vec3(0, 0.4f, 0)),
                    0.0f, 0.05f)
            << c.tool << " (the head moves a little)";
        const platform::Node& target = room.Find("Tool/View/Body").GetNode();
        EXPECT_GT(glm::distance(target.LocalPosition(), c.restPosition), 0.01f)
            << c.tool << " moves while grooming";
        const std::vector<std::string> playing = room.PlayingEffects();
        // For an empty loop name *c.loop is the null character, which is false, so no match is
        // expected. A named clip must be playing exactly once, not once per change.
        EXPECT_EQ(std::count(playing.begin(), playing.end(), c.loop), *c.loop ? 1 : 0) << c.tool;

        room.finger.MoveTo(room.ScreenOf("Ana") + Vec2(400, 0), 8);
        // Longer than the one-second interval, so a timer still running away from the head would
        // show as a third change.
        room.world.StepSeconds(1.5);
        EXPECT_EQ(GroomedLooksOf(room), c.after) << c.tool << ": away from the head it stops";
        EXPECT_NEAR(glm::distance(target.LocalPosition(), c.restPosition), 0.0f, 1e-3f)
            << c.tool << " back at rest";
        EXPECT_TRUE(room.PlayingEffects().empty()) << c.tool;
        EXPECT_FALSE(room.Find("Tool/Mist").GetComponent<platform::ParticleSystem>()->IsEmitting())
            << c.tool;

        room.MoveOver(kGroomedHead);
        // Too short for a change on its own. A timer that kept its remainder from the first hold
        // would be caught here, since 0.5 s left over plus 0.5 s makes a whole second.
        room.world.StepSeconds(0.5);
        room.LetGo();
        room.world.StepSeconds(1.0);
        const Interactable& tool = room.Item("Tool");
        EXPECT_FALSE(tool.isBusy()) << c.tool;
        EXPECT_FALSE(tool.GetNode().IsChildOf(room.Character("Ana").GetNode())) << c.tool;
        EXPECT_LT(tool.GetNode().Position().y, 0.5f) << c.tool << " falls";
        EXPECT_NEAR(glm::distance(target.LocalPosition(), c.restPosition), 0.0f, 1e-3f)
            << c.tool << " back at rest";
        EXPECT_EQ(GroomedLooksOf(room), c.after)
            << c.tool << ": dropped within a second, no change";
        EXPECT_TRUE(room.PlayingEffects().empty()) << c.tool;
    }
}

TEST(GroomingToolsTest, ToolsLeaveAloneTheCharactersTheyDoNotSuit) {
    struct Case {
        const char* tool;
        const char* age;
        const char* gender;
        int changes;  // over 3.5 s
    };
    const Case cases[] = {
        {"HairBrushCharacterInteraction", "Kid", "Female", 3},
        {"HairBrushCharacterInteraction", "Baby", "Female", 0},
        {"ShaverCharacterInteraction", "Adult", "Female", 0},
        {"ShaverCharacterInteraction", "Teen", "Male", 0},
        {"ShaverCharacterInteraction", "Adult", "Male", 3},
    };
    for (const Case& c : cases) {
        // No settings are passed, so the tools also run here without clips or particles.
        LooksRoom room(GroomedAna(c.age, c.gender) + GroomTool(c.tool));
        room.world.StepSeconds(0.5);
        const GroomedLooks before = GroomedLooksOf(room);
        room.HoldOver("Tool", kGroomedHead, 3.5);
        EXPECT_EQ(room.Plays("OnSuccess"), c.changes)
            << c.tool << " over a " << c.gender << " " << c.age;
        // Looks are compared only where nothing may change; where changes are due, the number of
        // success sounds stands for them.
        if (c.changes == 0) {
            EXPECT_EQ(GroomedLooksOf(room), before)
                << c.tool << " over a " << c.gender << " " << c.age;
        }
        // Read while the finger still holds the tool, because a character is expected here only
        // during grooming.
        EXPECT_EQ(
            static_cast<bool>(
                room.Find("Tool").GetComponent<GroomingToolInteraction>()->groomedCharacter()),
            c.changes > 0);
    }
}

TEST(GroomingToolsTest, AToothbrushOverAHandOpensTheMouthScrubsAndFoamsUntilItLeaves) {
    LooksRoom room(
        GroomedAna() + "," +
        ItemJson(
            "Brush", kGroomToolAt,
            R"(, {"type": "Toothbrush", "target": "Brush/View/Body", "particles": "Brush/Foam",
                              "startPosition": [0, 0, 0.05], "endPosition": [0, 0, -0.05]})",
            R"(, {"name": "Foam", "components": [{"type": "ParticleSystem", "looping": true, "playOnAwake": false}]})"));
    // The brush is held over the left hand, not the head, yet the mouth is what must open.
    room.HoldOver("Brush", "Ana/View/Body/ArmUpL/ArmDwL/HandL", 1.0);
    const CharacterProperty& ana = room.Character("Ana");
    EXPECT_TRUE(ana.containerMouth->Object().ActiveSelf());
    EXPECT_TRUE(ana.stateController()->isOpeningMouth);
    EXPECT_EQ(room.PlayingEffects(), std::vector<std::string>{"sounds/brushingTeeth.wav"});
    EXPECT_EQ(room.Plays("brushingTeeth"), 1) << "started once";
    EXPECT_TRUE(room.Find("Brush/Foam").GetComponent<platform::ParticleSystem>()->IsEmitting());
    // The scrub runs between z 0.05 and -0.05, as set above, with 0.001 allowed for rounding.
    const float z = room.Find("Brush/View/Body").GetNode().LocalPosition().z;
    EXPECT_TRUE(z > -0.051f && z < 0.051f);
    room.world.Step(4);
    EXPECT_NE(room.Find("Brush/View/Body").GetNode().LocalPosition().z, z) << "scrubbing";

    room.finger.MoveTo(room.ScreenOf("Ana") + Vec2(500, 0), 8);
    // Two steps must be enough to stop everything, and the body must be at exactly zero, not
    // easing towards it. The finger is still down, so this tests leaving rather than dropping.
    room.world.Step(2);
    EXPECT_FALSE(ana.containerMouth->Object().ActiveSelf());
    EXPECT_TRUE(room.PlayingEffects().empty());
    EXPECT_FALSE(room.Find("Brush/Foam").GetComponent<platform::ParticleSystem>()->IsEmitting());
    EXPECT_EQ(room.Find("Brush/View/Body").GetNode().LocalPosition(), Vec3(0.0f));
    EXPECT_FALSE(room.Find("Brush").GetComponent<Toothbrush>()->brushedCharacter());
}

}  // namespace
}  // namespace Kestrova::Quennet::testing
