#pragma once
// The bathroom's grooming tools: a hairbrush, a hair-colour spray, sunscreen and a shaver change a
// character's looks every second they stay over its head; a toothbrush brushes any character.
#include "characters/character_interaction.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/data/asset.h"
#include "platform/math/types.h"
#include "platform/scene/node.h"
#include "platform/time/routine.h"
#include "platform/tween/tween.h"

namespace platform {
class ParticleSystem;
}

namespace Kestrova::Quennet {

class CharacterAppearance;

/// What the four grooming tools share: held over the head of a character with an appearance (and
/// one the tool suits), the tool animates and, every second, sparkles and changes one look. It is
/// never taken on a drop.
class GroomingToolInteraction : public CharacterInteraction {
public:
    static void Describe(platform::Schema<GroomingToolInteraction>& s);

    /// The head of a character with an appearance that suits the tool, while it grooms nobody else;
    /// remembers the character.
    bool CheckReactionConditions(CharacterProperty& character,
                                 CharacterBodyPart receiverBodyPart) override;
    /// Starts grooming the remembered character once.
    void OnDragOverCharacter(CharacterProperty& character, CharacterBodyPart receiverBodyPart,
                             bool isCapturedByOtherInteractable = false) override;
    /// Stops grooming and forgets the character.
    void OnDragExitCharacter(CharacterProperty& character,
                             CharacterBodyPart receiverBodyPart) override;
    /// Stops grooming and forgets the character; the tool is not taken.
    bool OnDropOverCharacter(CharacterProperty& character,
                             CharacterBodyPart receiverBodyPart) override;

    /// The character being groomed (remembered since it was accepted), or empty.
    const platform::Ref<CharacterProperty>& groomedCharacter() const { return character_; }
    /// True while the change repeats every second.
    bool IsGrooming() const;

    /// The tool's animated node.
    platform::Ref<platform::Node> target;

    /// Seconds between two changes.
    static constexpr float kGroomSeconds = 1.0f;
    /// Where the sparkles show, above the head container.
    static constexpr platform::Vec3 kSparkleOffset{0.0f, 0.4f, 0.0f};
    static constexpr float kPoseSeconds = 0.3f;

protected:
    /// The tool's own condition on the character.
    virtual bool Suits(const CharacterProperty& character) const {
        (void)character;
        return true;
    }
    /// The look the tool changes.
    virtual void ApplyChange(CharacterAppearance& appearance) = 0;
    /// The animation and sound while over the head, and their end.
    virtual void StartAnimation() = 0;
    virtual void StopAnimation() = 0;

    /// Moves and turns target to a pose in kPoseSeconds (out-exponential).
    void PoseTarget(platform::Vec3 position, platform::Vec3 rotation);
    /// Plays clip looped on an effects channel, kept in loop_.
    void PlayLoop(const platform::Asset<platform::AudioClip>& clip);
    /// Stops the looped clip when its channel still plays it.
    void StopLoop();

    platform::TweenHandle moveTween_;
    platform::TweenHandle rotateTween_;

private:
    platform::Routine Groom();
    void Stop(const CharacterProperty& character);

    platform::Ref<CharacterProperty> character_;
    platform::RoutineHandle routine_;
    platform::Ref<platform::AudioSource> loop_;
    platform::Asset<platform::AudioClip> loopClip_;
};

/// A hairbrush: a new haircut every second (not for babies), swinging with a step sound.
class HairBrushCharacterInteraction final : public GroomingToolInteraction {
public:
    static void Describe(platform::Schema<HairBrushCharacterInteraction>& s);

    platform::Vec3 startRotation{-20.0f, 30.0f, 30.0f};
    platform::Vec3 endRotation{-30.0f, 120.0f, -15.0f};
    platform::Vec3 positionOnInteract{0.5f, 0.2f, 0.0f};
    platform::Asset<platform::AudioClip> stepAudioClip;

