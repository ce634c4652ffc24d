#pragma once
// The reactors beside a wearable: hair under a hat, sounds, views and objects switched while worn.
#include "characters/wearable_property.h"
#include "platform/audio/audio_clip.h"
#include "platform/data/asset.h"
#include "platform/scene/component.h"

namespace Kestrova::Quennet {

/// A hat: the wearer's hair follows the hat rules while it is on the head.
class HideHairOnWeared final : public platform::Component, public IWearableEvents {
public:
    static void Describe(platform::Schema<HideHairOnWeared>& s);
    void OnWearing(CharacterProperty& character) override;
    void OnReleaseFromWearing(CharacterProperty& character) override;

    /// An open hat (a cap, a crown) leaves the hair that only a closed hat hides.
    bool isOpenHat = false;
};

/// Plays a clip when the object is put on and another when it is taken off.
class PlayClipOnWearableEvent final : public platform::Component, public IWearableEvents {
public:
    static void Describe(platform::Schema<PlayClipOnWearableEvent>& s);
    void OnWearing(CharacterProperty& character) override;
    void OnReleaseFromWearing(CharacterProperty& character) override;

    platform::Asset<platform::AudioClip> onWearedClip;
    platform::Asset<platform::AudioClip> onReleasedClip;
};

/// Shows one view while worn and another while free (the free one from the start).
class SwitchViewOnWearableEvent final : public platform::Component, public IWearableEvents {
public:
    static void Describe(platform::Schema<SwitchViewOnWearableEvent>& s);
    void Awake() override;
    void OnWearing(CharacterProperty& character) override;
    void OnReleaseFromWearing(CharacterProperty& character) override;

    platform::Ref<platform::SceneObject> viewOnWearing;
    platform::Ref<platform::SceneObject> viewOnReleased;

private:
    void Show(bool worn);
};

/// Keeps target active exactly while worn (or exactly while free, with activeWhenWeared false).
class ToggleGameObjectOnWearableEvents final : public platform::Component, public IWearableEvents {
public:
    static void Describe(platform::Schema<ToggleGameObjectOnWearableEvents>& s);
    /// Sets target for the free object, unless the object was put on before this first frame.
    void Start() override;
    void OnWearing(CharacterProperty& character) override;
    void OnReleaseFromWearing(CharacterProperty& character) override;

    platform::Ref<platform::SceneObject> target;
    bool activeWhenWeared = true;

private:
    void SetTarget(bool worn);
};

}  // namespace Kestrova::Quennet
