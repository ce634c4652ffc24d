/*
 * Turns a character's logical state into animator triggers, eye and mouth views, sounds, timers
 * and receiver positions. SetState is the hub: it cancels what the last state left running, plays
 * the new one, then restarts blinking and places the receivers. Poses are stored in
 * characterState_, while eating, drinking and the like leave it alone, so the eating timers can
 * return to it. Control also flows back from the animator, whose state behaviours pick the eyes
 * through the controller when a state is entered. A small separate component spins its node every
 * frame.
 */
#include "characters/character_state_controller.h"

#include "characters/character_property.h"
#include "characters/character_voices.h"
#include "core/effects_controller.h"
#include "core/game_manager.h"
#include "core/scene_sound.h"
#include "core/sound_kit.h"
#include "interaction/interactable.h"
#include "interaction/touch_event.h"
#include "platform/math/euler.h"
#include "platform/math/random.h"
#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"

namespace Kestrova::Quennet {

namespace {
using platform::Ref;
using platform::Vec3;

/// Local positions of the body-part receivers in one pose of one age.
struct ReceiverPose {
    Vec3 head;
    Vec3 body;
    Vec3 face;
    Vec3 leftArm;  // the right arm is mirrored in x
};

// MoveReceivers picks a row by age minus Adult, so the rows of all three tables must stay in the
// order Adult, Teen, Kid, Baby.
constexpr ReceiverPose kStanding[] = {
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0.6f, 0.76f, -0.16f}},   // Adult
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0.5f, 0.48f, -0.1f}},    // Teen
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0.45f, 0.29f, -0.1f}},   // Kid
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0.45f, 0.13f, -0.03f}},  // Baby
};
// Sitting lowers head, body and face by the same amount within a row: 0.4 for the adult, 0.2 for
// the teen, 0.1 for the kid. The baby's row equals its standing one.
constexpr ReceiverPose kSeated[] = {
    {{0, -0.4f, 0}, {0, -0.4f, 0}, {0, -0.4f, 0}, {0.6f, 0.32f, -0.16f}},
    {{0, -0.2f, 0}, {0, -0.2f, 0}, {0, -0.2f, 0}, {0.5f, 0.17f, -0.1f}},
    {{0, -0.1f, 0}, {0, -0.1f, 0}, {0, -0.1f, 0}, {0.45f, 0.13f, -0.1f}},
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0.45f, 0.13f, -0.03f}},
};
constexpr ReceiverPose kLying[] = {
    {{0, -1.1f, 1}, {0, -0.3f, -0.3f}, {0, -0.9f, 0.9f}, {0.6f, 0.1f, -0.05f}},
    // The teen's body receiver lies far behind, at z = -2.
    {{0, -0.7f, 0.6f}, {0, -0.2f, -2}, {0, -0.5f, 0.4f}, {0.5f, 0.1f, -0.3f}},
    {{0, -0.5f, 0.4f}, {0, -0.1f, -0.2f}, {0, -0.3f, 0.5f}, {0.45f, 0.1f, -0.25f}},
    {{0, -0.2f, 0.5f}, {0, 0, 0}, {0, -0.1f, 0.35f}, {0.45f, 0.09f, 0}},
};
// SetChewing and SetMouthVisible share this key, so a rig without a mouth is reported once and not
// once for each of them.
constexpr const char* kMouthKey = "CharacterStateController.containerMouth";
constexpr const char* kNoMouth = "Character doesn't have a Container Mouth reference";

// Animals have just their head receiver moved, and sitting uses the standing position.
constexpr Vec3 kAnimalHeadStanding{0.0f, 0.0f, 0.0f};
constexpr Vec3 kAnimalHeadLying{-0.1f, -0.16f, -0.2f};

void SetLocal(const Ref<platform::Node>& node, Vec3 position) {
    if (platform::Node* n = node.Get()) n->SetLocalPosition(position);
}

void SetObjectActive(const Ref<platform::Node>& node, bool active) {
    if (platform::Node* n = node.Get()) n->Object().SetActive(active);
}

