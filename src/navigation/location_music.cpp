/*
 * Plays two kinds of looping location sound on channels made at Start and kept silent until
 * needed. LocationMusic replaces the scene's music: TakeOver saves its volume, fades it out and
 * fades the location's clip in, and the place still holding it can give the volume back when its
 * location goes out of view. The static Holder and holdsSceneMusic_ track who has that duty, while
 * isPlaying_ tells whether the clip is meant to be heard. LocationNavigationAudioSource instead
 * blends its sound against the scene's music by the camera's distance.
 */
#include "navigation/location_music.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/scene_sound.h"
#include "core/sound_kit.h"
#include "navigation/navigation_context.h"
#include "platform/scene/world.h"

namespace Kestrova::Quennet::Navigation {

namespace {

/// A looping channel of its own on the sound kit, silent, playing clip; empty without a kit.
platform::Ref<platform::AudioSource> StartSilentLocationLoop(const platform::Asset<platform::AudioClip>& clip) {
    const platform::Ref<GameManager> manager = GameManager::instance();
    if (!manager || !manager->soundKit) return {};
    platform::Ref<platform::AudioSource> channel = manager->soundKit->CreateEmptyChannel();
    manager->soundKit->PlayClip(clip, channel);
    if (platform::AudioSource* source = channel.Get()) {
        source->SetLoop(true);
        // Only the volume is 0: the clip already runs, so becoming audible takes no more than
        // raising the volume.
        source->SetVolume(0.0f);
    }
    return channel;
}

void RemoveLocationChannel(const platform::Ref<platform::AudioSource>& channel) {
    platform::AudioSource* source = channel.Get();
    if (source == nullptr) return;
    source->Stop();
    source->GetWorld().Destroy(*source);
}

KestrovaKit::SoundKit* LocationSoundKit() {
    const platform::Ref<GameManager> manager = GameManager::instance();
    return manager ? manager->soundKit.Get() : nullptr;
}

}  // namespace

void LocationMusic::Describe(platform::Schema<LocationMusic>& s) {
    s.Field("locationNavigationController", &LocationMusic::locationNavigationController, "the location");
    s.Field("locationMusicClip", &LocationMusic::locationMusicClip, "the location's music");
    s.Field("restoreMusicOnExit", &LocationMusic::restoreMusicOnExit,
            "bring the scene music back when the location goes out of view");
}

void LocationMusic::Start() {
    // The channel has to exist before OnMusicSwitched, which mutes it. The current preference is
    // applied by hand below, and later changes arrive through the event.
    locationAudioSource_ = StartSilentLocationLoop(locationMusicClip);
    if (KestrovaKit::SoundKit* kit = LocationSoundKit()) {
        kit->onMusicPreferenceChanged.Subscribe(*this, &LocationMusic::OnMusicSwitched);
        OnMusicSwitched(kit->GetMusicPreference());
    }
    LocationNavigationController* location = locationNavigationController.Get();
    if (location == nullptr) return;
    location->locationBecameVisible.Subscribe(*this, &LocationMusic::OnLocationBecameVisible);
    location->locationEntered.Subscribe(*this, &LocationMusic::OnLocationEntered);
    location->locationExited.Subscribe(*this, &LocationMusic::OnLocationExited);
    location->locationBecameInvisible.Subscribe(*this, &LocationMusic::OnLocationBecameInvisible);
}

void LocationMusic::OnDestroy() { RemoveLocationChannel(locationAudioSource_); }

void LocationMusic::OnMusicSwitched(bool isOn) {
    // Mute is separate from volume, so fades go on while muted and the right volume is there when
    // music is switched back on.
    if (platform::AudioSource* source = locationAudioSource_.Get()) source->SetMute(!isOn);
}

platform::Ref<LocationNavigationController> LocationMusic::Destination() const {
    const platform::Ref<SceneNavigationController> navigation = SceneNavigationController::instance();
    if (!navigation) return {};
    // Between the swap of locations and the end of the move there is no next one: the current
    // location is then the one arrived at.
    return navigation->nextLocation() ? navigation->nextLocation() : navigation->actualLocation();
}

platform::Ref<LocationMusic>& LocationMusic::Holder() {
    // A Ref from an earlier world tests false, so nothing needs clearing between worlds.
    static platform::Ref<LocationMusic> holder;
    return holder;
}

void LocationMusic::TakeOver() {
    const platform::Ref<SceneSound> sounds = SceneSound::instance();
    platform::Ref<LocationMusic>& holder = Holder();
    const platform::Ref<LocationMusic> self(this, Handle());
    // If the scene played at 0.6 before the first place took over, musicVolume() may now read 0 or
    // a value in mid-fade, so the 0.6 is copied from the previous holder. A place that already
    // holds the music keeps the value it stored.
    if (LocationMusic* previous = holder.Get(); previous != nullptr && previous != this && previous->holdsSceneMusic_) {
        // Taken over from another place's music: the scene's own volume is the one that place kept.
        oldMusicVolume_ = previous->oldMusicVolume_;
        previous->holdsSceneMusic_ = false;
    } else if (sounds && !holdsSceneMusic_) {
        oldMusicVolume_ = sounds->musicVolume();
    }
    holder = self;
    // Also cancels a pending exit delay, so OnExitDelayOver cannot fade out music that has just
    // been taken over again.
    fade_.Kill();
    if (platform::AudioSource* source = locationAudioSource_.Get()) {
        // Stop before Play starts the clip from its beginning, as the loop has been running
        // silently since Start.
        source->Stop();
        source->Play();
    }
    fade_ = platform::FadeVolume(locationAudioSource_, 1.0f, {.duration = kFadeSeconds});
    if (sounds) sounds->FadeMusicVolume(0.0f, kFadeSeconds);
    isPlaying_ = true;
    holdsSceneMusic_ = true;
}

void LocationMusic::OnLocationBecameVisible() {
    // A location shown only because the destination looks onto it keeps quiet.
    const platform::Ref<LocationNavigationController> destination = Destination();
    if (!destination || destination == locationNavigationController) TakeOver();
}

void LocationMusic::OnLocationEntered() {
    // Arriving from a neighbour that kept this location in view: no became-visible came first.
    if (!isPlaying_) TakeOver();
    // Arrival does not wait for the fade begun in TakeOver: the scene's music is set to 0 at once.
    if (const platform::Ref<SceneSound> sounds = SceneSound::instance()) sounds->SetMusicVolume(0.0f);
}

void LocationMusic::OnLocationExited() {
    fade_.Kill();
    // The destination is known once the move has begun, which is after this event.
    if (platform::TweenService* tweens = platform::Tweens(GetWorld())) {
        // Kept in fade_ so that a later Kill stops the delayed call too; until it fires, the clip
        // stays at whatever volume the killed fade had reached.
        fade_ = tweens->DelayedCall(*this, kExitDelay, &LocationMusic::OnExitDelayOver);
    } else {
        OnExitDelayOver();
    }
}

void LocationMusic::OnExitDelayOver() {
    const platform::Ref<LocationNavigationController> destination = Destination();
    if (const LocationNavigationController* next = destination.Get(); next != nullptr && isPlaying_) {
        // Moving to a neighbour that keeps this location in view: the music plays on there.
        const auto& seen = next->visibleLocations;
        // Returning here leaves isPlaying_ true, so OnLocationEntered will not restart the clip,
        // and OnLocationBecameInvisible is what fades it out later.
        if (destination == locationNavigationController ||
            std::find(seen.begin(), seen.end(), locationNavigationController) != seen.end()) {
            return;
        }
    }
    isPlaying_ = false;
    fade_ = platform::FadeVolume(locationAudioSource_, 0.0f, {.duration = kFadeSeconds});
}

// If another place has taken over, holdsSceneMusic_ is false here and the scene's music stays down
// under that place's clip. Without restoreMusicOnExit the flag stays set, so the next place still
// copies the saved volume in TakeOver.
void LocationMusic::OnLocationBecameInvisible() {
    // Still playing for the neighbour the player has just left as well.
    if (isPlaying_) {
        isPlaying_ = false;
        fade_.Kill();
        fade_ = platform::FadeVolume(locationAudioSource_, 0.0f, {.duration = kFadeSeconds});
    }
    // Only the location that holds the scene's music gives it back.
    if (!restoreMusicOnExit || !holdsSceneMusic_) return;
    holdsSceneMusic_ = false;
    Holder().Reset();
    if (const platform::Ref<SceneSound> sounds = SceneSound::instance()) {
        sounds->FadeMusicVolume(oldMusicVolume_, kFadeSeconds);
    }
}

void LocationNavigationAudioSource::Describe(platform::Schema<LocationNavigationAudioSource>& s) {
    s.Field("locationNavigationController", &LocationNavigationAudioSource::locationNavigationController,
            "the location whose arrival and departure start and stop the tracking");
    s.Field("clubLocationNavigationController", &LocationNavigationAudioSource::clubLocationNavigationController,
            "the location in which the source is at full volume as soon as it is shown");
    s.Field("audioClip", &LocationNavigationAudioSource::audioClip, "the looped sound");
    s.Field("maxCameraDistance", &LocationNavigationAudioSource::maxCameraDistance,
            "from this camera distance on the source is silent");
    s.Field("isInLocationOnStart", &LocationNavigationAudioSource::isInLocationOnStart,
            "whether distance tracking runs from the start");
}

void LocationNavigationAudioSource::Start() {
    isInLocation_ = isInLocationOnStart;
    if (const platform::Ref<SceneNavigationController> navigation = SceneNavigationController::instance()) {
        rig_ = navigation->cameraTransform;
    }
    sceneSound_ = SceneSound::instance();
    audioSource_ = StartSilentLocationLoop(audioClip);
    if (KestrovaKit::SoundKit* kit = LocationSoundKit()) {
        kit->onSoundPreferenceChanged.Subscribe(*this, &LocationNavigationAudioSource::OnSoundSwitched);
        OnSoundSwitched(kit->GetSoundPreference());
    }
    LocationNavigationController* location = locationNavigationController.Get();
    if (location == nullptr) return;
    location->locationBecameVisible.Subscribe(*this, &LocationNavigationAudioSource::OnLocationBecameVisible);
    location->locationEntered.Subscribe(*this, &LocationNavigationAudioSource::OnLocationEntered);
    location->locationExited.Subscribe(*this, &LocationNavigationAudioSource::OnLocationExited);
}

void LocationNavigationAudioSource::OnDestroy() { RemoveLocationChannel(audioSource_); }

void LocationNavigationAudioSource::OnSoundSwitched(bool isOn) {
    if (platform::AudioSource* source = audioSource_.Get()) source->SetMute(!isOn);
}

void LocationNavigationAudioSource::Update() {
    if (!isInLocation_) return;
    // The counter advances only inside the location; the volume is refreshed on each multiple of
    // kUpdateEveryFrames.
    if (++frameNum_ % kUpdateEveryFrames == 0) UpdateVolume(false);
}

// Falls in a straight line from 1 at kMinCameraDistance to 0 at maxDistance, so halfway between
// them gives 0.5. Nearer than the minimum the formula exceeds 1 and is clamped. When maxDistance
// leaves no range above the minimum, the volume is 1 up to maxDistance and 0 beyond, which also
// avoids dividing by zero.
float LocationNavigationAudioSource::VolumeAtDistance(float d, float maxDistance) {
    if (maxDistance <= kMinCameraDistance) return d <= maxDistance ? 1.0f : 0.0f;
    if (d >= maxDistance) return 0.0f;
    return std::clamp(1.0f - (d - kMinCameraDistance) / (maxDistance - kMinCameraDistance), 0.0f, 1.0f);
}

// overrideDistance skips the rig and uses kMinCameraDistance, which gives full volume unless
// maxCameraDistance is below that. The two volumes sum to 1: at 0.3 for the source, the scene's
// music gets 0.7.
void LocationNavigationAudioSource::UpdateVolume(bool overrideDistance) {
    float d = kMinCameraDistance;
    if (!overrideDistance) {
        const platform::Node* rig = rig_.Get();
        if (rig == nullptr) return;
        d = glm::distance(GetNode().Position(), rig->Position());
    }
    const float f = VolumeAtDistance(d, maxCameraDistance);
    if (SceneSound* sounds = sceneSound_.Get()) sounds->SetMusicVolume(1.0f - f);
    // A fade still running from the last exit would overwrite the volume set next.
    fade_.Kill();
    if (platform::AudioSource* source = audioSource_.Get()) source->SetVolume(f);
}

void LocationNavigationAudioSource::OnLocationBecameVisible() {
    const platform::Ref<SceneNavigationController> navigation = SceneNavigationController::instance();
    // The last test keeps an unset club location from matching when there is no current location
    // either.
    if (navigation && navigation->actualLocation() == clubLocationNavigationController && clubLocationNavigationController) {
        UpdateVolume(true);
    }
}

void LocationNavigationAudioSource::OnLocationEntered() {
    isInLocation_ = true;
    fade_.Kill();
}

void LocationNavigationAudioSource::OnLocationExited() {
    // Cleared first so that Update stops calling UpdateVolume, which would kill the fade started
    // here. The sound holds its last volume for kExitDelay before fading.
    isInLocation_ = false;
    fade_.Kill();
    fade_ = platform::FadeVolume(audioSource_, 0.0f, {.duration = kFadeSeconds, .delay = kExitDelay});
}

}  // namespace Kestrova::Quennet::Navigation
