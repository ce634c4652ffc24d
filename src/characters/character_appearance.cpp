/*
 * Applies a character's hair, beard, skin and eye choices by switching child nodes on and off and
 * by colouring hair materials. Awake counts the haircuts and beards and gathers their materials;
 * Start needs those limits to check the stored values, then passes the results through the same
 * setters that the Toggle methods use. Apart from the eye colour, a setter also writes its number
 * to the preference store. Hats act on another level: UpdateHairWithHat reaches each
 * CharacterHair, which switches its renderer and not its node, so the chosen haircut survives a
 * hat. ChangeHairColor works alone, on its own renderer.
 */
#include "characters/character_appearance.h"

#include <string>

#include "characters/character_property.h"
#include "characters/wearable_property.h"
#include "characters/wearable_reactors.h"
#include "platform/device/device_service.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace Kestrova::Quennet {

namespace {
using platform::Ref;

constexpr std::string_view kHaircutKey = "Haircut";
constexpr std::string_view kHairColorKey = "HairColor";
constexpr std::string_view kBeardKey = "Beard";
constexpr std::string_view kSkinColorKey = "SkinColor";

/// Activates exactly the child with index shown (none when out of range), looping over the
/// children there are.
void ShowOnlyChild(platform::Node& parent, int shown) {
    int index = 0;
    for (platform::Node* child : parent.Children()) {
        child->Object().SetActive(index == shown);
        ++index;
    }
}

// Null when there is no device service; StoredOr then gives the starting value and Store does
// nothing, so the looks still work but are not kept.
platform::PreferenceStore* PreferencesOf(const platform::Component& component) {
    platform::DeviceService* device = component.GetWorld().Service<platform::DeviceService>();
    return device != nullptr ? &device->Preferences() : nullptr;
}
}  // namespace

void CharacterAppearance::Describe(platform::Schema<CharacterAppearance>& s) {
    s.Field("characterID", &CharacterAppearance::characterID,
            "the character's number in the stored looks' keys");
    s.Field("skinGroups", &CharacterAppearance::skinGroups,
            "nodes whose children are the same parts in skin colours 0, 1 and 2");
    s.Field("startingHaircut", &CharacterAppearance::startingHaircut,
            "haircut shown until another is stored");
    s.Field("startingHairColor", &CharacterAppearance::startingHairColor,
            "hair palette colour (0 to 16) until another is stored");
    s.Field("startingEyeColor", &CharacterAppearance::startingEyeColor,
            "eye variant (never stored)");
    s.Field("startingSkinColor", &CharacterAppearance::startingSkinColor,
            "skin variant (0 to 2) until another is stored");
    s.Field("startingBeard", &CharacterAppearance::startingBeard,
            "beard (0 none) until another is stored");
    s.Method("ToggleHaircut", &CharacterAppearance::ToggleHaircut);
    s.Method("ToggleHairColor", &CharacterAppearance::ToggleHairColor);
    s.Method("ToggleBeard", &CharacterAppearance::ToggleBeard);
    s.Method("ToggleSkinColor", &CharacterAppearance::ToggleSkinColor);
}

