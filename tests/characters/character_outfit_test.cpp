// Outfits: clothes dropped on the body by a finger, what each kind of item replaces and gives back,
// the default underwear, who may wear what, seated characters, the starting outfit, pieces that fit
// every age, and the changing cubicle's lamps.
#include "characters/character_outfit.h"

#include <gtest/gtest.h>

#include "characters/character_age_variants.h"
#include "characters/dressing_captor_reactors.h"
#include "characters/looks_room.h"
#include "platform/animation/animator.h"
#include "platform/physics/rigidbody.h"

namespace Kestrova::Quennet::testing {
namespace {

/// An item of clothing whose pieces (names of OutfitProperty's piece settings) wait in "Parts".
std::string OutfitJson(const std::string& name, Vec3 at, const std::string& bodyPart,
                       const std::vector<std::string>& pieces, const std::string& settings = "") {
    // Each piece is written twice: as a setting holding its path and as a node at that path. For
    // the Kilt, refs gets "skirt": "Kilt/Parts/skirt" and children gets a node named "skirt".
    std::string refs;
    std::string children;
    for (const std::string& piece : pieces) {
        // Every reference starts with a comma because it follows the outfitPartsGroup setting. The
        // children open their own array, so there the comma comes only from the second one on.
        refs += R"(, ")" + piece + R"(": ")" + name + "/Parts/" + piece + "\"";
        children += std::string(children.empty() ? "" : ", ") + R"({"name": ")" + piece + "\"}";
    }
    return "," +
           ItemJson(name, at,
                    R"(, {"type": "OutfitProperty", "bodyPart": ")" + bodyPart +
                        R"(", "outfitPartsGroup": ")" + name + R"(/Parts")" + refs + settings + "}",
                    R"(, {"name": "Parts", "children": [)" + children + "]}");
}

std::string Wardrobe() {
    // The items differ in what they cover. The Overall fills top and bottom at once, the Kilt has
    // only a skirt piece, the Shirt also has a head piece and shows the torso, and the Romper is
    // limited to babies. Shoes and Boots compete for the feet.
    return OutfitJson("Overall", {2, 0.3f, -1}, "WholeBody",
                      {"bodyUp", "pelvis", "legUpLeft", "legUpRight", "sleeveLeft"}) +
           OutfitJson("Shirt", {3, 0.3f, -1}, "BodyTop",
                      {"bodyUp", "sleeveLeft", "sleeveRight", "head"}, R"(, "showTorso": true)") +
           OutfitJson("Trousers", {-2, 0.3f, -1}, "BodyBottom",
                      {"pelvis", "legUpLeft", "legDownLeft", "skirt"}) +
           OutfitJson("Kilt", {-1, 0.3f, -2}, "BodyBottom", {"skirt"}) +
           OutfitJson("Shoes", {-3, 0.3f, -1}, "Feet", {"footLeft", "footRight"}) +
           OutfitJson("Boots", {-4, 0.3f, -1}, "Feet", {"footLeft", "footRight"}) +
           OutfitJson("Romper", {4, 0.3f, -1}, "WholeBody", {"bodyUp"},
                      R"(, "restrictCharacterAge": "Baby")");
}

std::string Dresser(const LooksRig& rig = {}) {
    return "," + LooksCharacterJson("Ana", {0, 0, 0}, rig);
}

struct Defaults {
    // One flag stands for both sleeves, as DefaultsShown expects them to be switched together.
    bool shirt, sleeves, briefs;
    bool operator==(const Defaults&) const = default;
};
Defaults DefaultsShown(LooksRoom& room) {
    const CharacterOutfit& outfit = room.Outfit("Ana");
    const bool left = outfit.defaultLeftSleeve()->Object().ActiveSelf();
    EXPECT_EQ(left, outfit.defaultRightSleeve()->Object().ActiveSelf());
    return {outfit.defaultShirt()->Object().ActiveSelf(), left,
            outfit.defaultBriefs()->Object().ActiveSelf()};
}

std::string NameOf(const Ref<OutfitProperty>& item) {
    // An empty slot reads as "-", so the tables can expect "nothing worn" by name and a failure
    // prints which item was found.
    return item ? item->Object().Name() : "-";
}

