// The looks of a character: kept between runs, checked when read back, toggled by the grooming
// tools, coloured per character, and hair that follows the hat rules.
#include "characters/character_appearance.h"

#include <gtest/gtest.h>

#include "characters/looks_room.h"
#include "characters/wearable_reactors.h"

namespace Kestrova::Quennet::testing {
namespace {

// The looks most tests here start from, read by ShownLooksOf as {1, 1, 3, 2, 2, 2}. The text
// begins with a comma because it is spliced in after other members of the character's JSON object.
constexpr const char* kAppearanceStart =
    R"(, "startingHaircut": 1, "startingHairColor": 3, "startingBeard": 1, "startingSkinColor": 2, "startingEyeColor": 2)";

// The leading comma lets the result follow other scene objects directly. The id becomes the suffix
// of the preference keys, so id 7 stores its haircut under "Haircut7".
std::string LooksAna(const std::string& appearance = kAppearanceStart, int id = 1) {
    return "," + LooksCharacterJson("Ana", {0, 0, 0}, {.id = id, .appearance = appearance});
}

/// The looks shown by the rig, read from its views rather than the appearance's numbers.
struct ShownLooks {
    // Two numberings meet here: beard is 0 for none and counts from 1, while the other fields are
    // child indexes, with -1 when no child is shown.
    int haircut, beard, beardColour, skin, sickMouth, eyes;
    bool operator==(const ShownLooks&) const = default;
};

ShownLooks ShownLooksOf(LooksRoom& room, std::string_view name) {
    const CharacterProperty& c = room.Character(name);
    const platform::Node* beards = c.containerBeard.Get();
    // The container has no child for "no beard", so a shown child of -1 becomes beard 0 and child
    // 0 becomes beard 1 in the returned value.
    const int beard = LooksRoom::ShownChild(beards);
    const platform::Node* head = c.containerHead.Get();
    const platform::Node* bodySkin = c.containerBody->FindChild("Skin");
    // Only the body's index is returned as the skin, so the head is compared with it here. A
    // mismatch is reported but the looks are still returned.
    EXPECT_EQ(LooksRoom::ShownChild(head->FindChild("Skin")), LooksRoom::ShownChild(bodySkin))
        << "every skin group alike";
    return {LooksRoom::ShownChild(c.containerHair.Get()),
            beard + 1,
            beard >= 0 ? LooksRoom::ShownChild(beards->Child(static_cast<std::size_t>(beard))) : -1,
            LooksRoom::ShownChild(bodySkin),
            LooksRoom::ShownChild(c.containerMouthSick.Get()),
            LooksRoom::ShownChild(c.containerEyesNormal.Get())};
}

TEST(CharacterAppearanceTest,
     TheStartingLooksAreStoredOnTheFirstRunAndTheChangedOnesComeBackOnTheNext) {
    // Declared outside the inner scope so that it outlives the first room: the second room then
    // reads what the first one saved.
    PlayerDataFolder folder;
    {
        LooksRoom room(LooksAna(kAppearanceStart, 7), folder.Options());
        EXPECT_EQ(ShownLooksOf(room, "Ana"), (ShownLooks{1, 1, 3, 2, 2, 2}));
        platform::PreferenceStore& store = room.Preferences();
        // The fallback of -1 is not an expected value, so a key that was never written fails the
        // check.
        EXPECT_EQ(store.GetInt("Haircut7", -1), 1);
        EXPECT_EQ(store.GetInt("HairColor7", -1), 3);
        EXPECT_EQ(store.GetInt("Beard7", -1), 1);
        EXPECT_EQ(store.GetInt("SkinColor7", -1), 2);
        EXPECT_FALSE(store.HasKey("EyeColor7"));

        CharacterAppearance& looks = room.Appearance("Ana");
        // Each toggle moves one step: haircut 1 to 2, hair colour 3 to 4, beard 1 to 2. Skin 2 is
        // the last one, so it wraps to 0.
        looks.ToggleHaircut();
        looks.ToggleHairColor();
        looks.ToggleBeard();
        looks.ToggleSkinColor();
    }  // quitting saves the store

    LooksRoom room(LooksAna(kAppearanceStart, 7), folder.Options());
    const CharacterAppearance& looks = room.Appearance("Ana");
    EXPECT_EQ(looks.hairNum(), 2);
    EXPECT_EQ(looks.hairColorNum(), 4);
    EXPECT_EQ(looks.numBeard(), 2);
    EXPECT_EQ(looks.skinColor(), 0);
    // The beard's colour follows the hair colour and the sick mouth follows the skin, so one
    // stored number shows in several views. The eyes come from the scene data again.
    EXPECT_EQ(ShownLooksOf(room, "Ana"), (ShownLooks{2, 2, 4, 0, 0, 2}))
        << "the eyes are never stored";
    EXPECT_EQ(room.world.LogSink().Count("Stored "), 0);
}

TEST(CharacterAppearanceTest,
     AStoredValueOutOfItsRangeGivesTheStartingLookWithOneWarningAndIsWrittenOver) {
    struct Case {
        const char* key;
        const char* stored;
    };
    // Each key gets values just outside its range or of the wrong type. The last skin value also
    // does not fit a 32-bit int, so it must not be cut down to something that looks valid.
    const Case cases[] = {
        {"HairColor1", "-1"},   {"HairColor1", "17"}, {"HairColor1", "\"blue\""},
        {"Haircut1", "4"},      {"Haircut1", "-2"},   {"Beard1", "3"},
        {"Beard1", "\"none\""}, {"SkinColor1", "3"},  {"SkinColor1", "99999999999"},
    };
    for (const Case& c : cases) {
        PlayerDataFolder folder;
        // The value is pasted in raw, so 17 becomes a JSON number, while "blue" carries its own
        // quotes and becomes a string.
        folder.WritePreferences(std::string(R"({")") + c.key + R"(": )" + c.stored + "}");
        LooksRoom room(LooksAna(), folder.Options());
        const std::string what = std::string(c.key) + " = " + c.stored;
        EXPECT_EQ(ShownLooksOf(room, "Ana"), (ShownLooks{1, 1, 3, 2, 2, 2})) << what;
        EXPECT_EQ(room.world.LogSink().Count(std::string("Stored ") + c.key), 1) << what;
        const std::string key = c.key;
        const int starting = key == "HairColor1" ? 3 : key == "SkinColor1" ? 2 : 1;
        // The fallback of -100 differs from the stored and the starting values, so a missing key
        // cannot pass for a written one.
        EXPECT_EQ(room.Preferences().GetInt(key, -100), starting)
            << what << ": the starting value is written back";
    }
    PlayerDataFolder folder;
    // Haircut 4 was refused above for a character starting with haircut 1. Here the starting
    // haircut is 4 itself, so the same stored value is accepted, and no hair child is shown.
    folder.WritePreferences(R"({"Haircut1": 4})");
    LooksRoom bald(LooksAna(R"(, "startingHaircut": 4)"), folder.Options());
    EXPECT_EQ(LooksRoom::ShownChild(bald.Character("Ana").containerHair.Get()), -1);
    EXPECT_EQ(bald.world.LogSink().Count("Stored "), 0)
        << "a character that starts bald keeps its stored baldness quietly";
}

TEST(CharacterAppearanceTest, AStoredPaletteValueOf16TogglesTo0AndTheBeardCyclesThroughNone) {
    PlayerDataFolder folder;
    // 16 is the last palette index and 0 means no beard. Both are valid, so they win over the
    // starting values 3 and 1.
    folder.WritePreferences(R"({"HairColor1": 16, "Beard1": 0})");
    LooksRoom stored(LooksAna(), folder.Options());
    CharacterAppearance& looks = stored.Appearance("Ana");
    ASSERT_EQ(looks.hairColorNum(), 16);
    looks.ToggleHairColor();
    EXPECT_EQ(looks.hairColorNum(), 0);

    // Having no beard counts as one more style, so from 0 the cycle runs 1, 2, 0 and takes three
    // toggles.
    ASSERT_EQ(looks.maxBeards(), kBeards + 1);
    std::vector<int> cycle;
    for (int i = 0; i < 3; ++i) {
        looks.ToggleBeard();
        cycle.push_back(ShownLooksOf(stored, "Ana").beard);
        EXPECT_EQ(looks.numBeard(), cycle.back());
    }
    EXPECT_EQ(cycle, (std::vector<int>{1, 2, 0}));
    // The hair colour went from 16 to 0 while no beard was shown. This fourth toggle brings beard
    // 1 back, and it must show colour 0, not 16.
    looks.ToggleBeard();
    EXPECT_EQ(ShownLooksOf(stored, "Ana").beardColour, 0)
        << "a beard shown again takes the current colour";
}

TEST(CharacterAppearanceTest, HairFollowsTheHatRulesOnEveryHaircutAndAfterAHaircutChange) {
    struct Case {
        const char* label;
        // An empty string differs from nullptr: the thing is worn but has no component that hides
        // hair, as with the headphones.
        const char* hat;            // components of the thing on the head; nullptr: nothing worn
        std::array<bool, 5> shown;  // in the order of kHairParts
    };
    const Case cases[] = {
        {"no hat", nullptr, {true, true, true, false, false}},
        {"closed hat", R"(, {"type": "HideHairOnWeared"})", {true, false, false, true, true}},
        {"open hat",
         R"(, {"type": "HideHairOnWeared", "isOpenHat": true})",
         {true, false, true, true, false}},
        {"headphones, not a hat", "", {true, true, true, false, false}},
    };
    for (const Case& c : cases) {
        // The item is in the room in every case, merely unworn for nullptr, which must be replaced
        // because a std::string cannot be built from it.
        LooksRoom room(LooksAna() + "," +
                       WearableJson("Hat", {3, 0.3f, 0}, R"(["Head"])", "", c.hat ? c.hat : ""));
        if (c.hat != nullptr) {
            ASSERT_TRUE(room.Character("Ana").OnDropInteractable(room.ItemRef("Hat"),
                                                                 CharacterBodyPart::Head));
        }
        // The first pass checks the hair right after the hat is put on. The toggle at its end
        // changes the haircut with the hat still worn, and the second pass checks again.
        for (int step = 0; step < 2; ++step) {
            for (int cut = 0; cut < kHaircuts; ++cut) {
                // Parts of all haircuts are checked, not only of the one shown, so a later toggle
                // cannot bring up hair that ignores the hat.
                for (int part = 0; part < 5; ++part) {
                    EXPECT_EQ(room.HairMesh("Ana", cut, kHairParts[part]).Enabled(), c.shown[part])
                        << c.label << ", haircut " << cut << ", " << kHairParts[part]
                        << (step ? ", after a new haircut" : "");
                }
            }
            room.Appearance("Ana").ToggleHaircut();
        }
    }
}

TEST(CharacterAppearanceTest, TwoCharactersSharingAHairMaterialKeepTheirOwnColours) {
    LooksRoom room(
        LooksAna(R"(, "startingHairColor": 3)", 1) + "," +
        LooksCharacterJson("Ben", {-2, 0, 0},
                           {.gender = "Male",
                            .id = 2,
                            .appearance = R"(, "startingHairColor": 12, "startingBeard": 1)"}));
    const platform::MeshRenderer& ana = room.HairMesh("Ana", 1, "Top");
    const platform::MeshRenderer& ben = room.HairMesh("Ben", 1, "Top");
    // The test means something only if both meshes use the very same material object. The
    // differing colours below must then be held per renderer.
    ASSERT_EQ(ana.SharedMaterial().Get(), ben.SharedMaterial().Get());
    EXPECT_EQ(ana.EffectiveColor(), CharacterAppearance::hairColors[3]);
    EXPECT_EQ(ben.EffectiveColor(), CharacterAppearance::hairColors[12]);
    // Child 0 is the first beard, which is startingBeard 1, and child 12 is its view for hair
    // colour 12.
    const platform::Node* beard = room.Character("Ben").containerBeard->Child(0)->Child(12);
    EXPECT_EQ(beard->Object().GetComponent<platform::MeshRenderer>()->EffectiveColor(),
              CharacterAppearance::hairColors[12]);
    EXPECT_NE(ana.SharedMaterial()->GetColor("_Color"), CharacterAppearance::hairColors[3])
        << "the shared material is untouched";
}

}  // namespace
}  // namespace Kestrova::Quennet::testing
