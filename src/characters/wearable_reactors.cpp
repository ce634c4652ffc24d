/*
 * Small components that sit beside a wearable and react when it is put on or taken off.
 * WearableProperty finds them through IWearableEvents and calls OnWearing and
 * OnReleaseFromWearing, which hand over to the wearer's hair, a sound, or the visibility of scene
 * objects. They keep no worn flag of their own; the two that switch objects also set the right
 * visibility at startup, before any event arrives.
 */
#include "characters/wearable_reactors.h"

#include "characters/character_appearance.h"
#include "interaction/touch_event.h"
#include "platform/data/registry.h"
#include "platform/scene/scene_object.h"

namespace Kestrova::Quennet {

void HideHairOnWeared::Describe(platform::Schema<HideHairOnWeared>& s) {
    s.Interface<IWearableEvents>();
    s.Field("isOpenHat", &HideHairOnWeared::isOpenHat,
            "an open hat leaves the hair that only a closed hat hides");
}

// Only the hair is handled here; a character without an appearance component is left alone.
void HideHairOnWeared::OnWearing(CharacterProperty& character) {
    if (CharacterAppearance* appearance = character.appearance().Get())
        appearance->UpdateHairWithHat(true, isOpenHat);
}

// The open-hat flag is passed as false whatever isOpenHat says, as no hat remains for it to
// describe.
void HideHairOnWeared::OnReleaseFromWearing(CharacterProperty& character) {
    if (CharacterAppearance* appearance = character.appearance().Get())
        appearance->UpdateHairWithHat(false, false);
}

void PlayClipOnWearableEvent::Describe(platform::Schema<PlayClipOnWearableEvent>& s) {
    s.Interface<IWearableEvents>();
    s.Field("onWearedClip", &PlayClipOnWearableEvent::onWearedClip,
            "played when the object is put on");
    s.Field("onReleasedClip", &PlayClipOnWearableEvent::onReleasedClip,
            "played when the object is taken off");
}

void PlayClipOnWearableEvent::OnWearing(CharacterProperty&) {
    PlayEffectsClip(onWearedClip);
}

void PlayClipOnWearableEvent::OnReleaseFromWearing(CharacterProperty&) {
    PlayEffectsClip(onReleasedClip);
}

void SwitchViewOnWearableEvent::Describe(platform::Schema<SwitchViewOnWearableEvent>& s) {
    s.Interface<IWearableEvents>();
    s.Field("viewOnWearing", &SwitchViewOnWearableEvent::viewOnWearing, "shown while worn");
    s.Field("viewOnReleased", &SwitchViewOnWearableEvent::viewOnReleased, "shown while free");
}

// Starts from the free state, so both views need not be set correctly in the scene; a later
// OnWearing flips them.
void SwitchViewOnWearableEvent::Awake() {
    Show(false);
}

// Each view is optional: with only one assigned, that one is still switched.
void SwitchViewOnWearableEvent::Show(bool worn) {
    if (platform::SceneObject* on = viewOnWearing.Get()) on->SetActive(worn);
    if (platform::SceneObject* off = viewOnReleased.Get()) off->SetActive(!worn);
}

void SwitchViewOnWearableEvent::OnWearing(CharacterProperty&) {
    Show(true);
}

void SwitchViewOnWearableEvent::OnReleaseFromWearing(CharacterProperty&) {
    Show(false);
}

void ToggleGameObjectOnWearableEvents::Describe(
    platform::Schema<ToggleGameObjectOnWearableEvents>& s) {
    s.Interface<IWearableEvents>();
    s.Field("target", &ToggleGameObjectOnWearableEvents::target, "the object switched");
    s.Field("activeWhenWeared", &ToggleGameObjectOnWearableEvents::activeWhenWeared,
            "target is active while worn (else while free)");
}

void ToggleGameObjectOnWearableEvents::Start() {
    // A starting wearable may have been put on by its character's first frame before this one.
    const platform::Ref<WearableProperty> wearable = Object().GetComponent<WearableProperty>();
    // Asks the wearable for its state instead of assuming it is free, because a plain false would
    // undo an OnWearing that has already happened. An object without a WearableProperty counts as
    // free.
    SetTarget(wearable && wearable->characterWearingThis());
}

// With activeWhenWeared false the sense is inverted: worn switches target off, free switches it
// on.
void ToggleGameObjectOnWearableEvents::SetTarget(bool worn) {
    if (platform::SceneObject* t = target.Get())
        t->SetActive(worn ? activeWhenWeared : !activeWhenWeared);
}

void ToggleGameObjectOnWearableEvents::OnWearing(CharacterProperty&) {
    SetTarget(true);
}

void ToggleGameObjectOnWearableEvents::OnReleaseFromWearing(CharacterProperty&) {
    SetTarget(false);
}

}  // namespace Kestrova::Quennet
