#pragma once
// The looks of a character that grooming tools change: haircut, hair colour, beard, skin and eyes,
// kept in the preference store under the character's id; and the hair meshes that obey hats.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "characters/variable_color_material.h"
#include "platform/data/registry.h"
#include "platform/math/color.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/ref.h"

namespace platform {
class Renderer;
class SceneObject;
}  // namespace platform

namespace Kestrova::Quennet {

class CharacterProperty;
class CharacterHair;

/// When a hair mesh shows under a hat; the values are stored in scene data.
enum class CharacterHairBehaviour : std::int32_t {
    ShowAlways = 0,
    HideWithAnyHat = 1,
    ShowWithAnyHat = 2,
    HideWithClosedHat = 3,
    ShowWithClosedHat = 4,
};

/// A character's changeable looks; on the character's root beside its property. Haircut, hair
/// colour, beard and skin are stored as "Haircut<id>", "HairColor<id>", "Beard<id>" and
/// "SkinColor<id>"; the eye colour is not stored.
class CharacterAppearance final : public platform::Component {
public:
    static void Describe(platform::Schema<CharacterAppearance>& s);

    /// Finds the property and the hair meshes and builds the colourable renderers of every haircut
    /// and beard (and their direct children).
    void Awake() override;
    /// Takes the stored looks (or the starting ones) and shows them; each stored value is checked
    /// against its range first, and a bad one falls back to the starting value with a warning.
    void Start() override;

    /// Shows haircut hairCutNum (child index under containerHair; none when out of range), stores
    /// it and applies the hat rule of what the head wears. Nothing without containerHair.
    void SetHaircut(int hairCutNum);
    /// Colours every haircut and beard with palette colour newHairColorNum (0 to 16) and stores it;
    /// another index changes nothing (a warning).
    void SetHairColor(int newHairColorNum);
    /// Shows beard newBeard (0 none, n the n-th child of containerBeard) in the current colour and
    /// stores it.
    void SetBeard(int newBeard);
    /// Shows skin variant newSkinColor (0 to 2) on every skin group and the sick mouth, and stores
    /// it.
    void SetSkinColor(int newSkinColor);
    /// Shows eye variant newEyeColor in the normal and sick eyes. Nothing without
    /// containerEyesNormal.
    void SetEyeColor(int newEyeColor);

    /// The next haircut, back to the first after the last.
    void ToggleHaircut();
    /// The next palette colour, back to 0 after 16.
    void ToggleHairColor();
    /// No beard, each beard in turn, no beard again.
    void ToggleBeard();
    /// Skin 0, 1, 2, 0 ...
    void ToggleSkinColor();
    /// Tells every hair mesh (inactive haircuts too) whether a hat is worn and whether it is open.
    void UpdateHairWithHat(bool isWearingHat, bool isOpenHat);

    int hairNum() const { return hairNum_; }
    int hairColorNum() const { return hairColorNum_; }
    int numBeard() const { return numBeard_; }
    int skinColor() const { return skinColor_; }
    int eyeColorNum() const { return eyeColorNum_; }
    /// Children of containerHair.
    int maxHairs() const { return maxHairs_; }
    /// Children of containerBeard plus one for no beard.
    int maxBeards() const { return maxBeards_; }
    const platform::Ref<CharacterProperty>& character() const { return character_; }
    const std::vector<platform::Ref<CharacterHair>>& characterHairs() const {
        return characterHairs_;
    }
    const std::vector<VariableColorMaterial>& hairVariableColorMaterials() const {
        return hairVariableColorMaterials_;
    }

    static constexpr int kHairColorCount = 17;
    static constexpr int kSkinColorCount = 3;
    static constexpr int maxEyeColorNum = 3;
    /// The hair palette, index 0 to 16.
    static constexpr std::array<platform::Color, kHairColorCount> hairColors{{
        {0.45f, 0.25f, 0.06f},
        {0.2f, 0.1f, 0.07f},
        {0.06f, 0.03f, 0.0f},
        {0.5f, 0.5f, 0.5f},
        {0.8f, 0.8f, 0.8f},
        {1.0f, 0.8f, 0.2f},
        {1.0f, 0.45f, 0.0f},
        {1.0f, 0.1f, 0.0f},
        {1.0f, 0.0f, 0.5f},
        {1.0f, 0.3f, 0.7f},
        {0.5f, 0.0f, 0.85f},
        {0.3f, 0.0f, 1.0f},
        {0.0f, 0.3f, 1.0f},
        {0.0f, 0.75f, 1.0f},
        {0.0f, 0.9f, 0.65f},
        {0.65f, 0.85f, 0.0f},
        {0.25f, 0.85f, 0.0f},
    }};

    int characterID = 0;
    /// Each node's children are the same body parts in skin colours 0, 1 and 2.
    std::vector<platform::Ref<platform::Node>> skinGroups;
    int startingHaircut = 0;
    int startingHairColor = 0;
    int startingEyeColor = 0;
    int startingSkinColor = 0;
    int startingBeard = 0;

private:
    /// The stored value of word + id when it is a number in [0, last] (or startingValue itself);
    /// otherwise startingValue, with a warning when something else was stored.
    int StoredOr(std::string_view word, int startingValue, int last) const;
    void Store(std::string_view word, int value) const;

    platform::Ref<CharacterProperty> character_;
    std::vector<platform::Ref<CharacterHair>> characterHairs_;
    std::vector<VariableColorMaterial> hairVariableColorMaterials_;
    int hairNum_ = 0;
    int hairColorNum_ = 0;
    int numBeard_ = 0;
    int skinColor_ = 0;
    int eyeColorNum_ = 0;
    int maxHairs_ = 0;
    int maxBeards_ = 0;
};

/// On a hair mesh of a haircut: shows or hides its renderer under a hat by hairBehaviour.
class CharacterHair final : public platform::Component {
public:
    static void Describe(platform::Schema<CharacterHair>& s);
    void Awake() override;
    /// Enables the renderer by hairBehaviour: always, without a hat, with any hat, without a closed
    /// hat, or with a closed hat only.
    void UpdateHairWithHat(bool isWearingHat, bool isOpenHat);

    CharacterHairBehaviour hairBehaviour = CharacterHairBehaviour::ShowAlways;

private:
    platform::Ref<platform::Renderer> renderer_;
};

/// Paints its own renderer with hairColor every frame, through its property block.
class ChangeHairColor final : public platform::Component {
public:
    static void Describe(platform::Schema<ChangeHairColor>& s);
    void Awake() override;
    void Update() override;

    platform::Color hairColor{1.0f};

private:
    platform::Ref<platform::Renderer> renderer_;
};

}  // namespace Kestrova::Quennet

namespace platform {
template <>
struct EnumNames<Kestrova::Quennet::CharacterHairBehaviour> {
    static constexpr std::array<std::pair<std::string_view, int>, 5> values{
        {{"ShowAlways", 0},
         {"HideWithAnyHat", 1},
         {"ShowWithAnyHat", 2},
         {"HideWithClosedHat", 3},
         {"ShowWithClosedHat", 4}}};
};
}  // namespace platform