TEST(CharacterOutfitTest, ATopDroppedOnTheBodyIsPutOnWithItsPiecesAndTheDressingReaction) {
    LooksRoom room(Dresser() + Wardrobe());
    room.world.StepSeconds(2.0);
    // Taken after the start-up time, so that only plays caused by the drop are counted in the
    // difference below.
    const int successes = room.Plays("OnSuccess");
    room.DropOn("Shirt", "Ana/View/Body");

    const CharacterProperty& ana = room.Character("Ana");
    const CharacterOutfit& outfit = room.Outfit("Ana");
    const OutfitProperty& shirt = room.Clothes("Shirt");
    EXPECT_EQ(NameOf(outfit.characterOutfitTop()), "Shirt");
    EXPECT_FALSE(shirt.Object().ActiveSelf()) << "the item itself goes into the character";
    EXPECT_EQ(shirt.GetNode().Parent(), &ana.GetNode());
    EXPECT_FALSE(room.Item("Shirt").surfaceCollider()->Enabled());
    // Each piece has its own container on the body: the torso piece goes to the body and the
    // sleeves to the upper arms. A piece left with the item would vanish along with it.
    for (const auto& [piece, container] : {std::pair{shirt.bodyUp, ana.containerBody},
                                           std::pair{shirt.sleeveLeft, ana.containerArmUpL},
                                           std::pair{shirt.sleeveRight, ana.containerArmUpR}}) {
        EXPECT_EQ(piece->Parent(), container.Get()) << piece->Object().Name();
        // The piece sits exactly at its container, so it moves with that part of the body.
        EXPECT_EQ(piece->LocalPosition(), Vec3(0.0f));
        // Asked through the hierarchy because the item itself is inactive: the piece is visible
        // only if it really left the item's branch.
        EXPECT_TRUE(piece->Object().ActiveInHierarchy()) << piece->Object().Name();
    }
    EXPECT_EQ(shirt.head->Parent(), shirt.outfitPartsGroup.Get())
        << "the head piece stays with the item";
    // A top hides the default shirt and both sleeves, while the briefs stay because nothing covers
    // the lower body.
    EXPECT_EQ(DefaultsShown(room), (Defaults{false, false, true}));
    EXPECT_TRUE(outfit.torsoGroup->Object().ActiveSelf()) << "this top shows the torso";
    EXPECT_GE(room.AnimatorOf("Ana").GetInteger("RandomLikeNum"), 1) << "the dressing reaction";
    EXPECT_EQ(room.Plays("OnSuccess") - successes, 1);
    // The clothes effect must appear where the character stands, not where the shirt was lying.
    EXPECT_LT(glm::distance(room.Find("Effects/Clothes/C0").GetNode().Position(),
                            ana.GetNode().Position()),
              1e-3f);
}

