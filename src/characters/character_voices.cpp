/*
 * Picks a clip from the scene's sound kit by a character's age, gender and species and plays it on
 * an effects channel. Every request ends in the local Play helper, which receives a pointer to a
 * SceneSound member, so the choice is made before the kit itself is looked up. CharacterVoices
 * reads the character's property at each call, whereas CharacterAnimationEvents copies age and
 * gender into flags in Start and therefore depends on the reference found in Awake.
 * CharacterTouchEvents holds no clip logic and goes through the CharacterVoices on its own object.
 */
#include "characters/character_voices.h"

#include "characters/character_property.h"
#include "core/scene_sound.h"
#include "platform/data/registry.h"
#include "platform/scene/log.h"
#include "platform/scene/scene_object.h"

namespace Kestrova::Quennet {

namespace {
using platform::Ref;
using Clip = platform::Asset<platform::AudioClip>;

// The argument names a slot in the kit, not a clip, so callers can choose without having a
// SceneSound. The slot is read from whichever instance exists at the moment of the call.
Ref<platform::AudioSource> Play(Clip SceneSound::*clip) {
    const Ref<SceneSound> sounds = SceneSound::instance();
    return sounds ? PlayEffectsClip((*sounds).*clip) : Ref<platform::AudioSource>();
}

/// The male clip for a male character, the other one for everyone else.
Clip SceneSound::*ByGender(const CharacterProperty& c, Clip SceneSound::*male,
                           Clip SceneSound::*other) {
    return c.characterGender == CharacterGender::Male ? male : other;
}
}  // namespace

void CharacterVoices::Describe(platform::Schema<CharacterVoices>&) {}

// Searches this object only. If nothing is found the reference stays empty, and the three voice
// methods then return an empty channel without playing.
void CharacterVoices::Awake() {
    characterProperty_ = Object().GetComponent<CharacterProperty>();
    if (!characterProperty_)
        platform::Log::Warning("Character Voices doesn't have a Character Property", &Object());
}

// Age decides first, and within Adult gender is tested before species. An adult male Android thus
// gets adultMalePickup, while any other adult Android gets droidPickup. A teen or kid keeps the
// voice of that age whatever the species.
Ref<platform::AudioSource> CharacterVoices::PlayPickupVoice() {
    const CharacterProperty* c = characterProperty_.Get();
    if (c == nullptr) return {};
    switch (c->characterAge) {
        case CharacterAge::Adult:
            if (c->characterGender == CharacterGender::Male)
                return Play(&SceneSound::adultMalePickup);
            return Play(c->characterSpecies == CharacterSpecies::Android
                            ? &SceneSound::droidPickup
                            : &SceneSound::adultFemalePickup);
        case CharacterAge::Teen:
            return Play(ByGender(*c, &SceneSound::teenMalePickup, &SceneSound::teenFemalePickup));
        case CharacterAge::Kid:
            return Play(ByGender(*c, &SceneSound::kidMalePickup, &SceneSound::kidFemalePickup));
        // The remaining ages, babies among them, leave this switch and are sorted by species
        // below: a male cat gets cat1Pickup, and a species without a case gets babyPickup for
        // either gender.
        default:
            break;
    }
    switch (c->characterSpecies) {
        case CharacterSpecies::Cat:
            return Play(ByGender(*c, &SceneSound::cat1Pickup, &SceneSound::cat2Pickup));
        case CharacterSpecies::Dog:
            return Play(ByGender(*c, &SceneSound::dog1Pickup, &SceneSound::dog2Pickup));
        case CharacterSpecies::Pig:
            return Play(ByGender(*c, &SceneSound::pig1Pickup, &SceneSound::pig2Pickup));
        default:
            return Play(&SceneSound::babyPickup);
    }
}

// Species plays no part here, and the ages that reach the default share one clip regardless of
// gender.
Ref<platform::AudioSource> CharacterVoices::PlayDubiousVoice() {
    const CharacterProperty* c = characterProperty_.Get();
    if (c == nullptr) return {};
    switch (c->characterAge) {
        case CharacterAge::Adult:
            return Play(
                ByGender(*c, &SceneSound::adultMaleDubious, &SceneSound::adultFemaleDubious));
        case CharacterAge::Teen:
            return Play(ByGender(*c, &SceneSound::teenMaleDubious, &SceneSound::teenFemaleDubious));
        case CharacterAge::Kid:
            return Play(ByGender(*c, &SceneSound::kidMaleDubious, &SceneSound::kidFemaleDubious));
        default:
            return Play(&SceneSound::babyDubious);
    }
}

Ref<platform::AudioSource> CharacterVoices::PlayOpenMouthVoice() {
    const CharacterProperty* c = characterProperty_.Get();
    if (c == nullptr) return {};
    switch (c->characterAge) {
        case CharacterAge::Adult:
            return Play(
                ByGender(*c, &SceneSound::adultMaleOpenMouth, &SceneSound::adultFemaleOpenMouth));
        case CharacterAge::Teen:
            return Play(
                ByGender(*c, &SceneSound::teenMaleOpenMouth, &SceneSound::teenFemaleOpenMouth));
        // Babies have no clip of their own here, unlike in the two methods above, so they use the
        // kid pair and gender still counts.
        default:
            return Play(
                ByGender(*c, &SceneSound::kidMaleOpenMouth, &SceneSound::kidFemaleOpenMouth));
    }
}

// The strings are the names the methods are registered under. Renaming a C++ method does not
// change them, and changing a string breaks whatever looks the method up by its old name.
void CharacterAnimationEvents::Describe(platform::Schema<CharacterAnimationEvents>& s) {
    s.Method("PlayDubiousVoice", &CharacterAnimationEvents::PlayDubiousVoice);
    s.Method("PlayClapSound", &CharacterAnimationEvents::PlayClapSound);
}

// The search starts from the parent node's object, not from this one. A node without a parent
// skips it and ends at the warning.
void CharacterAnimationEvents::Awake() {
    if (const platform::Node* parent = GetNode().Parent()) {
        characterProperty_ = parent->Object().GetComponentInParent<CharacterProperty>();
    }
    if (!characterProperty_) {
        platform::Log::Warning(
            "Character Animation Events doesn't have a Character Property on its parents",
            &Object());
    }
}

// Age and gender are sampled once, so a later change to the property does not reach the events.
// Without a property all three flags stay false, which makes PlayDubiousVoice choose
// kidFemaleDubious.
void CharacterAnimationEvents::Start() {
    if (const CharacterProperty* c = characterProperty_.Get()) {
        isAdult_ = c->characterAge == CharacterAge::Adult;
        isTeen_ = c->characterAge == CharacterAge::Teen;
        isMale_ = c->characterGender == CharacterGender::Male;
    }
}

// Works from the flags alone, so a baby gets a kid clip here, while
// CharacterVoices::PlayDubiousVoice gives it babyDubious.
void CharacterAnimationEvents::PlayDubiousVoice() {
    if (isAdult_) {
        Play(isMale_ ? &SceneSound::adultMaleDubious : &SceneSound::adultFemaleDubious);
    } else if (isTeen_) {
        Play(isMale_ ? &SceneSound::teenMaleDubious : &SceneSound::teenFemaleDubious);
    } else {
        Play(isMale_ ? &SceneSound::kidMaleDubious : &SceneSound::kidFemaleDubious);
    }
}

void CharacterAnimationEvents::PlayClapSound() {
    Play(&SceneSound::characterClap);
}

void CharacterTouchEvents::Describe(platform::Schema<CharacterTouchEvents>& s) {
    s.Base<TouchEvent>();
}

// Only the reference is taken here. The character's property is not read until a touch, so it does
// not matter which of the two components wakes first.
void CharacterTouchEvents::Awake() {
    characterVoices_ = Object().GetComponent<CharacterVoices>();
    if (!characterVoices_)
        platform::Log::Warning("Character Touch Events doesn't have Character Voices", &Object());
}

bool CharacterTouchEvents::OnTouchStarted(platform::PointerEventData*) {
    if (CharacterVoices* voices = characterVoices_.Get()) voices->PlayPickupVoice();
    return false;
}

}  // namespace Kestrova::Quennet