// The comparison is strict, so at exactly 2.0 s the scene still counts as starting. Poses set
// while the scene loads would otherwise bring their entry clips and reactions with them.
bool QuietStartOver(const platform::Component& component) {
    return platform::Time::TimeSinceLoad(component.Object().GetScene()) >
           CharacterStateController::kQuietStartSeconds;
}

// Gives an empty reference when the clip, the manager or the kit is missing. SetState accepts
// that, since it checks the channel before stopping it.
Ref<platform::AudioSource> PlayOnKit(const platform::Asset<platform::AudioClip>& clip,
                                     KestrovaKit::SoundKitChannel channel) {
    if (!clip) return {};
    const Ref<GameManager> manager = GameManager::instance();
    KestrovaKit::SoundKit* kit = manager ? manager->soundKit.Get() : nullptr;
    return kit != nullptr ? kit->PlayClip(clip, channel) : Ref<platform::AudioSource>();
}
}  // namespace

void CharacterStateController::Describe(platform::Schema<CharacterStateController>& s) {
    s.Field("isOpeningMouth", &CharacterStateController::isOpeningMouth,
            "the open-mouth view is shown");
    s.Method("ShowEyesNormal", &CharacterStateController::ShowEyesNormal);
    s.Method("ShowEyesSmile", &CharacterStateController::ShowEyesSmile);
    s.Method("ShowEyesSurprise", &CharacterStateController::ShowEyesSurprise);
    s.Method("SetMouthVisible", &CharacterStateController::SetMouthVisible);
    s.Method("StopLookingHand", &CharacterStateController::StopLookingHand);
}

// The order matters: the lookups and the trigger ids must be in place before the closing SetState,
// which uses both.
void CharacterStateController::Awake() {
    const platform::SceneObject& root = Object();
    character_ = root.GetComponent<CharacterProperty>();
    characterVoices_ = root.GetComponent<CharacterVoices>();
    if (!character_)
        platform::Log::Warning("Character State Controller doesn't have a Character Property",
                               &Object());
    if (const Ref<Interactable> interactable = root.GetComponent<Interactable>()) {
        if (const platform::SceneObject* v = interactable->view().Get())
            animator_ = v->GetComponent<platform::Animator>();
    }
    positionStand_ = platform::Animator::StringToHash("PositionStand");
    positionSit_ = platform::Animator::StringToHash("PositionSit");
    positionSleeping_ = platform::Animator::StringToHash("PositionSleeping");
    randomPose1Male_ = platform::Animator::StringToHash("RandomPose1_Male");
    randomPose1Female_ = platform::Animator::StringToHash("RandomPose1_Female");
    randomPose2_ = platform::Animator::StringToHash("RandomPose2");
    randomPose3_ = platform::Animator::StringToHash("RandomPose3");
    randomPose4_ = platform::Animator::StringToHash("RandomPose4");
    clap_ = platform::Animator::StringToHash("Clap");
    dressUp_ = platform::Animator::StringToHash("DressUp");
    randomLikeNum_ = platform::Animator::StringToHash("RandomLikeNum");
    lookLeft_ = platform::Animator::StringToHash("LookLeft");
    lookRight_ = platform::Animator::StringToHash("LookRight");
    animalEat_ = platform::Animator::StringToHash("AnimalEat");
    animalStopEating_ = platform::Animator::StringToHash("AnimalStopEating");
    // If the view's animator is not awake yet, the stand trigger is dropped while isStanding_
    // still becomes true. The two agree all the same, because the animator's entry state is
    // standing.
    SetState(CharacterState::Idle, true);
}

void CharacterStateController::OnEnable() {
    // The first enable is skipped, as no deactivation came before it.
    if (!wasDisabled_) return;
    wasDisabled_ = false;
    const CharacterProperty* character = character_.Get();
    // Passing true clears the pose flags so the trigger fires again. A seated character comes back
    // with isSitting_ still true, and without the reset its restarted animator would stay
    // standing.
    SetState(character != nullptr && character->isCharacterInDock() ? CharacterState::InSelectionBar
                                                                    : characterState_,
             true);
}

void CharacterStateController::OnDisable() {
    wasDisabled_ = true;
    StopBlinking();
}

