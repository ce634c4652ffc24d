#pragma once
// A character's voices: the pick-up, puzzled and open-mouth clips chosen by age, gender and
// species, the handlers of the voice and clap events inside its clips, and the pick-up touch
// reaction.
#include "interaction/touch_event.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace Kestrova::Quennet {

class CharacterProperty;

/// Chooses and plays the character's voice clips from the scene's sounds.
class CharacterVoices final : public platform::Component {
public:
    static void Describe(platform::Schema<CharacterVoices>& s);
    void Awake() override;

    /// The pick-up voice; returns the channel playing it (empty without a clip or a sound kit).
    platform::Ref<platform::AudioSource> PlayPickupVoice();
    /// The puzzled voice (babies have their own); returns the channel.
    platform::Ref<platform::AudioSource> PlayDubiousVoice();
    /// The voice of a character opening its mouth for something offered; returns the channel.
    platform::Ref<platform::AudioSource> PlayOpenMouthVoice();

private:
    platform::Ref<CharacterProperty> characterProperty_;
};

/// Receives the events placed in a character's clips; on the animated view, a child of the
/// character.
class CharacterAnimationEvents final : public platform::Component {
public:
    static void Describe(platform::Schema<CharacterAnimationEvents>& s);
    void Awake() override;
    void Start() override;

    /// The puzzled voice of an adult, a teen or (for every other age) a kid.
    void PlayDubiousVoice();
    /// The clap sound.
    void PlayClapSound();

private:
    platform::Ref<CharacterProperty> characterProperty_;
    bool isAdult_ = false;
    bool isTeen_ = false;
    bool isMale_ = false;
};

/// Says something when the character is picked up.
class CharacterTouchEvents final : public TouchEvent {
public:
    static void Describe(platform::Schema<CharacterTouchEvents>& s);
    void Awake() override;
    /// Plays the pick-up voice; never ends the phase.
    bool OnTouchStarted(platform::PointerEventData* eventData) override;

private:
    platform::Ref<CharacterVoices> characterVoices_;
};

}  // namespace Kestrova::Quennet