TEST(CharacterOutfitTest, EachKindOfItemReplacesWhatItCoversAndGivesItBack) {
    struct Case {
        // Read as: wearing these, put on that, these come off. After them come the names left in
        // the three slots and the default clothes shown.
        std::vector<const char*> wearing;
        const char* put;
        std::vector<const char*> released;
        const char *top, *bottom, *feet;
        Defaults defaults;
    };
    // In the first row the Overall sits in the top slot but covers the bottom too, so Trousers
    // push it out. The top is then bare and the default shirt and sleeves return, while the briefs
    // stay hidden. In the fourth row only the Trousers leave, because a Shirt and a Kilt do not
    // overlap.
    const Case cases[] = {
        {{"Overall"}, "Trousers", {"Overall"}, "-", "Trousers", "-", {true, true, false}},
        {{"Overall"}, "Shirt", {"Overall"}, "Shirt", "-", "-", {false, false, true}},
        {{"Shirt", "Trousers"},
         "Overall",
         {"Shirt", "Trousers"},
         "Overall",
         "-",
         "-",
         {false, false, false}},
        {{"Shirt", "Trousers"}, "Kilt", {"Trousers"}, "Shirt", "Kilt", "-", {false, false, false}},
        {{"Shirt", "Shoes"}, "Boots", {"Shoes"}, "Shirt", "-", "Boots", {false, false, true}},
    };
    for (const Case& c : cases) {
        LooksRoom room(Dresser() + Wardrobe());
        CharacterOutfit& outfit = room.Outfit("Ana");
        for (const char* item : c.wearing) outfit.ChangeOutfit(room.Clothes(item), true);
        room.world.Step(2);
        outfit.ChangeOutfit(room.Clothes(c.put));
        const std::string what = std::string("wearing ") + c.wearing[0] +
                                 (c.wearing.size() > 1 ? "..." : "") + ", put on " + c.put;
        EXPECT_EQ(NameOf(outfit.characterOutfitTop()), c.top) << what;
        EXPECT_EQ(NameOf(outfit.characterOutfitBottom()), c.bottom) << what;
        EXPECT_EQ(NameOf(outfit.characterOutfitFeet()), c.feet) << what;
        EXPECT_EQ(DefaultsShown(room), c.defaults) << what;
        const Vec3 ana = room.Character("Ana").GetNode().Position();
        for (const char* name : c.released) {
            const OutfitProperty& item = room.Clothes(name);
            EXPECT_TRUE(item.Object().ActiveSelf()) << what << ": " << name << " comes back out";
            // Checked before the world steps again, since the released item already has a velocity
            // and would leave this point, half a unit above and in front of her.
            EXPECT_LT(glm::distance(item.GetNode().Position(), ana + Vec3(0, 0.5f, -0.5f)), 1e-3f)
                << what << ": " << name;
            const Vec3 flight = room.Item(name).interactableRigidbody()->Velocity();
            EXPECT_LT(flight.z, -1.0f) << what << ": " << name << " flies towards the camera";
            // Off the body the item shows itself and not its pieces, so the group is hidden and
            // the pieces must be back inside it. One left on the body would stay visible after the
            // change.
            EXPECT_FALSE(item.outfitPartsGroup->Object().ActiveSelf()) << what << ": " << name;
            for (const Ref<platform::Node>& piece : item.Pieces()) {
                // An item fills only some of its piece settings, and the others are empty
                // references.
                if (piece) {
                    EXPECT_EQ(piece->Parent(), item.outfitPartsGroup.Get()) << what << ": " << name;
                }
            }
        }
    }
}

TEST(CharacterOutfitTest, ClothesFitTheirAgesAndASeatMayForbidChanging) {
    struct Case {
        const char* age;
        const char* item;
        // An empty string still means seated, only with the captor's default settings, which allow
        // changing.
        const char* seat;  // captor settings, or nullptr when standing
        bool accepted;
    };
    // The Shirt names no age yet is refused for a Baby: clothes without a restriction do not fit
    // babies, and the Romper, restricted to them, fits nobody else tried here.
    const Case cases[] = {
        {"Adult", "Shirt", nullptr, true},
        {"Adult", "Romper", nullptr, false},
        {"Baby", "Romper", nullptr, true},
        {"Baby", "Shirt", nullptr, false},
        {"Adult", "Shirt", R"(, "allowChangeOutfit": false)", false},
        {"Adult", "Shirt", "", true},
    };
    for (const Case& c : cases) {
        LooksRoom room(
            Dresser({.age = c.age}) + Wardrobe() + "," +
            SeatJson(
                "Cubicle", {-3, 1, 3}, c.seat ? c.seat : "",
                R"(, {"type": "DressingRoomCharacterReceiver", "busyLightView": "Cubicle/Busy", "emptyLightView": "Cubicle/Free"})",
                R"(, {"name": "Busy"}, {"name": "Free"})"));
        CharacterProperty& ana = room.Character("Ana");
        if (c.seat != nullptr) {
            // Captured directly, without a drag, so the cubicle's lamps and the seat's rule can be
            // checked without moving the finger.
            room.Captor("Cubicle").CaptureCharacter(ana.interactable());
            EXPECT_TRUE(room.Find("Cubicle/Busy").ActiveSelf() &&
                        !room.Find("Cubicle/Free").ActiveSelf());
        }
        const std::string what =
            std::string(c.item) + " on a " + c.age + (c.seat ? " in the cubicle" : "");
        // This only asks whether the item would be accepted and puts nothing on. WholeBody is the
        // part of the character that was hit, which is why a Shirt meant for BodyTop is accepted
        // there.
        EXPECT_EQ(room.Clothes(c.item).CheckReactionConditions(ana, CharacterBodyPart::WholeBody),
                  c.accepted)
            << what;
        EXPECT_FALSE(room.Clothes(c.item).CheckReactionConditions(ana, CharacterBodyPart::Head))
            << what << ": clothes go on the body";
        if (c.seat != nullptr) {
            // The release has to turn the lamps back, from busy to free.
            room.Captor("Cubicle").ReleaseCapturedCharacter();
            EXPECT_TRUE(!room.Find("Cubicle/Busy").ActiveSelf() &&
                        room.Find("Cubicle/Free").ActiveSelf());
        }
    }
    // The character's own setting refuses as well. The same Shirt on a standing adult was accepted
    // in the first row of the table, so nothing else can be the cause.
    LooksRoom room(Dresser({.outfit = R"(, "isAllowedToChangeOutfit": false)"}) + Wardrobe());
    EXPECT_FALSE(room.Clothes("Shirt").CheckReactionConditions(room.Character("Ana"),
                                                               CharacterBodyPart::WholeBody));
}

