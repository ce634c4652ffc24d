#pragma once
// A pedestrian's looks: a random gender, skin, eyes, hair colour, beard, haircut and outfit each
// time it is activated or comes out of a building, and blinking eyes.
#include <string>
#include <vector>

#include "characters/variable_color_material.h"
#include "platform/math/color.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/tween.h"

namespace platform {
template <class T>
class Schema;
}

namespace Kestrova::Quennet {

/// One outfit of a pedestrian, with three alternative sets of trousers.
class IntroClothes final : public platform::Component {
public:
    static void Describe(platform::Schema<IntroClothes>& s);

    /// Shows or hides every piece of the outfit; hiding it hides its trousers too.
    void SetVisible(bool isVisible);
    /// Shows one of the three trouser sets, drawn at random, when useRandomPants; else none.
    void SetPantsVisible();

    std::string name;
    std::vector<platform::Ref<platform::SceneObject>> clothesObjects;
    std::vector<platform::Ref<platform::SceneObject>> randomPants1;
    std::vector<platform::Ref<platform::SceneObject>> randomPants2;
    std::vector<platform::Ref<platform::SceneObject>> randomPants3;
    bool isMaleClothes = false;
    bool isFemaleClothes = false;
    bool useRandomPants = false;

private:
    static void Show(const std::vector<platform::Ref<platform::SceneObject>>& objects, bool active);
};

/// The look of a pedestrian, on the same object as its CityPedestrianAI.
class CityPedestrian final : public platform::Component {
public:
    static void Describe(platform::Schema<CityPedestrian>& s);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Draws a whole new look: gender, skin, eyes, hair colour, beard, haircut and outfit.
    void SetRandomLook();

    /// 0 male, 1 female.
    int randomGen() const { return randomGen_; }
    int randomSkinColor() const { return randomSkinColor_; }
    int randomEyes() const { return randomEyes_; }
    int randomClothes() const { return randomClothes_; }
    int beardGroupNum() const { return beardGroupNum_; }
    int hairGroupNum() const { return hairGroupNum_; }
    int hairColorNum() const { return hairColorNum_; }
    const std::vector<platform::Ref<IntroClothes>>& introClothes() const { return introClothes_; }
    const std::vector<VariableColorMaterial>& hairVariableColorMaterials() const {
        return hairVariableColorMaterials_;
    }

    /// The seven default hair and beard colours.
    static std::vector<platform::Color> DefaultHairColors();

    platform::Ref<platform::Node> hairGroup;
    platform::Ref<platform::Node> eyesGroup;
    platform::Ref<platform::Node> beardGroup;
    platform::Ref<platform::Node> neckGroup;
    platform::Ref<platform::Node> headGroup;
    platform::Ref<platform::Node> leftForearmGroup;
    platform::Ref<platform::Node> leftArmGroup;
    platform::Ref<platform::Node> leftHandsGroup;
    platform::Ref<platform::Node> rightForearmGroup;
    platform::Ref<platform::Node> rightArmGroup;
    platform::Ref<platform::Node> rightHandsGroup;
    platform::Ref<platform::Node> leftLegsUpGroup;
    platform::Ref<platform::Node> leftLegsDwGroup;
    platform::Ref<platform::Node> rightLegsUpGroup;
    platform::Ref<platform::Node> rightLegsDwGroup;
    platform::Ref<platform::Node> leftFootGroup;
    platform::Ref<platform::Node> rightFootGroup;
    std::vector<platform::Color> hairColors = DefaultHairColors();

private:
    void SetGender();
    void SetSkinColor();
    void SetEyesColor();
    void SetHairColor();
    void SetBeard();
    void SetHaircut();
    void SetClothes();
    void SetupHairColors();
    void Blink();
    /// Child index of node is active exactly when it equals chosen.
    static void ShowOnlyChild(const platform::Node& node, int chosen);

    static constexpr int kSkinTones = 3;
    static constexpr int kMaleHaircuts = 7;  // haircuts 0-6 are male, 7-11 female
    static constexpr int kLastHaircut = 11;

    std::vector<platform::Ref<IntroClothes>> introClothes_;
    int randomGen_ = 0;
    int randomSkinColor_ = 0;
    int randomEyes_ = 0;
    int randomClothes_ = 0;
    int beardGroupNum_ = 0;
    int hairGroupNum_ = 0;
    int hairColorNum_ = 0;
    platform::TweenHandle blinkTweener_;
    std::vector<VariableColorMaterial> hairVariableColorMaterials_;
};

}  // namespace Kestrova::Quennet