// A blink cut off halfway would leave the eyes squashed, so their scale is put back to 1. Nothing
// is touched when no blink is pending or running.
void CharacterStateController::StopBlinking() {
    if (!blinkTween_.IsActive()) return;
    blinkTween_.Kill();
    if (character_) {
        if (platform::Node* eyes = character_->containerEyesNormal.Get())
            eyes->SetLocalScale(Vec3(1.0f));
    }
}

platform::Node* CharacterStateController::Optional(const Ref<platform::Node>& view,
                                                   const char* warningKey,
                                                   const char* warning) const {
    platform::Node* node = view.Get();
    if (node == nullptr) platform::Log::WarningOnce(warningKey, warning, &Object());
    return node;
}

platform::Animator* CharacterStateController::ReadyAnimator() const {
    platform::Animator* animator = animator_.Get();
    // The view's animator wakes after the character's root; until then it has no parameters, and
    // it starts from its entry state (standing) when it does.
    return animator != nullptr && animator->Awoken() ? animator : nullptr;
}

// A trigger sent before the animator is ready is dropped, not queued for later.
void CharacterStateController::Trigger(int id) {
    if (platform::Animator* animator = ReadyAnimator()) animator->SetTrigger(id);
}

void CharacterStateController::ResetTrigger(int id) {
    if (platform::Animator* animator = ReadyAnimator()) animator->ResetTrigger(id);
}

bool CharacterStateController::IsPosing() const {
    const platform::RoutineService* routines = platform::Routines(GetWorld());
    return routines != nullptr && routines->IsRunning(randomPoseRoutine_);
}

// The outer switch handles the two open-mouth overlays, which leave the pose flags alone; the
// inner one handles everything else. Neither overlay restarts the random poses stopped below, so
// these stay off until a state that starts them is set.
void CharacterStateController::SetState(CharacterState newState, bool resetState) {
    if (!Object().ActiveInHierarchy()) return;

    // This must come before the switch, where the new state may store its own sound in the same
    // reference.
    if (platform::AudioSource* channel = currentSoundChannel_.Get()) channel->Stop();
    currentSoundChannel_.Reset();
    platform::StopRoutine(*this, randomPoseRoutine_);
    // The eating timeline and the animal's stop call belong to the state they were started in.
    eatingSequence_.Kill();
    stopEatingCall_.Kill();

    // A trigger stays set until a transition uses it. One left over from an earlier state could
    // otherwise fire later and pull the character out of the new pose.
    for (const int id :
         {positionStand_, positionSit_, positionSleeping_, randomPose1Male_, randomPose1Female_,
          randomPose2_, randomPose3_, randomPose4_, clap_, dressUp_}) {
        ResetTrigger(id);
    }

    switch (newState) {
        case CharacterState::OpeningMouth:
            SetMouthVisible(true);
            if (CharacterVoices* voices = characterVoices_.Get())
                currentSoundChannel_ = voices->PlayOpenMouthVoice();
            break;
        case CharacterState::Drinking:
            SetMouthVisible(true);
            if (const Ref<SceneSound> sounds = SceneSound::instance())
                currentSoundChannel_ = PlayEffectsClip(sounds->characterDrinking);
            break;
        default:
            // Clearing the flags makes the pose cases below fire their trigger again. Eating is
            // exempt because it plays on top of the pose: a seated character keeps isSitting_
            // while it eats, so the return to Seated with resetState false closes the mouth
            // without sitting down anew.
            if (newState != CharacterState::Eating && resetState) {
                isStanding_ = false;
                isSitting_ = false;
                isSleeping_ = false;
            }
            switch (newState) {
                case CharacterState::Idle:
                    SetMouthVisible(false);
                    // With resetState false this still fires when the character comes from another
                    // pose; it is skipped just when it already stands.
                    if (!isStanding_) {
                        Trigger(positionStand_);
                        isStanding_ = true;
                        isSitting_ = false;
                        isSleeping_ = false;
                    }
                    StartRandomPoses();
                    characterState_ = CharacterState::Idle;
                    break;
                case CharacterState::Seated:
                // Both seated states share one trigger and flag, so going from Seated to
                // SeatedHappy with resetState false changes the eyes and not the pose.
                case CharacterState::SeatedHappy:
                    SetMouthVisible(false);
                    if (!isSitting_) {
                        Trigger(positionSit_);
                        isSitting_ = true;
                        isStanding_ = false;
                        isSleeping_ = false;
                    }
                    StartRandomPoses();
                    characterState_ = newState;
                    if (newState == CharacterState::SeatedHappy) ShowEyesSmile();
                    break;
                case CharacterState::LyingDown:
                // Unlike standing and sitting, lying starts no random poses, and it sets the eyes
                // in both variants.
                case CharacterState::LyingDownHappy:
                    SetMouthVisible(false);
                    if (!isSleeping_) {
                        Trigger(positionSleeping_);
                        isSleeping_ = true;
                        isStanding_ = false;
                        isSitting_ = false;
                    }
                    characterState_ = newState;
                    if (newState == CharacterState::LyingDownHappy) {
                        ShowEyesSmile();
                    } else {
                        ShowEyesNormal();
                    }
                    break;
                // characterState_ is not written here, so it still holds the pose from before the
                // dock.
                case CharacterState::InSelectionBar:
                    SetMouthVisible(false);
                    Trigger(positionStand_);
                    ShowEyesNormal();
                    break;
                case CharacterState::ChangingClothes:
                    SetMouthVisible(false);
                    StartRandomPoses();
                    // DressingReaction reads characterState_, which this state leaves unchanged,
                    // to choose a reaction that suits the base pose.
                    if (QuietStartOver(*this)) DressingReaction();
                    break;
                case CharacterState::Eating:
                    Eat();
                    break;
                default:
                    break;
            }
            break;
    }

    // The old blink has to end before Blink stores a new handle. Otherwise two chains would run,
    // and the older one could no longer be stopped.
    StopBlinking();
    MoveReceivers(newState);
    Blink();
}