void CharacterAppearance::Awake() {
    character_ = Object().GetComponent<CharacterProperty>();
    Object().GetComponentsInChildren<CharacterHair>(characterHairs_, true);
    const CharacterProperty* character = character_.Get();
    if (character == nullptr) {
        platform::Log::Warning("Character Appearance doesn't have a Character Property", &Object());
        return;
    }
    platform::Node* hair = character->containerHair.Get();
    platform::Node* beard = character->containerBeard.Get();
    if (hair == nullptr)
        platform::Log::Warning("Character doesn't have a Container Hair reference", &Object());
    if (hair != nullptr) maxHairs_ = static_cast<int>(hair->ChildCount());
    // The extra one is for "no beard": three children give 4, for the numbers 0 to 3. Without a
    // container the count stays 0.
    if (beard != nullptr) maxBeards_ = static_cast<int>(beard->ChildCount()) + 1;

    // Each haircut, then its own children; then each beard, then its children (one per colour).
    std::size_t count = 0;
    // Counts exactly what the second pass adds, so the vector grows once and its entries are not
    // moved while they are being set up. Two haircuts with 2 and 0 children need 3 + 1 = 4
    // entries. Both passes must visit the same nodes.
    for (const platform::Node* container : {hair, beard}) {
        if (container == nullptr) continue;
        for (const platform::Node* look : container->Children()) count += 1 + look->ChildCount();
    }
    hairVariableColorMaterials_.clear();
    hairVariableColorMaterials_.reserve(count);
    for (platform::Node* container : {hair, beard}) {
        if (container == nullptr) continue;
        for (platform::Node* look : container->Children()) {
            hairVariableColorMaterials_.emplace_back().Initialize(look->Object());
            for (platform::Node* part : look->Children())
                hairVariableColorMaterials_.emplace_back().Initialize(part->Object());
        }
    }
}

int CharacterAppearance::StoredOr(std::string_view word, int startingValue, int last) const {
    const platform::PreferenceStore* store = PreferencesOf(*this);
    // The word and the id are simply joined, so character 7 uses "Haircut7"; two characters with
    // the same id share their stored looks.
    const std::string key = std::string(word) + std::to_string(characterID);
    if (store == nullptr || !store->HasKey(key)) return startingValue;
    // A number reads back the same whatever the fallback; a text gives the fallback.
    const std::int64_t value = store->GetInt(key, 0);
    // A stored 5 reads as 5 both times, while a text reads as 0 and then 1, and the difference
    // gives it away. The value is narrowed to int only after the range check below, so a huge
    // number cannot wrap into a valid one.
    const bool isNumber = value == store->GetInt(key, 1);
    // The starting value itself is never a damaged one (a bald character starts with no haircut).
    if (isNumber && ((value >= 0 && value <= last) || value == startingValue))
        return static_cast<int>(value);
    const std::string stored =
        isNumber ? std::to_string(value) : "\"" + store->GetString(key) + "\"";
    platform::Log::Warning("Stored " + key + " value " + stored + " is not between 0 and " +
                               std::to_string(last) + "; the starting value " +
                               std::to_string(startingValue) + " is used instead",
                           &Object());
    return startingValue;
}

void CharacterAppearance::Store(std::string_view word, int value) const {
    if (platform::PreferenceStore* store = PreferencesOf(*this))
        store->SetInt(std::string(word) + std::to_string(characterID), value);
}

void CharacterAppearance::Start() {
    const CharacterProperty* character = character_.Get();
    // Without hair there is no haircut to show or store, so whatever was stored stays unread.
    if (character != nullptr && character->containerHair) {
        // With an empty hair container the last index is -1, so no stored number but the starting
        // value itself is accepted.
        startingHaircut = StoredOr(kHaircutKey, startingHaircut, maxHairs_ - 1);
    }
    startingHairColor = StoredOr(kHairColorKey, startingHairColor, kHairColorCount - 1);
    // Without a beard container maxBeards_ is 0; max keeps the upper limit at 0, so "no beard"
    // remains a valid stored value.
    startingBeard = StoredOr(kBeardKey, startingBeard, std::max(maxBeards_ - 1, 0));
    startingSkinColor = StoredOr(kSkinColorKey, startingSkinColor, kSkinColorCount - 1);
    // The hair colour must be set before the beard, because SetBeard picks the beard's colour
    // child by hairColorNum_. These calls also write to the store: a starting value used here is
    // saved, replaces a damaged entry, and from then on counts before a starting value changed in
    // the scene.
    SetHaircut(startingHaircut);
    SetHairColor(startingHairColor);
    SetBeard(startingBeard);
    SetEyeColor(startingEyeColor);
    SetSkinColor(startingSkinColor);
}

