/*
 * Gives a pedestrian a random appearance each time it is enabled and keeps its eyes blinking. The
 * model holds every variant as a child node, and a look is made by activating the drawn ones and
 * hiding the rest. Awake gathers the outfits and one colour slot per hair or beard object, which
 * the later steps reuse. The drawn numbers stay in members, and later steps read them: gender
 * steers eyes, beard, haircut and clothes, skin tone limits the hair colour, and hair colour picks
 * the beard variant.
 */
#include "city/city_pedestrian.h"

#include "platform/data/registry.h"
#include "platform/math/random.h"
#include "platform/scene/log.h"

namespace Kestrova::Quennet {

void IntroClothes::Show(const std::vector<platform::Ref<platform::SceneObject>>& objects,
                        bool active) {
    for (const platform::Ref<platform::SceneObject>& object : objects)
        platform::SetActive(object, active);
}

// Children are matched by position, so a chosen number past the last child hides them all.
void CityPedestrian::ShowOnlyChild(const platform::Node& node, int chosen) {
    int index = 0;
    for (platform::Node* child : node.Children()) child->Object().SetActive(index++ == chosen);
}

void IntroClothes::Describe(platform::Schema<IntroClothes>& s) {
    s.Field("name", &IntroClothes::name, "label of the outfit");
    s.Field("clothesObjects", &IntroClothes::clothesObjects, "the pieces of the outfit");
    s.Field("randomPants1", &IntroClothes::randomPants1, "first alternative set of trousers");
    s.Field("randomPants2", &IntroClothes::randomPants2, "second alternative set of trousers");
    s.Field("randomPants3", &IntroClothes::randomPants3, "third alternative set of trousers");
    s.Field("isMaleClothes", &IntroClothes::isMaleClothes, "a male pedestrian may wear it");
    s.Field("isFemaleClothes", &IntroClothes::isFemaleClothes, "a female pedestrian may wear it");
    s.Field("useRandomPants", &IntroClothes::useRandomPants,
            "one of the three trouser sets is shown with it");
}

void IntroClothes::SetVisible(bool isVisible) {
    Show(clothesObjects, isVisible);
    // Its trousers go with it; the outfit put on next shows its own (outfits may share a set).
    if (!isVisible) {
        Show(randomPants1, false);
        Show(randomPants2, false);
        Show(randomPants3, false);
    }
}

// Call it on the chosen outfit after the others have been hidden, since hiding an outfit also
// hides its trousers. With useRandomPants off all three sets are hidden, although a number is
// still drawn.
void IntroClothes::SetPantsVisible() {
    const int k = GetWorld().GetRandom().RangeInclusive(0, 2);
    Show(randomPants1, useRandomPants && k == 0);
    Show(randomPants2, useRandomPants && k == 1);
    Show(randomPants3, useRandomPants && k == 2);
}

std::vector<platform::Color> CityPedestrian::DefaultHairColors() {
    return {platform::Color(0.45f, 0.25f, 0.06f), platform::Color(0.2f, 0.1f, 0.07f),
            platform::Color(0.06f, 0.03f, 0.0f),  platform::Color(0.5f, 0.5f, 0.5f),
            platform::Color(0.8f, 0.8f, 0.8f),    platform::Color(1.0f, 0.8f, 0.2f),
            platform::Color(1.0f, 0.5f, 0.0f)};
}

void CityPedestrian::Describe(platform::Schema<CityPedestrian>& s) {
    using P = CityPedestrian;
    s.Field("hairGroup", &P::hairGroup, "children are the haircuts: 0-6 male, 7-11 female");
    s.Field("eyesGroup", &P::eyesGroup,
            "children are the eye colours; the last child is the female eye detail");
    s.Field("beardGroup", &P::beardGroup,
            "children are beard styles; each style's children are its variants by hair colour");
    s.Field("neckGroup", &P::neckGroup, "skin group: children 0-2 are the three skin tones");
    s.Field("headGroup", &P::headGroup,
            "skin group; the first child of each of its first three children shows on males");
    s.Field("leftForearmGroup", &P::leftForearmGroup, "skin group");
    s.Field("leftArmGroup", &P::leftArmGroup, "skin group");
    s.Field("leftHandsGroup", &P::leftHandsGroup, "skin group");
    s.Field("rightForearmGroup", &P::rightForearmGroup, "skin group");
    s.Field("rightArmGroup", &P::rightArmGroup, "skin group");
    s.Field("rightHandsGroup", &P::rightHandsGroup, "skin group");
    s.Field("leftLegsUpGroup", &P::leftLegsUpGroup, "skin group");
    s.Field("leftLegsDwGroup", &P::leftLegsDwGroup, "skin group");
    s.Field("rightLegsUpGroup", &P::rightLegsUpGroup, "skin group");
    s.Field("rightLegsDwGroup", &P::rightLegsDwGroup, "skin group");
    s.Field("leftFootGroup", &P::leftFootGroup, "the left foot; not varied");
    s.Field("rightFootGroup", &P::rightFootGroup, "the right foot; not varied");
    s.Field("hairColors", &P::hairColors,
            "hair and beard colours; the last two are never given to skin tone 2");
}

void CityPedestrian::Awake() {
    SetupHairColors();
}

// Relies on Awake having filled the outfit list and the colour slots. Each enabling draws a whole
// new look, so a reused pedestrian comes back as someone else.
void CityPedestrian::OnEnable() {
    Blink();
    SetRandomLook();
}

void CityPedestrian::OnDisable() {
    if (platform::TweenService* tweens = platform::Tweens(GetWorld()))
        tweens->KillTweensOf(GetNode());
    // The blink runs on the eyes node, not on this object's node, so it is stopped through its own
    // handle. It may be cut off with the eyes half shut, hence the scale is put back to 1.
    if (blinkTweener_.IsActive()) {
        blinkTweener_.Kill();
        if (platform::Node* eyes = eyesGroup.Get()) eyes->SetLocalScale(platform::Vec3(1.0f));
    }
}

// Both lists are emptied first, so a repeated call rebuilds them without duplicates.
void CityPedestrian::SetupHairColors() {
    introClothes_.clear();
    Object().GetComponents<IntroClothes>(introClothes_);
    // Counts first so the slots are allocated once: each child takes one slot plus one for each of
    // its own children. Twelve plain haircuts and three beard styles with seven variants each need
    // 12 + 3 * 8 = 36.
    std::size_t count = 0;
    for (const platform::Ref<platform::Node>* group : {&hairGroup, &beardGroup}) {
        if (const platform::Node* g = group->Get()) {
            for (const platform::Node* child : g->Children()) count += 1 + child->ChildCount();
        }
    }
    hairVariableColorMaterials_.clear();
    hairVariableColorMaterials_.reserve(count);
    for (const platform::Ref<platform::Node>* group : {&hairGroup, &beardGroup}) {
        const platform::Node* g = group->Get();
        if (g == nullptr) continue;
        // Two levels are covered, the haircut or style and its direct children; anything nested
        // deeper gets no colour. Inactive variants get a slot too, so the colour is in place
        // whichever is shown.
        for (platform::Node* child : g->Children()) {
            hairVariableColorMaterials_.emplace_back().Initialize(child->Object());
            for (platform::Node* grandchild : child->Children()) {
                hairVariableColorMaterials_.emplace_back().Initialize(grandchild->Object());
            }
        }
    }
}

// The order matters. Gender comes first because eyes, beard, haircut and clothes read it; skin
// comes before hair colour, which it restricts; and hair colour comes before the beard, whose
// variant it selects.
void CityPedestrian::SetRandomLook() {
    SetGender();
    SetSkinColor();
    SetEyesColor();
    SetHairColor();
    SetBeard();
    SetHaircut();
    SetClothes();
}

// Draws 0 for male or 1 for female. The male detail is switched under all three head tones,
// because the skin tone is drawn only afterwards and decides which head is visible.
void CityPedestrian::SetGender() {
    randomGen_ = GetWorld().GetRandom().RangeInclusive(0, 1);
    const platform::Node* head = headGroup.Get();
    if (head == nullptr) return;
    for (std::size_t i = 0; i < 3 && i < head->ChildCount(); ++i) {
        if (platform::Node* first = head->Child(i)->Child(0))
            first->Object().SetActive(randomGen_ == 0);
    }
}

void CityPedestrian::SetSkinColor() {
    randomSkinColor_ = GetWorld().GetRandom().RangeInclusive(0, kSkinTones - 1);
    for (const platform::Ref<platform::Node>* group :
         {&neckGroup, &headGroup, &leftForearmGroup, &leftArmGroup, &leftHandsGroup,
          &rightForearmGroup, &rightArmGroup, &rightHandsGroup, &leftLegsUpGroup, &leftLegsDwGroup,
          &rightLegsUpGroup, &rightLegsDwGroup}) {
        const platform::Node* g = group->Get();
        if (g == nullptr) continue;
        // Only the first kSkinTones children are switched; further children of a group keep their
        // state. Using the same number for every group keeps the skin matching across the body.
        for (std::size_t k = 0; k < static_cast<std::size_t>(kSkinTones) && k < g->ChildCount();
             ++k) {
            g->Child(k)->Object().SetActive(static_cast<int>(k) == randomSkinColor_);
        }
    }
}

// The last child is not a colour, so it stays out of the draw: with five children the colour is
// one of 0 to 3, and child 4 shows on females. A group with fewer than two children is left as it
// is.
void CityPedestrian::SetEyesColor() {
    const platform::Node* eyes = eyesGroup.Get();
    if (eyes == nullptr || eyes->ChildCount() < 2) return;
    const int last = static_cast<int>(eyes->ChildCount()) - 1;
    randomEyes_ = GetWorld().GetRandom().RangeInclusive(0, last - 1);
    for (int i = 0; i < last; ++i)
        eyes->Child(static_cast<std::size_t>(i))->Object().SetActive(i == randomEyes_);
    eyes->Child(static_cast<std::size_t>(last))->Object().SetActive(randomGen_ == 1);
}

void CityPedestrian::SetHairColor() {
    const int colours = static_cast<int>(hairColors.size());
    // Without colours the hair keeps its present colour, and hairColorNum_ keeps its earlier value
    // for SetBeard.
    if (colours == 0) return;
    platform::Random& random = GetWorld().GetRandom();
    // Skin tone 2 replaces this with a second draw that leaves out the last two entries: seven
    // colours give 0 to 4. Lists of one or two colours skip that, as the upper bound would fall
    // below zero.
    hairColorNum_ = random.RangeInclusive(0, colours - 1);
    // The two lightest colours are never given to the darkest skin.
    if (randomSkinColor_ == 2 && colours > 2) hairColorNum_ = random.RangeInclusive(0, colours - 3);
    const platform::Color colour = hairColors[static_cast<std::size_t>(hairColorNum_)];
    // Every slot is coloured, not just the visible haircut, so beard and hair match whatever is
    // shown next.
    for (VariableColorMaterial& slot : hairVariableColorMaterials_) slot.SetColor(colour);
}

void CityPedestrian::SetBeard() {
    const platform::Node* beards = beardGroup.Get();
    if (beards == nullptr || beards->ChildCount() == 0) return;
    beardGroupNum_ =
        GetWorld().GetRandom().RangeInclusive(0, static_cast<int>(beards->ChildCount()) - 1);
    int index = 0;
    for (platform::Node* style : beards->Children()) {
        // For a female the first test fails at once, so every style is hidden and the drawn number
        // goes unused.
        const bool shown = randomGen_ == 0 && index++ == beardGroupNum_;
        style->Object().SetActive(shown);
        // The variants must stand in the same order as hairColors: colour 3 shows the fourth
        // variant. A style with too few variants shows none of them.
        if (shown) ShowOnlyChild(*style, hairColorNum_);
    }
}

// Haircuts share one group split by number, males below kMaleHaircuts and females from there up to
// kLastHaircut, both ends included. The group's children must keep that order.
void CityPedestrian::SetHaircut() {
    hairGroupNum_ = randomGen_ == 0
                        ? GetWorld().GetRandom().RangeInclusive(0, kMaleHaircuts - 1)
                        : GetWorld().GetRandom().RangeInclusive(kMaleHaircuts, kLastHaircut);
    if (const platform::Node* hair = hairGroup.Get()) ShowOnlyChild(*hair, hairGroupNum_);
}

void CityPedestrian::SetClothes() {
    const bool male = randomGen_ == 0;
    auto suits = [male](const IntroClothes* outfit) {
        return outfit != nullptr && (male ? outfit->isMaleClothes : outfit->isFemaleClothes);
    };
    int suitable = 0;
    for (const platform::Ref<IntroClothes>& outfit : introClothes_)
        suitable += suits(outfit.Get()) ? 1 : 0;
    if (suitable == 0) {
        // Drawing until an outfit suits would never end.
        platform::Log::WarningOnce(
            male ? "CityPedestrian.noMaleClothes" : "CityPedestrian.noFemaleClothes",
            male ? "City Pedestrian has no Intro Clothes a male may wear"
                 : "City Pedestrian has no Intro Clothes a female may wear",
            &Object());
        // Leaves before anything is switched, so the clothes stay as they were.
        return;
    }
    // Picks evenly among the suitable outfits by counting down over them. If outfits 0, 2 and 3
    // suit and pick is 1, outfit 0 lowers it to 0, outfit 1 is passed over without counting, and
    // outfit 2 is chosen.
    int pick = GetWorld().GetRandom().RangeExclusive(0, suitable);
    for (std::size_t i = 0; i < introClothes_.size(); ++i) {
        if (suits(introClothes_[i].Get()) && pick-- == 0) {
            randomClothes_ = static_cast<int>(i);
            break;
        }
    }
    for (std::size_t i = 0; i < introClothes_.size(); ++i) {
        if (IntroClothes* outfit = introClothes_[i].Get())
            outfit->SetVisible(static_cast<int>(i) == randomClothes_);
    }
    // Done after the loop: an outfit hidden later in the list may share trousers with the chosen
    // one and would switch them off again.
    if (IntroClothes* chosen = introClothes_[static_cast<std::size_t>(randomClothes_)].Get())
        chosen->SetPantsVisible();
}

// One blink squeezes the eyes to 0.05 of their height and, as the second Yoyo loop, opens them
// again. Completion calls this method once more with a freshly drawn delay, so blinking goes on
// until OnDisable kills the tween, and pedestrians do not blink in step.
void CityPedestrian::Blink() {
    platform::Node* eyes = eyesGroup.Get();
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (eyes == nullptr || tweens == nullptr) return;
    blinkTweener_ = tweens
                        ->ScaleY(*eyes, 0.05f,
                                 {.duration = 0.05f,
                                  .delay = GetWorld().GetRandom().Range(2.0f, 4.0f),
                                  .loops = 2,
                                  .loopType = platform::LoopType::Yoyo})
                        .OnComplete(*this, &CityPedestrian::Blink);
}

}  // namespace Kestrova::Quennet