    static constexpr float kSwingSeconds = 0.5f;

protected:
    bool Suits(const CharacterProperty& character) const override;
    void ApplyChange(CharacterAppearance& appearance) override;
    void StartAnimation() override;
    void StopAnimation() override;
};

/// A hair-colour spray: the next palette colour every second, with its mist and hiss.
class ChangeHairColorOnDrag final : public GroomingToolInteraction {
public:
    static void Describe(platform::Schema<ChangeHairColorOnDrag>& s);

    platform::Ref<platform::ParticleSystem> particles;
    platform::Asset<platform::AudioClip> clip;
    platform::Vec3 positionOnInteract{0.5f, 0.2f, 0.0f};
    platform::Vec3 rotationOnInteract{-45.0f, 90.0f, 0.0f};

protected:
    void ApplyChange(CharacterAppearance& appearance) override;
    void StartAnimation() override;
    void StopAnimation() override;
};

/// Sunscreen: the next skin variant every second, with its cream drops.
class SunscreenCharacterInteraction final : public GroomingToolInteraction {
public:
    static void Describe(platform::Schema<SunscreenCharacterInteraction>& s);

    platform::Ref<platform::ParticleSystem> particles;
    platform::Vec3 positionOnInteract{0.0f, 0.2f, 0.0f};
    platform::Vec3 rotationOnInteract{0.0f, 0.0f, -25.0f};

protected:
    void ApplyChange(CharacterAppearance& appearance) override;
    void StartAnimation() override;
    void StopAnimation() override;
};

/// A shaver: the next beard every second, for adult men, buzzing round in small circles.
class ShaverCharacterInteraction final : public GroomingToolInteraction {
public:
    static void Describe(platform::Schema<ShaverCharacterInteraction>& s);

    platform::Asset<platform::AudioClip> clip;

    /// One circle takes this long.
    static constexpr float kCircleSeconds = 0.6f;
    static constexpr platform::Vec3 kRestPosition{0.0f, 0.1f, 0.0f};

protected:
    bool Suits(const CharacterProperty& character) const override;
    void ApplyChange(CharacterAppearance& appearance) override;
    void StartAnimation() override;
    void StopAnimation() override;

private:
    platform::TweenHandle pathTween_;
};

/// A toothbrush: over any part of any character it opens the mouth, scrubs and foams.
class Toothbrush final : public CharacterInteraction {
public:
    static void Describe(platform::Schema<Toothbrush>& s);

    /// True while it brushes nobody; remembers the character.
    bool CheckReactionConditions(CharacterProperty& character,
                                 CharacterBodyPart receiverBodyPart) override;
    /// Starts brushing (once) and its sound (once).
    void OnDragOverCharacter(CharacterProperty& character, CharacterBodyPart receiverBodyPart,
                             bool isCapturedByOtherInteractable = false) override;
    /// Stops brushing, closes the mouth and forgets the character.
    void OnDragExitCharacter(CharacterProperty& character,
                             CharacterBodyPart receiverBodyPart) override;
    /// As the exit; the toothbrush is not taken.
    bool OnDropOverCharacter(CharacterProperty& character,
                             CharacterBodyPart receiverBodyPart) override;

    const platform::Ref<CharacterProperty>& brushedCharacter() const { return character_; }
    bool isBrushing() const { return isBrushing_; }

    platform::Ref<platform::Node> target;
    platform::Ref<platform::ParticleSystem> particles;
    platform::Vec3 startPosition{0.0f};
    platform::Vec3 endPosition{0.0f};

    /// One stroke takes this long.
    static constexpr float kStrokeSeconds = 0.15f;

private:
    void Stop(CharacterProperty& character);

    platform::Ref<CharacterProperty> character_;
    platform::Ref<platform::AudioSource> brushingSound_;
    bool isPlayingSound_ = false;
    bool isBrushing_ = false;  // the particles play and the brush scrubs
    platform::TweenHandle movementTween_;
};

}  // namespace Kestrova::Quennet