void CharacterAppearance::SetHaircut(int hairCutNum) {
    const CharacterProperty* character = character_.Get();
    platform::Node* hair = character != nullptr ? character->containerHair.Get() : nullptr;
    if (hair == nullptr) return;
    // The number is not checked against the range: -1 is kept and stored as a bald head, and
    // ShowOnlyChild then hides every haircut.
    hairNum_ = hairCutNum;
    Store(kHaircutKey, hairNum_);
    ShowOnlyChild(*hair, hairNum_);
    // Something on the head that is not a hat (no HideHairOnWeared) never touched the hair when it
    // went on and will not when it comes off, so it counts as no hat here too.
    const WearableProperty* worn = character->headInteractable().Get();
    const Ref<HideHairOnWeared> hat =
        worn != nullptr ? worn->Object().GetComponent<HideHairOnWeared>() : Ref<HideHairOnWeared>();
    // Without a hat both flags are false, which also turns back on the meshes that an earlier hat
    // had hidden.
    UpdateHairWithHat(static_cast<bool>(hat), hat && hat->isOpenHat);
}

void CharacterAppearance::SetHairColor(int newHairColorNum) {
    // This check also guards the hairColors lookup below, which has no bounds check of its own.
    if (newHairColorNum < 0 || newHairColorNum >= kHairColorCount) {
        platform::Log::WarningOnce("CharacterAppearance.SetHairColor",
                                   "Hair colour " + std::to_string(newHairColorNum) +
                                       " is not in the palette (0 to 16); the colour stays",
                                   &Object());
        return;
    }
    hairColorNum_ = newHairColorNum;
    Store(kHairColorKey, hairColorNum_);
    // Hidden haircuts and beards are coloured too, so switching to one later needs no new
    // colouring.
    for (VariableColorMaterial& material : hairVariableColorMaterials_)
        material.SetColor(hairColors[hairColorNum_]);
}

void CharacterAppearance::SetBeard(int newBeard) {
    // Unlike the haircut, the beard number is kept and stored even when the character has no beard
    // container.
    numBeard_ = newBeard;
    Store(kBeardKey, numBeard_);
    const CharacterProperty* character = character_.Get();
    platform::Node* beards = character != nullptr ? character->containerBeard.Get() : nullptr;
    if (beards == nullptr) return;
    // Beard numbers start at 1 and child indexes at 0: beard 2 shows child 1, and 0 becomes -1,
    // which hides them all.
    ShowOnlyChild(*beards, numBeard_ - 1);
    // A beard carries one child per palette colour; only the shown beard switches to the current
    // one.
    if (numBeard_ >= 1 && numBeard_ <= static_cast<int>(beards->ChildCount())) {
        ShowOnlyChild(*beards->Child(static_cast<std::size_t>(numBeard_ - 1)), hairColorNum_);
    }
}

void CharacterAppearance::SetSkinColor(int newSkinColor) {
    skinColor_ = newSkinColor;
    Store(kSkinColorKey, skinColor_);
    // Skin groups are switched even when the character property is missing; only the sick mouth
    // needs it. A number that matches no child hides all the variants of a group.
    for (const Ref<platform::Node>& group : skinGroups) {
        if (platform::Node* g = group.Get()) ShowOnlyChild(*g, skinColor_);
    }
    const CharacterProperty* character = character_.Get();
    if (character == nullptr) return;
    if (platform::Node* sickMouth = character->containerMouthSick.Get())
        ShowOnlyChild(*sickMouth, skinColor_);
}

void CharacterAppearance::SetEyeColor(int newEyeColor) {
    const CharacterProperty* character = character_.Get();
    platform::Node* eyes = character != nullptr ? character->containerEyesNormal.Get() : nullptr;
    if (eyes == nullptr) return;
    eyeColorNum_ = newEyeColor;
    int index = 0;
    for (platform::Node* child : eyes->Children()) {
        // Only the first three children are treated as eye variants; later ones keep their own
        // active state. The sick eyes have no such limit, so there every child but the chosen one
        // is hidden.
        if (index >= maxEyeColorNum) break;
        child->Object().SetActive(index == eyeColorNum_);
        ++index;
    }
    if (platform::Node* sick = character->containerEyesSick.Get())
        ShowOnlyChild(*sick, eyeColorNum_);
}

