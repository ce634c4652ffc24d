#pragma once
// The clothes of a character that can change them, and the items of clothing dragged onto it.
#include <array>
#include <vector>

#include "characters/character_interaction.h"
#include "characters/wearable_property.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"

namespace Kestrova::Quennet {

class OutfitProperty;

/// What a character wears: the top, bottom and feet items it has put on, and its default
/// underwear pieces; on the character's root beside its property. Its first frame puts on the
/// starting outfit and gives the starting wearables.
class CharacterOutfit final : public platform::Component {
public:
    static void Describe(platform::Schema<CharacterOutfit>& s);
    /// Finds the property and the default pieces ("Character_Shirt_Default_Sleeve_L" under
    /// containerArmUpL, "..._Sleeve_R" under containerArmUpR, "Character_Shirt_Default" under
    /// containerBody, "Character_Brief" under containerHip).
    void Awake() override;
    void Start() override;

    /// Puts outfit on: the dressing reaction (unless isStart), the default pieces and the torso
    /// shown or hidden, the items it replaces thrown off, its pieces moved into the body containers
    /// and the item itself hidden inside the character.
    void ChangeOutfit(OutfitProperty& outfit, bool isStart = false);
    /// Shows every default piece; no top and no bottom (the feet item stays).
    void SetDefaultClothes();

    /// The top or whole-body item worn, or empty.
    const platform::Ref<OutfitProperty>& characterOutfitTop() const { return characterOutfitTop_; }
    /// The bottom worn, or empty (always empty under a whole-body item).
    const platform::Ref<OutfitProperty>& characterOutfitBottom() const {
        return characterOutfitBottom_;
    }
    const platform::Ref<OutfitProperty>& characterOutfitFeet() const {
        return characterOutfitFeet_;
    }
    const platform::Ref<platform::Node>& defaultLeftSleeve() const { return defaultLeftSleeve_; }
    const platform::Ref<platform::Node>& defaultRightSleeve() const { return defaultRightSleeve_; }
    const platform::Ref<platform::Node>& defaultShirt() const { return defaultShirt_; }
    const platform::Ref<platform::Node>& defaultBriefs() const { return defaultBriefs_; }

    std::vector<platform::Ref<OutfitProperty>> startingOutfit;
    std::vector<platform::Ref<WearableProperty>> startingWearables;
    /// The character's bare torso, shown or hidden by tops and whole-body items.
    platform::Ref<platform::Node> torsoGroup;
    bool isAllowedToChangeOutfit = true;

private:
    void RegroupOlderOutfit(CharacterBodyPart bodyPart);
    void ReleaseItem(const platform::Ref<OutfitProperty>& item);
    void Attach(OutfitProperty& outfit);
    bool TopIsWholeBody() const;

    platform::Ref<CharacterProperty> character_;
    platform::Ref<Interactable> interactable_;
    platform::Ref<OutfitProperty> characterOutfitTop_;
    platform::Ref<OutfitProperty> characterOutfitBottom_;
    platform::Ref<OutfitProperty> characterOutfitFeet_;
    platform::Ref<platform::Node> defaultLeftSleeve_;
    platform::Ref<platform::Node> defaultRightSleeve_;
    platform::Ref<platform::Node> defaultShirt_;
    platform::Ref<platform::Node> defaultBriefs_;
};

/// An item of clothing: a whole-body outfit, a top, a bottom or shoes. Dropped on a character's
/// body it is put on; while free its pieces wait, hidden, in outfitPartsGroup.
class OutfitProperty final : public CharacterInteraction {
public:
    static void Describe(platform::Schema<OutfitProperty>& s);
    /// Hides outfitPartsGroup.
    void Start() override;

    /// The body of a character that may change clothes now (its outfit allows it, and its captor
    /// when seated) and whose age fits: baby clothes for babies, the others for everyone else.
    bool CheckReactionConditions(CharacterProperty& character,
                                 CharacterBodyPart receiverBodyPart) override;
    /// Puts the item on the character, with the change-clothes particles and the success sound.
    bool OnDropOverCharacter(CharacterProperty& character,
                             CharacterBodyPart receiverBodyPart) override;
    /// The item comes back out into the current location, 0.5 above and 0.5 in front of position,
    /// its pieces back in outfitPartsGroup; with useForce it flies towards the camera.
    void ReleaseInteractable(platform::Vec3 position, bool useForce = true);

    /// The pieces in a fixed order: sleeveLeft, sleeveRight, sleeveLeftDw, sleeveRightDw, head,
    /// bodyUp, pelvis, legUpLeft, legUpRight, legDownLeft, legDownRight, footLeft, footRight,
    /// skirt.
    std::array<platform::Ref<platform::Node>, 14> Pieces() const {
        return {sleeveLeft, sleeveRight, sleeveLeftDw, sleeveRightDw, head,     bodyUp,    pelvis,
                legUpLeft,  legUpRight,  legDownLeft,  legDownRight,  footLeft, footRight, skirt};
    }

    /// Baby: baby clothes, only for babies; any other value: clothes for everyone but babies.
    CharacterAge restrictCharacterAge = CharacterAge::None;
    /// WholeBody, BodyTop, BodyBottom or Feet.
    CharacterBodyPart bodyPart = CharacterBodyPart::None;
    platform::Ref<platform::Node> outfitPartsGroup;
    platform::Ref<platform::Node> sleeveLeft;
    platform::Ref<platform::Node> sleeveRight;
    platform::Ref<platform::Node> sleeveLeftDw;
    platform::Ref<platform::Node> sleeveRightDw;
    platform::Ref<platform::Node> head;
    platform::Ref<platform::Node> bodyUp;
    platform::Ref<platform::Node> pelvis;
    platform::Ref<platform::Node> legUpLeft;
    platform::Ref<platform::Node> legUpRight;
    platform::Ref<platform::Node> legDownLeft;
    platform::Ref<platform::Node> legDownRight;
    platform::Ref<platform::Node> footLeft;
    platform::Ref<platform::Node> footRight;
    platform::Ref<platform::Node> skirt;
    /// The character's bare torso stays visible under this top or whole-body item.
    bool showTorso = false;

    /// Where a released item appears, from the character, and the force it flies off with, per
    /// axis of the camera's forward direction.
    static constexpr platform::Vec3 kReleaseOffset{0.0f, 0.5f, -0.5f};
    static constexpr platform::Vec3 kReleaseForce{-150.0f, -400.0f, -150.0f};

private:
    void HidePieces();
};

}  // namespace Kestrova::Quennet