// Keeps itself going: when a blink completes it calls this method again, which draws a new delay
// of 2 to 4 s. If the eyes or the tween service are missing the chain ends, and the next SetState
// tries again. The tween always scales the normal eyes, even while another pair is shown.
void CharacterStateController::Blink() {
    const CharacterProperty* character = character_.Get();
    platform::Node* eyes = character != nullptr ? character->containerEyesNormal.Get() : nullptr;
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (eyes == nullptr || tweens == nullptr) return;
    const float delay = GetWorld().GetRandom().Range(2.0f, 4.0f);
    // Two yoyo loops of 0.05 s close the eyes to 5% of their height and open them again, 0.1 s in
    // all.
    blinkTween_ = tweens
                      ->ScaleY(*eyes, 0.05f,
                               {.duration = 0.05f,
                                .delay = delay,
                                .loops = 2,
                                .loopType = platform::LoopType::Yoyo})
                      .OnComplete(*this, &CharacterStateController::Blink);
}

// Overwrites the handle, so an earlier loop must be stopped first, as SetState does. A lost handle
// would leave two loops posing the character.
void CharacterStateController::StartRandomPoses() {
    randomPoseRoutine_ = platform::StartRoutine(*this, &CharacterStateController::RandomPoses);
}

// Has no end of its own; it runs until SetState stops it or the object is deactivated. The wait
// comes first, so the earliest pose is 18 to 24 s after the state began.
platform::Routine CharacterStateController::RandomPoses() {
    for (;;) {
        co_await platform::WaitSeconds(18.0f + GetWorld().GetRandom().Range(0.0f, 6.0f));
        const CharacterProperty* character = character_.Get();
        if (character == nullptr) continue;
        switch (GetWorld().GetRandom().RangeInclusive(1, 4)) {
            case 1:
                // This break leaves the switch, not the loop: with something in the hands, a draw
                // of 1 passes without a pose and the next wait begins.
                if (!character->HandsAreEmpty()) break;
                if (character->characterGender == CharacterGender::Male) {
                    Trigger(randomPose1Male_);
                } else if (character->characterGender == CharacterGender::Female) {
                    Trigger(randomPose1Female_);
                }
                break;
            case 2:
                Trigger(randomPose2_);
                break;
            case 3:
                Trigger(randomPose3_);
                break;
            default:
                Trigger(randomPose4_);
                break;
        }
    }
}

