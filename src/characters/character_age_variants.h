#pragma once
// Clothes and hats that fit every body: one child per age, shown for the character wearing them.
#include "characters/wearable_property.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"

namespace Kestrova::Quennet {

/// Shows the child of variants named after the wearer's age ("Adult", "Teen", "Kid", "Baby",
/// "NonHumanoid") and hides the others; an age without a child of its own gets the first child.
/// On an outfit piece the outfit calls it as the piece goes on; beside a wearable it follows the
/// wearable's events, showing variantWhenFree while the object is free.
class ShowVariantForCharacterAge final : public platform::Component, public IWearableEvents {
public:
    static void Describe(platform::Schema<ShowVariantForCharacterAge>& s);
    /// Shows variantWhenFree.
    void Awake() override;
    void OnWearing(CharacterProperty& character) override;
    void OnReleaseFromWearing(CharacterProperty& character) override;

    /// Shows the variant for age.
    void Show(CharacterAge age);
    /// The age whose variant shows.
    CharacterAge shownAge() const { return shownAge_; }

    /// The node whose children are the variants; the component's own node when empty.
    platform::Ref<platform::Node> variants;
    CharacterAge variantWhenFree = CharacterAge::Adult;

private:
    CharacterAge shownAge_ = CharacterAge::None;
};

}  // namespace Kestrova::Quennet
