#pragma once
// A character's logical state turned into animation: pose triggers, eyes and mouth, blinking,
// random idle poses, voices and the body-part receivers that follow the pose.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/data/asset.h"
#include "platform/data/registry.h"
#include "platform/scene/component.h"
#include "platform/time/routine.h"
#include "platform/tween/tween.h"

namespace Kestrova::Quennet {

class CharacterProperty;
class CharacterVoices;
enum class CharacterBodyPart : std::int32_t;

/// What a character is doing. Only the five poses (Idle, Seated, LyingDown and the two happy ones)
/// are kept as the base pose; the others are shown on top of it. The values are stored in scene
/// data.
enum class CharacterState : std::int32_t {
    Idle = 0,
    Seated = 1,
    LyingDown = 2,
    InSelectionBar = 3,
    ChangingClothes = 4,
    OpeningMouth = 5,
    Eating = 6,
    Drinking = 7,
    SeatedHappy = 8,
    LyingDownHappy = 9,
};

/// Drives a character's animator from its state; on the character's root, after its property.
class CharacterStateController final : public platform::Component {
public:
    static void Describe(platform::Schema<CharacterStateController>& s);

    /// Finds the property, the voices and the view's animator, then shows Idle.
    void Awake() override;
    /// Back from a deactivation: the animator starts again from its entry state, so the pose is
    /// replayed (the dock pose for a docked character), with blinking and random poses.
    void OnEnable() override;
    /// Stops blinking with the eyes open; the random poses stop with the object.
    void OnDisable() override;

    /// Shows newState: stops the voice, the random poses and the eating timers, resets the pose
    /// triggers, plays the state, restarts blinking and moves the receivers. Ignored while the
    /// object is inactive. resetState false keeps the current pose without re-firing its trigger.
    void SetState(CharacterState newState, bool resetState = true);
    /// Looks at the right hand (RightArm) or the left (LeftArm); other parts do nothing.
    void LookAtHand(CharacterBodyPart bodyPart);
    /// Stops looking at either hand.
    void StopLookingHand();
    /// Shows only the normal eyes.
    void ShowEyesNormal();
    /// Shows only the smiling (closed) eyes.
    void ShowEyesSmile();
    /// Shows only the surprised eyes.
    void ShowEyesSurprise();
    /// Shows or hides the open mouth (the sick mouth always goes) and sets isOpeningMouth.
    void SetMouthVisible(bool isMouthVisible);
    /// True when newState is Eating and the base pose is Idle or Seated.
    bool CheckIfStandOrSit(CharacterState newState) const;

    /// The base pose the transient states return to.
    CharacterState characterState() const { return characterState_; }
    bool isStanding() const { return isStanding_; }
    bool isSitting() const { return isSitting_; }
    bool isSleeping() const { return isSleeping_; }
    /// The animator of the character's view, or empty.
    const platform::Ref<platform::Animator>& animator() const { return animator_; }
    /// True while the random pose loop runs.
    bool IsPosing() const;
    /// True while a blink is pending or running.
    bool IsBlinking() const { return blinkTween_.IsActive(); }

    /// True while the open-mouth view is shown.
    bool isOpeningMouth = false;

    /// Seconds after the scene loaded before clips and dressing reactions play.
    static constexpr double kQuietStartSeconds = 2.0;
    /// The animal's eating lasts this long.
    static constexpr float kAnimalEatingSeconds = 5.0f;
    /// The mouth opens and closes every this many seconds while eating...
    static constexpr float kChewSeconds = 0.2f;
    /// ...and the eating ends after this many.
    static constexpr float kEatingSeconds = 1.6f;

private:
    void Blink();
    platform::Routine RandomPoses();
    void StartRandomPoses();
    void DressingReaction();
    void ShowLoveParticles();
    void Eat();
    void StopEating();
    void SetChewing(bool open);
    void MoveReceivers(CharacterState state);
    void Trigger(int id);
    void ResetTrigger(int id);
    void ShowEyes(const platform::Ref<platform::Node>& shown);
    void StopBlinking();
    /// The optional view, warning once per object when the rig lacks it.
    platform::Node* Optional(const platform::Ref<platform::Node>& view, const char* warningKey,
                             const char* warning) const;
    /// The animator, once it exists and has been created (it starts from its entry state then).
    platform::Animator* ReadyAnimator() const;

    platform::Ref<CharacterProperty> character_;
    platform::Ref<CharacterVoices> characterVoices_;
    platform::Ref<platform::Animator> animator_;
    platform::TweenHandle blinkTween_;
    platform::RoutineHandle randomPoseRoutine_;
    platform::Ref<platform::AudioSource> currentSoundChannel_;
    platform::SequenceHandle eatingSequence_;
    platform::TweenHandle stopEatingCall_;
    CharacterState characterState_ = CharacterState::Idle;
    bool isStanding_ = false;
    bool isSitting_ = false;
    bool isSleeping_ = false;
    bool chewOpen_ = false;
    bool wasDisabled_ = false;

    int positionStand_ = 0;
    int positionSit_ = 0;
    int positionSleeping_ = 0;
    int randomPose1Male_ = 0;
    int randomPose1Female_ = 0;
    int randomPose2_ = 0;
    int randomPose3_ = 0;
    int randomPose4_ = 0;
    int clap_ = 0;
    int dressUp_ = 0;
    int randomLikeNum_ = 0;
    int lookLeft_ = 0;
    int lookRight_ = 0;
    int animalEat_ = 0;
    int animalStopEating_ = 0;
};

/// Attached to states of a character's animator: switches the eyes, plays a clip and calls
/// methods when the state is entered.
class CharacterStateMachineBehaviour final : public platform::StateMachineBehaviour {
public:
    static void Describe(platform::Schema<CharacterStateMachineBehaviour>& s);
    void OnStateEnter(platform::Animator& animator, std::string_view stateName, int layer) override;

    platform::Asset<platform::AudioClip> onEnterStateClip;
    std::vector<platform::MethodBinding> onEnterStateEvent;
    bool showNormalEyes = false;
    bool showSmileEyes = false;
    bool showSurpriseEyes = false;

private:
    platform::Ref<CharacterProperty> character_;
};

/// Spins its node about its own axes.
class Stunned final : public platform::Component {
public:
    static void Describe(platform::Schema<Stunned>& s);
    void Update() override;

    /// Degrees per second about the node's own X, Y and Z.
    platform::Vec3 rotateVector{0.0f};
};

}  // namespace Kestrova::Quennet

namespace platform {
template <>
struct EnumNames<Kestrova::Quennet::CharacterState> {
    static constexpr std::array<std::pair<std::string_view, int>, 10> values{
        {{"Idle", 0},
         {"Seated", 1},
         {"LyingDown", 2},
         {"InSelectionBar", 3},
         {"ChangingClothes", 4},
         {"OpeningMouth", 5},
         {"Eating", 6},
         {"Drinking", 7},
         {"SeatedHappy", 8},
         {"LyingDownHappy", 9}}};
};
}  // namespace platform