// Reacts in the plain Seated and Idle poses; in the happy and lying ones nothing plays. A seated
// character claps on one of four draws if its hands are empty, while a standing one plays DressUp
// every time.
void CharacterStateController::DressingReaction() {
    const CharacterProperty* character = character_.Get();
    if (character == nullptr) return;
    platform::Random& random = GetWorld().GetRandom();
    const int draw = random.RangeInclusive(1, 4);
    platform::Animator* animator = ReadyAnimator();
    if (characterState_ == CharacterState::Seated) {
        if (draw == 1 && character->HandsAreEmpty()) Trigger(clap_);
    } else if (characterState_ == CharacterState::Idle) {
        if (character->HandsAreEmpty()) {
            const int like = random.RangeInclusive(1, 4);
            // Set before the trigger, so the animator already has the new number when the trigger
            // is acted on.
            if (animator != nullptr) animator->SetInteger(randomLikeNum_, like);
            Trigger(dressUp_);
            // Two of the four variants bring love particles, one second in and on unscaled time,
            // so a slowed or paused game doesn't hold them back.
            if (like == 2 || like == 3) {
                if (platform::TweenService* tweens = platform::Tweens(GetWorld())) {
                    tweens->DelayedCall(*this, 1.0f, &CharacterStateController::ShowLoveParticles,
                                        {.unscaled = true});
                }
            }
        } else {
            // Zero lies outside the 1 to 4 drawn above, which keeps full hands apart from the
            // other variants.
            if (animator != nullptr) animator->SetInteger(randomLikeNum_, 0);
            Trigger(dressUp_);
        }
    }
}

// Looks the head up again after the delay, because it may have gone or moved in that second.
void CharacterStateController::ShowLoveParticles() {
    const CharacterProperty* character = character_.Get();
    const platform::Node* head = character != nullptr ? character->containerHead.Get() : nullptr;
    if (head == nullptr) return;
    if (const Ref<EffectsController> effects = EffectsController::instance())
        effects->ShowLoveParticles(head->Position());
}

// Animals eat through an animator trigger and a single delayed call. The other ages have their
// mouth switched on and off by a sequence. Both timers are kept in members so that SetState can
// cancel them when another state interrupts the meal.
void CharacterStateController::Eat() {
    const CharacterProperty* character = character_.Get();
    if (character == nullptr) return;
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (character->characterAge == CharacterAge::NonHumanoid) {
        // A stop trigger left from an earlier meal would end this one at once.
        ResetTrigger(animalStopEating_);
        Trigger(animalEat_);
        if (tweens != nullptr) {
            stopEatingCall_ = tweens->DelayedCall(*this, kAnimalEatingSeconds,
                                                  &CharacterStateController::StopEating);
        }
        return;
    }
    SetChewing(true);
    if (tweens != nullptr) {
        eatingSequence_ = tweens->CreateSequence();
        // The mouth starts open and is flipped at 0.2, 0.4 and so on up to 1.4 s. Seven flips, an
        // odd number, leave it closed for the last 0.2 s. An eighth would fall on 1.6 s, together
        // with the callback that ends the meal.
        for (int step = 1; step <= 7; ++step) {
            eatingSequence_.InsertCallback(static_cast<float>(step) * kChewSeconds, *this,
                                           [this] { SetChewing(!chewOpen_); });
        }
        // Returns to the base pose without firing its trigger again. The same SetState call stops
        // the eating sound if it is still playing.
        eatingSequence_.InsertCallback(kEatingSeconds, *this,
                                       [this] { SetState(characterState_, false); });
    }
    if (const Ref<SceneSound> sounds = SceneSound::instance()) {
        currentSoundChannel_ =
            PlayOnKit(sounds->characterEating, KestrovaKit::SoundKitChannel::VOICE_CHANNEL);
    }
}

