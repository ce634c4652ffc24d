/*
 * Runs the tools that are dragged over a character: four change its looks through a common base,
 * and the toothbrush follows a similar cycle of its own. CheckReactionConditions comes first and
 * remembers the accepted character; the drag, exit and drop handlers then ignore anyone else. The
 * first drag starts the animation and, in the base, a routine that repeats the change. Exit and
 * drop both lead to Stop, which ends all this and frees the tool for the next character. Derived
 * tools supply the condition, the change and the animation.
 */
#include "characters/grooming_tools.h"

#include <array>

#include "characters/character_appearance.h"
#include "characters/character_property.h"
#include "characters/character_state_controller.h"
#include "core/effects_controller.h"
#include "core/scene_sound.h"
#include "interaction/touch_event.h"
#include "platform/data/registry.h"
#include "platform/math/euler.h"
#include "platform/render/particle_system.h"
#include "platform/scene/scene_object.h"

namespace Kestrova::Quennet {

namespace {
using platform::Ref;
using platform::Vec3;

/// Plays clip looped on a free effects channel.
Ref<platform::AudioSource> PlayLooped(const platform::Asset<platform::AudioClip>& clip) {
    const Ref<platform::AudioSource> channel = PlayEffectsClip(clip);
    if (platform::AudioSource* c = channel.Get()) c->SetLoop(true);
    return channel;
}

/// Stops a looped clip, unless its channel has been given to another clip meanwhile.
void StopLooped(Ref<platform::AudioSource>& channel,
                const platform::Asset<platform::AudioClip>& clip) {
    platform::AudioSource* c = channel.Get();
    // The channel is compared by the clip it holds now. If it was started with clip A and has
    // since been given clip B, B plays on untouched. An empty clip matches nothing.
    if (c != nullptr && clip && c->Clip().Get() == clip.Get()) {
        // Undoes the loop flag that PlayLooped set on this shared channel.
        c->SetLoop(false);
        c->Stop();
    }
    // The reference is dropped whether or not the channel was stopped, so a second call does
    // nothing.
    channel.Reset();
}

void PlayParticles(const Ref<platform::ParticleSystem>& particles) {
    if (platform::ParticleSystem* p = particles.Get()) p->Play();
}

void StopParticles(const Ref<platform::ParticleSystem>& particles) {
    if (platform::ParticleSystem* p = particles.Get()) p->Stop();
}

// The shaver's circle, closed on its first point.
constexpr std::array<Vec3, 5> kShaverCircle{{{0.0f, 0.1f, 0.0f},
                                             {0.1f, 0.0f, 0.0f},
                                             {0.0f, -0.1f, 0.0f},
                                             {-0.1f, 0.0f, 0.0f},
                                             {0.0f, 0.1f, 0.0f}}};
}  // namespace

void GroomingToolInteraction::Describe(platform::Schema<GroomingToolInteraction>& s) {
    s.Base<CharacterInteraction>();
    s.Field("target", &GroomingToolInteraction::target, "the tool's animated node");
}

// The character is stored only after every test has passed, so a refusal leaves the tool free.
// While one is stored, further checks return false, even for the same character, until Stop clears
// it. The appearance is required because the change is applied to it.
bool GroomingToolInteraction::CheckReactionConditions(CharacterProperty& character,
                                                      CharacterBodyPart receiverBodyPart) {
    if (receiverBodyPart != CharacterBodyPart::Head || character_ || !character.appearance() ||
        !Suits(character))
        return false;
    character_ = Ref<CharacterProperty>(&character, character.Handle());
    return true;
}

// The routine service is the source of truth, so there is no separate flag to keep in step.
// Without a service the answer is false.
bool GroomingToolInteraction::IsGrooming() const {
    const platform::RoutineService* routines = platform::Routines(GetWorld());
    return routines != nullptr && routines->IsRunning(routine_);
}

// Repeated calls during a drag find the routine running and return, so neither the timer nor the
// animation restarts. A character that was not accepted fails the first test.
void GroomingToolInteraction::OnDragOverCharacter(CharacterProperty& character, CharacterBodyPart,
                                                  bool) {
    if (character_.Get() != &character || IsGrooming()) return;
    routine_ = platform::StartRoutine(*this, &GroomingToolInteraction::Groom);
    StartAnimation();
}

// Never finishes by itself; Stop ends it. The wait comes before the change, so holding the tool
// for 0.9 seconds changes nothing, and holding it for 2.5 seconds gives two changes, at about 1
// and 2 seconds.
platform::Routine GroomingToolInteraction::Groom() {
    for (;;) {
        co_await platform::WaitSeconds(kGroomSeconds);
        // Looked up afresh after each wait, since the character or its appearance may have gone in
        // the meantime.
        const CharacterProperty* character = character_.Get();
        CharacterAppearance* appearance =
            character != nullptr ? character->appearance().Get() : nullptr;
        // Goes back to waiting instead of ending the routine, so IsGrooming stays true until Stop.
        if (appearance == nullptr) continue;
        const platform::Node* head = character->containerHead.Get();
        // Falls back to the character's own node when there is no head container. A head at height
        // 1.5 puts the sparkles at 1.9.
        const Vec3 at =
            (head != nullptr ? head->Position() : character->GetNode().Position()) + kSparkleOffset;
        if (const Ref<EffectsController> effects = EffectsController::instance())
            effects->ShowSuccessParticles(at, true);
        if (const Ref<SceneSound> sounds = SceneSound::instance())
            PlayEffectsClip(sounds->OnSuccess);
        // Outside the two conditions above, so the look changes even when the effects or the
        // sounds are missing.
        ApplyChange(*appearance);
    }
}

// An exit or drop of some other character must not end the current grooming, hence the test.
// Nothing here checks that grooming had begun, so StopAnimation has to cope with an animation that
// was never started. Clearing character_ is what lets CheckReactionConditions accept again.
void GroomingToolInteraction::Stop(const CharacterProperty& character) {
    if (character_.Get() != &character) return;
    platform::StopRoutine(*this, routine_);
    StopAnimation();
    character_.Reset();
}

void GroomingToolInteraction::OnDragExitCharacter(CharacterProperty& character, CharacterBodyPart) {
    Stop(character);
}

bool GroomingToolInteraction::OnDropOverCharacter(CharacterProperty& character, CharacterBodyPart) {
    Stop(character);
    return false;
}

// The old tweens are killed before anything else, so that two tweens never pull the same node
// towards different poses, for instance when a tool leaves the head before its opening pose is
// reached. With no node or tween service the target simply stays where it is.
void GroomingToolInteraction::PoseTarget(Vec3 position, Vec3 rotation) {
    moveTween_.Kill();
    rotateTween_.Kill();
    platform::Node* node = target.Get();
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (node == nullptr || tweens == nullptr) return;
    const platform::TweenDef def{.duration = kPoseSeconds, .ease = platform::Ease::OutExpo};
    moveTween_ = tweens->LocalMove(*node, position, def);
    rotateTween_ = tweens->LocalRotate(*node, rotation, def);
}

void GroomingToolInteraction::PlayLoop(const platform::Asset<platform::AudioClip>& clip) {
    // Must run before the two assignments. StopLoop compares the channel with loopClip_, and if
    // that already held the new clip, the old loop would not be recognised and would go on
    // playing.
    StopLoop();
    loop_ = PlayLooped(clip);
    loopClip_ = clip;
}

void GroomingToolInteraction::StopLoop() {
    StopLooped(loop_, loopClip_);
}

void HairBrushCharacterInteraction::Describe(platform::Schema<HairBrushCharacterInteraction>& s) {
    s.Base<GroomingToolInteraction>();
    s.Field("startRotation", &HairBrushCharacterInteraction::startRotation,
            "where each swing starts", platform::FieldHint::EulerDegrees);
    s.Field("endRotation", &HairBrushCharacterInteraction::endRotation,
            "where each swing turns back", platform::FieldHint::EulerDegrees);
    s.Field("positionOnInteract", &HairBrushCharacterInteraction::positionOnInteract,
            "local position of target while brushing");
    s.Field("stepAudioClip", &HairBrushCharacterInteraction::stepAudioClip,
            "played at each end of a swing");
}

bool HairBrushCharacterInteraction::Suits(const CharacterProperty& character) const {
    return character.characterAge != CharacterAge::Baby;
}

void HairBrushCharacterInteraction::ApplyChange(CharacterAppearance& appearance) {
    appearance.ToggleHaircut();
}

// Does not use PoseTarget, because only the position eases to a fixed pose while the rotation
// swings without end.
void HairBrushCharacterInteraction::StartAnimation() {
    moveTween_.Kill();
    rotateTween_.Kill();
    platform::Node* node = target.Get();
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (node == nullptr || tweens == nullptr) return;
    moveTween_ = tweens->LocalMove(*node, positionOnInteract,
                                   {.duration = kPoseSeconds, .ease = platform::Ease::OutExpo});
    // Set before the tween is created, so that the swing runs between startRotation and
    // endRotation and not from the pose the brush happened to have.
    node->SetLocalRotation(platform::Euler(startRotation));
    // A loop count of -1 repeats until the tween is killed, and Yoyo reverses every other pass. At
    // 0.5 seconds a pass, there and back takes 1 second, the same as kGroomSeconds.
    rotateTween_ = tweens->LocalRotate(*node, platform::Euler(endRotation),
                                       {.duration = kSwingSeconds,
                                        .ease = platform::Ease::InOutExpo,
                                        .loops = -1,
                                        .loopType = platform::LoopType::Yoyo});
    // Fires at each turn, so about twice a second. The clip is read when the callback runs, so a
    // replaced stepAudioClip is heard from the next turn.
    rotateTween_.OnLoop(*this, [this] { PlayEffectsClip(stepAudioClip); });
}

// PoseTarget kills the endless swing held in rotateTween_ before easing the brush back to zero.
void HairBrushCharacterInteraction::StopAnimation() {
    PoseTarget(Vec3(0.0f), Vec3(0.0f));
}

void ChangeHairColorOnDrag::Describe(platform::Schema<ChangeHairColorOnDrag>& s) {
    s.Base<GroomingToolInteraction>();
    s.Field("particles", &ChangeHairColorOnDrag::particles, "the mist, while spraying");
    s.Field("clip", &ChangeHairColorOnDrag::clip, "looped while spraying");
    s.Field("positionOnInteract", &ChangeHairColorOnDrag::positionOnInteract,
            "local position of target while spraying");
    s.Field("rotationOnInteract", &ChangeHairColorOnDrag::rotationOnInteract,
            "local rotation of target while spraying", platform::FieldHint::EulerDegrees);
}

void ChangeHairColorOnDrag::ApplyChange(CharacterAppearance& appearance) {
    appearance.ToggleHairColor();
}

// Pose, mist and sound do not depend on one another: a spray without a target node still sprays
// and hisses. Anything started here needs its counterpart in StopAnimation, as nothing else ends
// it.
void ChangeHairColorOnDrag::StartAnimation() {
    PoseTarget(positionOnInteract, rotationOnInteract);
    PlayParticles(particles);
    PlayLoop(clip);
}

void ChangeHairColorOnDrag::StopAnimation() {
    PoseTarget(Vec3(0.0f), Vec3(0.0f));
    StopParticles(particles);
    StopLoop();
}

void SunscreenCharacterInteraction::Describe(platform::Schema<SunscreenCharacterInteraction>& s) {
    s.Base<GroomingToolInteraction>();
    s.Field("particles", &SunscreenCharacterInteraction::particles, "the cream, while rubbing");
    s.Field("positionOnInteract", &SunscreenCharacterInteraction::positionOnInteract,
            "local position of target while rubbing");
    s.Field("rotationOnInteract", &SunscreenCharacterInteraction::rotationOnInteract,
            "local rotation of target while rubbing", platform::FieldHint::EulerDegrees);
}

void SunscreenCharacterInteraction::ApplyChange(CharacterAppearance& appearance) {
    appearance.ToggleSkinColor();
}

// No loop is started, so StopAnimation has no StopLoop either.
void SunscreenCharacterInteraction::StartAnimation() {
    PoseTarget(positionOnInteract, rotationOnInteract);
    PlayParticles(particles);
}

void SunscreenCharacterInteraction::StopAnimation() {
    PoseTarget(Vec3(0.0f), Vec3(0.0f));
    StopParticles(particles);
}

void ShaverCharacterInteraction::Describe(platform::Schema<ShaverCharacterInteraction>& s) {
    s.Base<GroomingToolInteraction>();
    s.Field("clip", &ShaverCharacterInteraction::clip, "looped while shaving");
}

// Both parts must hold: a teen boy or an adult woman is refused in CheckReactionConditions, and
// the shaver then does not remember them.
bool ShaverCharacterInteraction::Suits(const CharacterProperty& character) const {
    return character.characterAge == CharacterAge::Adult &&
           character.characterGender == CharacterGender::Male;
}

void ShaverCharacterInteraction::ApplyChange(CharacterAppearance& appearance) {
    appearance.ToggleBeard();
}

// The buzz starts before the node is checked, so a shaver without a target is still heard. The
// circle has its own handle, which PoseTarget does not kill, so this class has to end it itself
// here and in StopAnimation.
void ShaverCharacterInteraction::StartAnimation() {
    PlayLoop(clip);
    pathTween_.Kill();
    platform::Node* node = target.Get();
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (node == nullptr || tweens == nullptr) return;
    // The points form a diamond reaching 0.1 from the centre, and the Catmull-Rom curve rounds it.
    // Constant speed with linear easing keeps the pace even through the endless laps, so with 0.6
    // seconds a lap there are about 1.7 laps between two changes of beard.
    pathTween_ =
        tweens->Path(*node, kShaverCircle,
                     {.closed = true, .catmullRom = true, .constantSpeed = true, .local = true},
                     {.duration = kCircleSeconds, .ease = platform::Ease::Linear, .loops = -1});
}

void ShaverCharacterInteraction::StopAnimation() {
    StopLoop();
    pathTween_.Kill();
    // Jumps there without a tween. The rest position is also the first point of the circle, so the
    // next lap starts without a visible leap.
    if (platform::Node* node = target.Get()) node->SetLocalPosition(kRestPosition);
}

void Toothbrush::Describe(platform::Schema<Toothbrush>& s) {
    s.Base<CharacterInteraction>();
    s.Field("target", &Toothbrush::target, "the brush's scrubbing node");
    s.Field("particles", &Toothbrush::particles, "the foam, while brushing");
    s.Field("startPosition", &Toothbrush::startPosition,
            "local position of target where a stroke starts");
    s.Field("endPosition", &Toothbrush::endPosition,
            "local position of target where a stroke turns back");
}

// Neither the body part nor the appearance is tested; being free is the only condition. The
// character is held until Stop, so a second check in the meantime is refused.
bool Toothbrush::CheckReactionConditions(CharacterProperty& character, CharacterBodyPart) {
    if (character_) return false;
    character_ = Ref<CharacterProperty>(&character, character.Handle());
    return true;
}

// Brushing and sound each have a flag, so repeated calls start neither of them twice.
void Toothbrush::OnDragOverCharacter(CharacterProperty& character, CharacterBodyPart, bool) {
    if (character_.Get() != &character) return;
    if (!isBrushing_) {
        isBrushing_ = true;
        PlayParticles(particles);
        if (CharacterStateController* controller = character.stateController().Get())
            controller->SetMouthVisible(true);
        movementTween_.Kill();
        platform::Node* node = target.Get();
        platform::TweenService* tweens = platform::Tweens(GetWorld());
        if (node != nullptr && tweens != nullptr) {
            // Puts the brush at the start of the stroke, since the tween below is given only the
            // end. Each pass takes 0.15 seconds, so there and back takes 0.3 seconds, repeated
            // until movementTween_ is killed.
            node->SetLocalPosition(startPosition);
            movementTween_ = tweens->LocalMove(*node, endPosition,
                                               {.duration = kStrokeSeconds,
                                                .ease = platform::Ease::InOutQuad,
                                                .loops = -1,
                                                .loopType = platform::LoopType::Yoyo});
        }
    }
    if (!isPlayingSound_) {
        // Set before the kit is looked up, so without a kit the sound is not tried again until
        // Stop has cleared the flag.
        isPlayingSound_ = true;
        if (const Ref<SceneSound> sounds = SceneSound::instance())
            brushingSound_ = PlayLooped(sounds->brushingTeeth);
    }
}

// Undoes both halves of OnDragOverCharacter, but only for the remembered character, so another one
// leaving does not interrupt the brushing. It also works if brushing never began, as the steps do
// not look at the flags.
void Toothbrush::Stop(CharacterProperty& character) {
    if (character_.Get() != &character) return;
    movementTween_.Kill();
    if (platform::Node* node = target.Get()) node->SetLocalPosition(Vec3(0.0f));
    StopParticles(particles);
    const Ref<SceneSound> sounds = SceneSound::instance();
    // The toothbrush does not store the clip it started, unlike the base with loopClip_, so it
    // takes it from the kit again for the comparison.
    StopLooped(brushingSound_,
               sounds ? sounds->brushingTeeth : platform::Asset<platform::AudioClip>());
    isPlayingSound_ = false;
    isBrushing_ = false;
    if (CharacterStateController* controller = character.stateController().Get())
        controller->SetMouthVisible(false);
    // Once this is cleared the brush can be accepted by another character; both flags are already
    // false, so its sound and strokes start anew.
    character_.Reset();
}

void Toothbrush::OnDragExitCharacter(CharacterProperty& character, CharacterBodyPart) {
    Stop(character);
}

bool Toothbrush::OnDropOverCharacter(CharacterProperty& character, CharacterBodyPart) {
    Stop(character);
    return false;
}

}  // namespace Kestrova::Quennet
