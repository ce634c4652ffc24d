/*
 * Dresses a character by moving an item's pieces into the containers of the body, and undresses it
 * by moving them back under the item. A drop reaches OutfitProperty, which calls ChangeOutfit;
 * that adjusts the default clothes, throws off what is replaced, moves the pieces and finally
 * records the item through Attach. The top, bottom and feet slots decide what gets replaced, and a
 * whole-body item sits in the top slot with the bottom slot empty. The slots must keep their old
 * values until Attach, because the earlier steps read them.
 */
#include "characters/character_outfit.h"

#include "characters/character_age_variants.h"
#include "characters/character_captor.h"
#include "characters/character_state_controller.h"
#include "core/effects_controller.h"
#include "core/scene_sound.h"
#include "interaction/interactable.h"
#include "navigation/navigation_context.h"
#include "platform/data/registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/scene/log.h"
#include "platform/scene/scene_object.h"

namespace Kestrova::Quennet {

namespace {
using platform::Ref;
using platform::Vec3;
using Container = Ref<platform::Node> CharacterProperty::*;

// The body container of each piece, in the order of OutfitProperty::Pieces(); the head piece stays
// with its item.
constexpr Container kPieceContainers[] = {
    &CharacterProperty::containerArmUpL,
    &CharacterProperty::containerArmUpR,
    &CharacterProperty::containerArmDwL,
    &CharacterProperty::containerArmDwR,
    nullptr,
    &CharacterProperty::containerBody,
    &CharacterProperty::containerHip,
    &CharacterProperty::containerLegUpL,
    &CharacterProperty::containerLegUpR,
    &CharacterProperty::containerLegDwL,
    &CharacterProperty::containerLegDwR,
    &CharacterProperty::containerFootL,
    &CharacterProperty::containerFootR,
    &CharacterProperty::containerSkirt,
};
// ChangeOutfit walks this table and Pieces() with one index. A differing length stops the build,
// but a swapped order would not, so change both together.
static_assert(std::size(kPieceContainers) ==
              std::tuple_size_v<decltype(std::declval<OutfitProperty>().Pieces())>);

// Gives an empty reference when the container or the child is missing. SetActive ignores empty
// references, so a character without default clothes needs no special handling.
Ref<platform::Node> ChildOf(const Ref<platform::Node>& container, std::string_view name) {
    const platform::Node* c = container.Get();
    platform::Node* child = c != nullptr ? c->FindChild(name) : nullptr;
    return child != nullptr ? child->GetRef() : Ref<platform::Node>();
}

void SetActive(const Ref<platform::Node>& node, bool active) {
    if (platform::Node* n = node.Get()) n->Object().SetActive(active);
}

void SetCollidersEnabled(const Interactable& item, bool enabled) {
    if (platform::Collider* surface = item.surfaceCollider().Get()) surface->SetEnabled(enabled);
    if (platform::Collider* between = item.betweenInteractablesCollider().Get())
        between->SetEnabled(enabled);
}

bool IsWholeBody(const Ref<OutfitProperty>& item) {
    const OutfitProperty* i = item.Get();
    return i != nullptr && i->bodyPart == CharacterBodyPart::WholeBody;
}
}  // namespace

void CharacterOutfit::Describe(platform::Schema<CharacterOutfit>& s) {
    s.Field("startingOutfit", &CharacterOutfit::startingOutfit,
            "items of clothing put on at start, in order");
    s.Field("startingWearables", &CharacterOutfit::startingWearables,
            "things given at start, each to its first allowed body part");
    s.Field("torsoGroup", &CharacterOutfit::torsoGroup, "the bare torso, shown or hidden by tops");
    s.Field("isAllowedToChangeOutfit", &CharacterOutfit::isAllowedToChangeOutfit,
            "the character can be dressed");
    s.Method("SetDefaultClothes", &CharacterOutfit::SetDefaultClothes);
}

void CharacterOutfit::Awake() {
    character_ = Object().GetComponent<CharacterProperty>();
    interactable_ = Object().GetComponent<Interactable>();
    const CharacterProperty* character = character_.Get();
    if (character == nullptr) {
        platform::Log::Warning("Character Outfit doesn't have a Character Property", &Object());
        return;
    }
    // Found in Awake because Start already dresses the character and ChangeOutfit needs these
    // references to hide the default pieces.
    defaultLeftSleeve_ = ChildOf(character->containerArmUpL, "Character_Shirt_Default_Sleeve_L");
    defaultRightSleeve_ = ChildOf(character->containerArmUpR, "Character_Shirt_Default_Sleeve_R");
    defaultShirt_ = ChildOf(character->containerBody, "Character_Shirt_Default");
    defaultBriefs_ = ChildOf(character->containerHip, "Character_Brief");
}

void CharacterOutfit::Start() {
    // Later entries replace earlier ones as in play: with two tops listed, the second throws the
    // first off into the location.
    for (const Ref<OutfitProperty>& item : startingOutfit) {
        if (OutfitProperty* i = item.Get()) ChangeOutfit(*i, true);
    }
    for (const Ref<WearableProperty>& wearable : startingWearables) {
        CharacterProperty* character = character_.Get();
        const WearableProperty* w = wearable.Get();
        if (character == nullptr || w == nullptr) continue;
        // front() on an empty list is undefined, so such a wearable is reported and skipped.
        if (w->allowedBodyPart.empty()) {
            platform::Log::Warning("Starting wearable " + w->Object().Name() +
                                       " has no allowed body part; it is not given",
                                   &Object());
            continue;
        }
        character->OnDropInteractable(w->interactable(), w->allowedBodyPart.front(), true);
    }
}

bool CharacterOutfit::TopIsWholeBody() const {
    return IsWholeBody(characterOutfitTop_);
}

void CharacterOutfit::ChangeOutfit(OutfitProperty& outfit, bool isStart) {
    CharacterProperty* character = character_.Get();
    if (character == nullptr) return;
    if (!isStart) {
        if (CharacterStateController* controller = character->stateController().Get()) {
            controller->SetState(CharacterState::ChangingClothes);
        }
    }
    const CharacterBodyPart part = outfit.bodyPart;
    // Babies skip the switching of torso and default clothes; replacing the old item and moving
    // the pieces still happen for them.
    if (character->characterAge != CharacterAge::Baby) {
        // The default shirt stands for the whole default set: without it neither the sleeves nor
        // the briefs are switched here, while the torso still follows showTorso.
        const bool hasDefaultShirt = static_cast<bool>(defaultShirt_);
        if (part == CharacterBodyPart::WholeBody || part == CharacterBodyPart::BodyTop) {
            SetActive(torsoGroup, outfit.showTorso);
            if (hasDefaultShirt) {
                SetActive(defaultLeftSleeve_, false);
                SetActive(defaultRightSleeve_, false);
                SetActive(defaultShirt_, false);
                if (part == CharacterBodyPart::WholeBody) SetActive(defaultBriefs_, false);
                // A top that replaces a whole-body item leaves the hips bare, so the briefs come
                // back. This reads the old top slot and must therefore run before Attach.
                if (part == CharacterBodyPart::BodyTop && TopIsWholeBody())
                    SetActive(defaultBriefs_, true);
            }
        } else if (part == CharacterBodyPart::BodyBottom && hasDefaultShirt) {
            SetActive(defaultBriefs_, false);
            // The mirror case: a bottom replaces the whole-body item, which uncovers the upper
            // body, so shirt and sleeves return.
            if (TopIsWholeBody()) {
                SetActive(defaultLeftSleeve_, true);
                SetActive(defaultRightSleeve_, true);
                SetActive(defaultShirt_, true);
            }
        }
    }
    // Old items must leave before the new pieces move in. If the item is already worn, its pieces
    // first return to its own group and are then placed again; in the reverse order the release
    // would strip them off the body.
    RegroupOlderOutfit(part);

    const auto pieces = outfit.Pieces();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        platform::Node* piece = pieces[i].Get();
        platform::Node* container =
            kPieceContainers[i] != nullptr ? (character->*kPieceContainers[i]).Get() : nullptr;
        // A piece the item lacks, or one without a container such as the head, is skipped and
        // stays where it is.
        if (piece == nullptr || container == nullptr) continue;
        piece->SetParent(container, false);
        // Resetting the local transform makes the piece follow its container exactly, whatever
        // scale, offset or rotation it had under the item.
        piece->SetLocalScale(Vec3(1.0f));
        piece->SetLocalPosition(Vec3(0.0f));
        piece->SetLocalRotation(platform::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        // The same piece can hold shapes for several ages, so it is switched to the wearer's.
        if (const Ref<ShowVariantForCharacterAge> variants =
                piece->Object().GetComponent<ShowVariantForCharacterAge>()) {
            variants->Show(character->characterAge);
        }
    }
    Attach(outfit);
}

// Leaves the slot itself untouched; Attach overwrites or clears it afterwards. An empty slot is
// simply ignored.
void CharacterOutfit::ReleaseItem(const Ref<OutfitProperty>& item) {
    const CharacterProperty* character = character_.Get();
    if (OutfitProperty* i = item.Get(); i != nullptr && character != nullptr) {
        i->ReleaseInteractable(character->GetNode().Position(), true);
    }
}

void CharacterOutfit::RegroupOlderOutfit(CharacterBodyPart bodyPart) {
    const Ref<OutfitProperty> top = characterOutfitTop_;
    const Ref<OutfitProperty> bottom = characterOutfitBottom_;
    const auto releaseTopAndBottom = [&] {
        ReleaseItem(top);
        // The comparison keeps one item held in both slots from being released, and pushed, twice.
        if (bottom != top) ReleaseItem(bottom);
    };
    // With top A and bottom B worn, a whole-body item throws off both, a new top only A and a new
    // bottom only B. With a whole-body item worn, either a new top or a new bottom throws it off,
    // since it covers both halves.
    switch (bodyPart) {
        case CharacterBodyPart::WholeBody:
            releaseTopAndBottom();
            break;
        case CharacterBodyPart::BodyTop:
            if (IsWholeBody(top)) {
                releaseTopAndBottom();
            } else {
                ReleaseItem(top);
            }
            break;
        case CharacterBodyPart::BodyBottom:
            if (IsWholeBody(top)) {
                releaseTopAndBottom();
            } else {
                ReleaseItem(bottom);
            }
            break;
        case CharacterBodyPart::Feet:
            ReleaseItem(characterOutfitFeet_);
            break;
        default:
            break;
    }
}

void CharacterOutfit::Attach(OutfitProperty& outfit) {
    const Ref<OutfitProperty> item(&outfit, outfit.Handle());
    switch (outfit.bodyPart) {
        case CharacterBodyPart::WholeBody:
            characterOutfitTop_ = item;
            // Keeps the rule that nothing is recorded as a bottom under a whole-body item.
            characterOutfitBottom_.Reset();
            // Repeated here without the age test, so it also covers babies, whom ChangeOutfit
            // leaves out.
            if (defaultShirt_) SetActive(defaultBriefs_, false);
            break;
        case CharacterBodyPart::BodyTop:
            characterOutfitTop_ = item;
            break;
        case CharacterBodyPart::BodyBottom:
            // The whole-body item has just been thrown off. Left in the slot, it would count as
            // worn and be released again at the next change.
            if (TopIsWholeBody()) characterOutfitTop_.Reset();
            characterOutfitBottom_ = item;
            break;
        case CharacterBodyPart::Feet:
            characterOutfitFeet_ = item;
            break;
        default:
            return;
    }
    // The item's own object hides inside the character while only its pieces show.
    // ReleaseInteractable undoes these three steps, so a change here needs its counterpart there.
    if (const Interactable* i = outfit.interactable().Get()) SetCollidersEnabled(*i, false);
    outfit.GetNode().SetParent(&GetNode(), true);
    outfit.Object().SetActive(false);
}

// Only shows the default pieces and empties two slots. It does not call ReleaseItem, so worn
// pieces stay in their containers, and the next ChangeOutfit finds no top or bottom to throw off.
void CharacterOutfit::SetDefaultClothes() {
    SetActive(defaultLeftSleeve_, true);
    SetActive(defaultRightSleeve_, true);
    SetActive(defaultBriefs_, true);
    SetActive(defaultShirt_, true);
    characterOutfitTop_.Reset();
    characterOutfitBottom_.Reset();
}

void OutfitProperty::Describe(platform::Schema<OutfitProperty>& s) {
    s.Base<CharacterInteraction>();
    s.Field("restrictCharacterAge", &OutfitProperty::restrictCharacterAge,
            "Baby: only babies wear it; otherwise everyone but babies");
    s.Field("bodyPart", &OutfitProperty::bodyPart, "WholeBody, BodyTop, BodyBottom or Feet");
    s.Field("outfitPartsGroup", &OutfitProperty::outfitPartsGroup,
            "holds the pieces, hidden, while the item is free");
    s.Field("sleeveLeft", &OutfitProperty::sleeveLeft, "piece for the left upper arm");
    s.Field("sleeveRight", &OutfitProperty::sleeveRight, "piece for the right upper arm");
    s.Field("sleeveLeftDw", &OutfitProperty::sleeveLeftDw, "piece for the left lower arm");
    s.Field("sleeveRightDw", &OutfitProperty::sleeveRightDw, "piece for the right lower arm");
    s.Field("head", &OutfitProperty::head, "a piece that stays with the item");
    s.Field("bodyUp", &OutfitProperty::bodyUp, "piece for the upper body");
    s.Field("pelvis", &OutfitProperty::pelvis, "piece for the hips");
    s.Field("legUpLeft", &OutfitProperty::legUpLeft, "piece for the left thigh");
    s.Field("legUpRight", &OutfitProperty::legUpRight, "piece for the right thigh");
    s.Field("legDownLeft", &OutfitProperty::legDownLeft, "piece for the left shin");
    s.Field("legDownRight", &OutfitProperty::legDownRight, "piece for the right shin");
    s.Field("footLeft", &OutfitProperty::footLeft, "left shoe");
    s.Field("footRight", &OutfitProperty::footRight, "right shoe");
    s.Field("skirt", &OutfitProperty::skirt, "skirt piece");
    s.Field("showTorso", &OutfitProperty::showTorso, "the bare torso stays visible under this top");
}

void OutfitProperty::Start() {
    HidePieces();
}

// Hides the group rather than each piece, so pieces already moved into a body's containers stay
// visible even if the item's Start runs after it was put on.
void OutfitProperty::HidePieces() {
    if (platform::Node* group = outfitPartsGroup.Get()) group->Object().SetActive(false);
}

bool OutfitProperty::CheckReactionConditions(CharacterProperty& character,
                                             CharacterBodyPart receiverBodyPart) {
    const CharacterOutfit* outfit = character.outfit().Get();
    // The part tested is the receiver's, not the item's own: shoes and tops too must be dropped on
    // the WholeBody receiver.
    if (outfit == nullptr || !outfit->isAllowedToChangeOutfit ||
        receiverBodyPart != CharacterBodyPart::WholeBody)
        return false;
    const bool babyClothes = restrictCharacterAge == CharacterAge::Baby;
    // Compares two yes/no answers. A baby item on an adult gives true against false and is
    // refused, and so is an item with None on a baby; two equal answers pass.
    if (babyClothes != (character.characterAge == CharacterAge::Baby)) return false;
    // Without a captor the character is free to change. One that is set must still exist and allow
    // it.
    if (!character.characterCaptor) return true;
    const CharacterCaptor* captor = character.characterCaptor.Get();
    return captor != nullptr && captor->allowChangeOutfit;
}

bool OutfitProperty::OnDropOverCharacter(CharacterProperty& character, CharacterBodyPart) {
    const Vec3 at = character.GetNode().Position();
    // The effects and the sound are optional extras: a scene without their controllers still
    // dresses the character. The drop counts as taken in any case, as CheckReactionConditions has
    // already required an outfit.
    if (CharacterOutfit* outfit = character.outfit().Get()) outfit->ChangeOutfit(*this, false);
    if (const Ref<EffectsController> effects = EffectsController::instance())
        effects->ShowChangeClothesParticles(at);
    if (const Ref<SceneSound> sounds = SceneSound::instance()) PlayEffectsClip(sounds->OnSuccess);
    return true;
}

void OutfitProperty::ReleaseInteractable(Vec3 position, bool useForce) {
    Object().SetActive(true);
    platform::Node& node = GetNode();
    // Takes the item out from under the character, which it would otherwise keep following.
    node.SetParent(CurrentInteractablesGroup(), true);
    if (platform::Node* group = outfitPartsGroup.Get()) {
        // Brings the pieces back from the body's containers, so they leave the character together
        // with the item.
        for (const Ref<platform::Node>& piece : Pieces()) {
            if (platform::Node* p = piece.Get()) p->SetParent(group, false);
        }
    }
    // The item's first frame may still be to come; the pieces must not show on it until then.
    HidePieces();
    // Released at (2, 1, 0), the item appears at (2, 1.5, -0.5).
    node.SetPosition(position + kReleaseOffset);
    node.SetLocalScale(Vec3(1.0f));
    node.SetLocalRotation(platform::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    Interactable* item = interactable().Get();
    // An item without an Interactable still reappears with its pieces, but gets no colliders
    // enabled and no push.
    if (item == nullptr) return;
    SetCollidersEnabled(*item, true);
    platform::Rigidbody* body = item->interactableRigidbody().Get();
    // Clears any speed left from before it was put on, so the throw starts from rest.
    if (body != nullptr) body->SetVelocity(Vec3(0.0f));
    if (!useForce) return;
    item->LookAtCamera();
    const auto navigation = Navigation::SceneNavigationController::instance();
    const platform::Camera* camera = navigation ? navigation->mainCamera.Get() : nullptr;
    // The product is taken per axis, and the negative factors turn the push against the view. A
    // forward direction of (0, -0.6, 0.8) gives (0, 240, -120): up and back towards the camera.
    // Without a body or a camera the item just appears at its place.
    if (body != nullptr && camera != nullptr)
        AddStepForce(*body, kReleaseForce * camera->GetNode().Forward());
}

}  // namespace Kestrova::Quennet