// The stop trigger is not among those SetState resets, so it survives the call that follows.
// Passing true also fires the base pose's trigger again, unlike the end of a meal for the other
// ages.
void CharacterStateController::StopEating() {
    Trigger(animalStopEating_);
    SetState(characterState_, true);
}

// Switches the mouth view but leaves isOpeningMouth as it was, so chewing doesn't count as opening
// the mouth. chewOpen_ is updated even without a mouth node, which keeps the flips alternating.
void CharacterStateController::SetChewing(bool open) {
    chewOpen_ = open;
    if (!character_) return;
    if (platform::Node* mouth = Optional(character_->containerMouth, kMouthKey, kNoMouth))
        mouth->Object().SetActive(open);
}

// States other than the five poses leave the receivers where the last pose put them, since the
// body beneath has not changed its pose.
void CharacterStateController::MoveReceivers(CharacterState state) {
    CharacterProperty* character = character_.Get();
    if (character == nullptr) return;
    const bool standing = state == CharacterState::Idle;
    const bool seated = state == CharacterState::Seated || state == CharacterState::SeatedHappy;
    const bool lying =
        state == CharacterState::LyingDown || state == CharacterState::LyingDownHappy;
    if (!standing && !seated && !lying) return;
    const CharacterAge age = character->characterAge;
    if (age == CharacterAge::NonHumanoid) {
        SetLocal(character->headReceiver, lying ? kAnimalHeadLying : kAnimalHeadStanding);
        return;
    }
    // Guards the table index below: an age outside Adult to Baby has no row and moves nothing.
    if (age < CharacterAge::Adult || age > CharacterAge::Baby) return;
    // Adult gives row 0, and the fourth row, index 3, belongs to Baby.
    const std::size_t row =
        static_cast<std::size_t>(age) - static_cast<std::size_t>(CharacterAge::Adult);
    const ReceiverPose& pose = standing ? kStanding[row] : seated ? kSeated[row] : kLying[row];
    SetLocal(character->headReceiver, pose.head);
    SetLocal(character->bodyReceiver, pose.body);
    SetLocal(character->faceReceiver, pose.face);
    SetLocal(character->leftArmReceiver, pose.leftArm);
    // A seated adult's left arm at (0.6, 0.32, -0.16) puts the right one at (-0.6, 0.32, -0.16).
    SetLocal(character->rightArmReceiver, Vec3(-pose.leftArm.x, pose.leftArm.y, pose.leftArm.z));
}

void CharacterStateController::LookAtHand(CharacterBodyPart bodyPart) {
    platform::Animator* animator = ReadyAnimator();
    if (animator == nullptr) return;
    // Both flags are written in either branch, so turning from one hand to the other doesn't leave
    // the first one set.
    if (bodyPart == CharacterBodyPart::RightArm) {
        animator->SetBool(lookLeft_, false);
        animator->SetBool(lookRight_, true);
    } else if (bodyPart == CharacterBodyPart::LeftArm) {
        animator->SetBool(lookLeft_, true);
        animator->SetBool(lookRight_, false);
    }
}

void CharacterStateController::StopLookingHand() {
    if (platform::Animator* animator = ReadyAnimator()) {
        animator->SetBool(lookLeft_, false);
        animator->SetBool(lookRight_, false);
    }
}

// Compares references, so the caller must pass one of the three containers listed here. Missing
// containers are skipped, and the sick eyes are hidden whichever pair is chosen.
void CharacterStateController::ShowEyes(const Ref<platform::Node>& shown) {
    const CharacterProperty* character = character_.Get();
    if (character == nullptr) return;
    for (const Ref<platform::Node>* eyes :
         {&character->containerEyesNormal, &character->containerEyesSmile,
          &character->containerEyesSuprise}) {
        SetObjectActive(*eyes, *eyes == shown);
    }
    if (platform::Node* sick =
            Optional(character->containerEyesSick, "CharacterStateController.containerEyesSick",
                     "Character doesn't have a Container Eyes Sick reference")) {
        sick->Object().SetActive(false);
    }
}

void CharacterStateController::ShowEyesNormal() {
    if (character_) ShowEyes(character_->containerEyesNormal);
}
void CharacterStateController::ShowEyesSmile() {
    if (character_) ShowEyes(character_->containerEyesSmile);
}
void CharacterStateController::ShowEyesSurprise() {
    if (character_) ShowEyes(character_->containerEyesSuprise);
}