TEST(CharacterOutfitTest, TheStartingOutfitIsOnWithoutAReactionAndTheDefaultsComeBack) {
    LooksRoom room(Dresser({.outfit = R"(, "startingOutfit": ["Overall", "Shoes"])"}) + Wardrobe());
    CharacterOutfit& outfit = room.Outfit("Ana");
    EXPECT_EQ(NameOf(outfit.characterOutfitTop()), "Overall");
    EXPECT_EQ(NameOf(outfit.characterOutfitFeet()), "Shoes");
    EXPECT_EQ(DefaultsShown(room), (Defaults{false, false, false}));
    // The value stays 0 because the starting outfit is no action of the player. A dressing
    // reaction would have set it to 1 or more, as when the shirt is dropped.
    EXPECT_EQ(room.AnimatorOf("Ana").GetInteger("RandomLikeNum"), 0);
    EXPECT_EQ(room.Plays("OnSuccess"), 0);

    outfit.SetDefaultClothes();
    // Taking off the Overall brings back all three defaults at once, since it covered both halves
    // of the body. The shoes are no part of this and stay on.
    EXPECT_EQ(DefaultsShown(room), (Defaults{true, true, true}));
    EXPECT_FALSE(outfit.characterOutfitTop());
    EXPECT_EQ(NameOf(outfit.characterOutfitFeet()), "Shoes");

    // Pushes out the Shoes, which were put on before they had ever run a frame of their own and so
    // may not have hidden their pieces yet.
    outfit.ChangeOutfit(room.Clothes("Boots"));
    const OutfitProperty& shoes = room.Clothes("Shoes");
    EXPECT_TRUE(shoes.Object().ActiveSelf());
    EXPECT_FALSE(shoes.outfitPartsGroup->Object().ActiveSelf())
        << "worn before its first frame, its pieces never show loose";
}

TEST(CharacterOutfitTest, APieceWithAgeVariantsShowsTheOneOfItsWearer) {
    // The order fixes the expected indexes: Adult is 0, Kid is 1 and Baby is 2. A Teen has no node
    // here and falls back to index 0.
    const std::string variants = R"({"name": "Adult"}, {"name": "Kid"}, {"name": "Baby"})";
    // Written out by hand because OutfitJson makes bare pieces, while this one needs a component
    // and children of its own.
    const std::string shirt =
        "," +
        ItemJson(
            "Tee", {2, 0.3f, -1},
            R"(, {"type": "OutfitProperty", "bodyPart": "BodyTop", "outfitPartsGroup": "Tee/Parts", "bodyUp": "Tee/Parts/Up"})",
            R"(, {"name": "Parts", "children": [{"name": "Up", "components": [{"type": "ShowVariantForCharacterAge"}], "children": [)" +
                variants + "]}]}");
    for (const auto& [age, shown] : {std::pair{"Kid", 1}, std::pair{"Teen", 0}}) {
        LooksRoom room(Dresser({.age = age}) + shirt);
        // Dressing gives the piece another parent but keeps the same node, so this pointer serves
        // for the checks before and after.
        const platform::Node* up = room.Clothes("Tee").bodyUp.Get();
        EXPECT_EQ(LooksRoom::ShownChild(up), 0) << "the free item shows the adult one";
        room.Outfit("Ana").ChangeOutfit(room.Clothes("Tee"));
        EXPECT_EQ(LooksRoom::ShownChild(up), shown)
            << age << ": an age without its own variant gets the first";
    }
}

}  // namespace
}  // namespace Kestrova::Quennet::testing
