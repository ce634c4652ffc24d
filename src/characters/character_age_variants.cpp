/*
 * Shows one child node out of a set of variants, chosen by the age of the character wearing the
 * object. Awake and both wearable events end in Show, which matches the age's enum name against
 * the child names.
 */
#include "characters/character_age_variants.h"

#include "platform/data/registry.h"
#include "platform/scene/scene_object.h"

namespace Kestrova::Quennet {

void ShowVariantForCharacterAge::Describe(platform::Schema<ShowVariantForCharacterAge>& s) {
    s.Interface<IWearableEvents>();
    s.Field("variants", &ShowVariantForCharacterAge::variants,
            "the node whose children are the variants; empty: this node");
    s.Field("variantWhenFree", &ShowVariantForCharacterAge::variantWhenFree,
            "the age whose variant shows while not worn");
}

void ShowVariantForCharacterAge::Awake() {
    Show(variantWhenFree);
}

void ShowVariantForCharacterAge::OnWearing(CharacterProperty& character) {
    Show(character.characterAge);
}

void ShowVariantForCharacterAge::OnReleaseFromWearing(CharacterProperty&) {
    Show(variantWhenFree);
}

void ShowVariantForCharacterAge::Show(CharacterAge age) {
    platform::Node* parent = variants ? variants.Get() : &GetNode();
    if (parent == nullptr) return;
    std::string_view name;
    for (const auto& [text, value] : platform::EnumNames<CharacterAge>::values) {
        if (value == static_cast<int>(age)) name = text;
    }
    const platform::Node* shown = parent->FindChild(name);
    // Keeps a piece visible when it has no variant for this age; with no children at all, shown
    // stays null and the loop below does nothing.
    if (shown == nullptr && parent->ChildCount() > 0) shown = parent->Child(0);
    for (platform::Node* child : parent->Children()) child->Object().SetActive(child == shown);
    // Holds the age asked for, even when the first child stands in for it.
    shownAge_ = age;
}

}  // namespace Kestrova::Quennet