void CharacterStateController::SetMouthVisible(bool isMouthVisible) {
    if (character_) {
        if (platform::Node* mouth = Optional(character_->containerMouth, kMouthKey, kNoMouth)) {
            mouth->Object().SetActive(isMouthVisible);
        }
        if (platform::Node* sick = Optional(
                character_->containerMouthSick, "CharacterStateController.containerMouthSick",
                "Character doesn't have a Container Mouth Sick reference")) {
            sick->Object().SetActive(false);
        }
    }
    // Set outside the check, so the flag follows the request even when the character or its mouth
    // view is missing.
    isOpeningMouth = isMouthVisible;
}

// Tests the base pose and not the flags, so SeatedHappy gives false although isSitting_ is true.
bool CharacterStateController::CheckIfStandOrSit(CharacterState newState) const {
    return newState == CharacterState::Eating &&
           (characterState_ == CharacterState::Idle || characterState_ == CharacterState::Seated);
}

void CharacterStateMachineBehaviour::Describe(platform::Schema<CharacterStateMachineBehaviour>& s) {
    s.Field("onEnterStateClip", &CharacterStateMachineBehaviour::onEnterStateClip,
            "played on entry once the quiet start is over");
    s.Field("onEnterStateEvent", &CharacterStateMachineBehaviour::onEnterStateEvent,
            "methods called on entry");
    s.Field("showNormalEyes", &CharacterStateMachineBehaviour::showNormalEyes,
            "normal eyes (smiling in a happy pose)");
    s.Field("showSmileEyes", &CharacterStateMachineBehaviour::showSmileEyes, "smiling eyes");
    s.Field("showSurpriseEyes", &CharacterStateMachineBehaviour::showSurpriseEyes,
            "surprised eyes");
}

// Runs when the animator enters a state this is attached to. If several eye options are set,
// normal wins over smile and smile over surprise; with none set the eyes stay as they are.
void CharacterStateMachineBehaviour::OnStateEnter(platform::Animator& animator, std::string_view,
                                                  int) {
    // The property sits on the animator's object or above it. Once found it is kept, and while it
    // is empty each entry searches again.
    if (!character_) character_ = animator.Object().GetComponentInParent<CharacterProperty>();
    CharacterProperty* character = character_.Get();
    CharacterStateController* controller =
        character != nullptr ? character->stateController().Get() : nullptr;
    if (controller != nullptr) {
        if (showNormalEyes) {
            const CharacterState pose = controller->characterState();
            // A happy pose keeps its smile: a SeatedHappy character entering a state that asks for
            // normal eyes still gets the smiling ones.
            if (pose == CharacterState::LyingDownHappy || pose == CharacterState::SeatedHappy) {
                controller->ShowEyesSmile();
            } else {
                controller->ShowEyesNormal();
            }
        } else if (showSmileEyes) {
            controller->ShowEyesSmile();
        } else if (showSurpriseEyes) {
            controller->ShowEyesSurprise();
        }
    }
    // The quiet start silences just the clip. The bound methods below run on every entry, even
    // when no controller was found.
    if (onEnterStateClip && QuietStartOver(animator)) PlayEffectsClip(onEnterStateClip);
    for (const platform::MethodBinding& binding : onEnterStateEvent) binding.Invoke();
}

void Stunned::Describe(platform::Schema<Stunned>& s) {
    s.Field("rotateVector", &Stunned::rotateVector, "degrees per second about the node's own axes");
}

void Stunned::Update() {
    // Scaling by frame time keeps the speed independent of the frame rate: 90 degrees per second
    // over a 0.02 s frame turns the node by 1.8 degrees.
    const Vec3 turn = rotateVector * platform::Time::DeltaTime();
    // The turn is multiplied on the right, which applies it about the node's own axes and not its
    // parent's.
    GetNode().SetLocalRotation(GetNode().LocalRotation() * platform::Euler(turn));
}

}  // namespace Kestrova::Quennet