void CharacterAppearance::ToggleHaircut() {
    // With 4 haircuts, 2 goes to 3 and 3 goes back to 0. A bald -1 goes to 0, the first haircut.
    SetHaircut(hairNum_ + 1 < maxHairs_ ? hairNum_ + 1 : 0);
}

void CharacterAppearance::ToggleHairColor() {
    SetHairColor(hairColorNum_ + 1 < kHairColorCount ? hairColorNum_ + 1 : 0);
}

void CharacterAppearance::ToggleBeard() {
    // With two beards maxBeards_ is 3, so the numbers run 0, 1, 2 and then 0 again.
    SetBeard(numBeard_ + 1 < maxBeards_ ? numBeard_ + 1 : 0);
}

void CharacterAppearance::ToggleSkinColor() {
    SetSkinColor(skinColor_ + 1 < kSkinColorCount ? skinColor_ + 1 : 0);
}

void CharacterAppearance::UpdateHairWithHat(bool isWearingHat, bool isOpenHat) {
    const CharacterProperty* character = character_.Get();
    if (character == nullptr || !character->containerHair) return;
    for (const Ref<CharacterHair>& hair : characterHairs_) {
        // References that no longer lead to a mesh are skipped, as the list is filled once in
        // Awake.
        if (CharacterHair* h = hair.Get()) h->UpdateHairWithHat(isWearingHat, isOpenHat);
    }
}

void CharacterHair::Describe(platform::Schema<CharacterHair>& s) {
    s.Field("hairBehaviour", &CharacterHair::hairBehaviour, "when the mesh shows under a hat");
}

void CharacterHair::Awake() {
    renderer_ = Object().GetComponent<platform::Renderer>();
}

void CharacterHair::UpdateHairWithHat(bool isWearingHat, bool isOpenHat) {
    // Hair of a haircut that was never shown has not woken yet, and is told all the same.
    if (!renderer_) renderer_ = Object().GetComponent<platform::Renderer>();
    platform::Renderer* renderer = renderer_.Get();
    if (renderer == nullptr) return;
    // There is no default case, so a value outside the enum leaves the renderer as it was.
    switch (hairBehaviour) {
        case CharacterHairBehaviour::ShowAlways:
            renderer->SetEnabled(true);
            break;
        case CharacterHairBehaviour::HideWithAnyHat:
            renderer->SetEnabled(!isWearingHat);
            break;
        case CharacterHairBehaviour::ShowWithAnyHat:
            renderer->SetEnabled(isWearingHat);
            break;
        case CharacterHairBehaviour::HideWithClosedHat:
            // For no hat, an open hat and a closed hat this gives shown, shown, hidden;
            // ShowWithClosedHat is the exact opposite, so a pair of meshes with these two settings
            // swaps cleanly. isOpenHat matters only while a hat is worn.
            renderer->SetEnabled(!isWearingHat || isOpenHat);
            break;
        case CharacterHairBehaviour::ShowWithClosedHat:
            renderer->SetEnabled(isWearingHat && !isOpenHat);
            break;
    }
}

void ChangeHairColor::Describe(platform::Schema<ChangeHairColor>& s) {
    s.Field("hairColor", &ChangeHairColor::hairColor, "the colour painted on the renderer");
}

void ChangeHairColor::Awake() {
    renderer_ = Object().GetComponent<platform::Renderer>();
}

// Writing each frame makes a change of hairColor show without any call, and it also means that
// another "_Color" override set on this renderer lasts only until the next Update.
void ChangeHairColor::Update() {
    // In place: the renderer's other overrides stay, and a frame allocates nothing.
    if (platform::Renderer* renderer = renderer_.Get())
        renderer->SetPropertyColor("_Color", hairColor);
}

}  // namespace Kestrova::Quennet
