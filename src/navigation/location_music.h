#pragma once
// The sound of places: a location's own music, which takes over from the scene's music while the
// player is there, and a location's looping sound whose loudness follows the camera's distance.
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/data/asset.h"
#include "platform/data/registry.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/tween/tween.h"

namespace Kestrova::Quennet {
class SceneSound;
}

namespace Kestrova::Quennet::Navigation {

class LocationNavigationController;

/// A location's own music on a channel of its own: it fades in as the player arrives (the
/// scene's music fading out), and out as the player leaves. Neighbours seen from one another
/// share it: it plays on while the player is in a location that keeps this one in view, a
/// location seen only from the one being entered stays quiet, and moving on to it, already in
/// view, brings its music in on arrival. One place's music taking over from another's inherits
/// the scene music's earlier volume, so only the last gives it back. The channel follows the
/// player's music switch.
class LocationMusic final : public platform::Component {
public:
    static void Describe(platform::Schema<LocationMusic>& s);

    /// Starts the clip looping at volume 0 on a new channel and follows the location's events.
    void Start() override;
    /// The channel belongs to the sound kit, which outlives the play scene: it goes with this.
    void OnDestroy() override;

    /// The channel made for the music; empty before the first frame or without a sound kit.
    const platform::Ref<platform::AudioSource>& locationAudioSource() const { return locationAudioSource_; }
    /// The scene music's volume before this location took over.
    float oldMusicVolume() const { return oldMusicVolume_; }
    /// True from the take-over until the player leaves for a place that does not see this one.
    bool isPlaying() const { return isPlaying_; }

    platform::Ref<LocationNavigationController> locationNavigationController;
    platform::Asset<platform::AudioClip> locationMusicClip;
    /// Bring the scene music back when the location goes out of view.
    bool restoreMusicOnExit = false;

    /// Seconds of every fade; the fade-out waits kExitDelay first.
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr float kExitDelay = 0.2f;

private:
    void OnLocationBecameVisible();
    void OnLocationEntered();
    void OnLocationExited();
    void OnLocationBecameInvisible();
    void OnMusicSwitched(bool isOn);
    void OnExitDelayOver();
    /// The music starts again from its beginning and takes over from the scene's music.
    void TakeOver();
    /// The location music that took the scene's music over last and still holds it (at most one).
    static platform::Ref<LocationMusic>& Holder();
    /// The location being arrived at, or else the current one; empty without navigation.
    platform::Ref<LocationNavigationController> Destination() const;

    platform::Ref<platform::AudioSource> locationAudioSource_;
    platform::TweenHandle fade_;
    float oldMusicVolume_ = 1.0f;
    bool isPlaying_ = false;
    /// Holds the scene's music: took it over, and neither gave it back nor passed it on.
    bool holdsSceneMusic_ = false;
};

/// A looping sound of a location (the club heard from the street, the hum of a street, a clock in
/// a room) whose volume follows the camera rig's distance to this object while the player is in
/// locationNavigationController: full at or inside kMinCameraDistance, silent from
/// maxCameraDistance on. The scene's music is ducked against it (1 - its volume). The channel
/// follows the player's sound switch.
class LocationNavigationAudioSource final : public platform::Component {
public:
    static void Describe(platform::Schema<LocationNavigationAudioSource>& s);

    /// Starts the clip looping at volume 0 and follows the location's events.
    void Start() override;
    /// Every third frame while in the location: the volumes from the distance.
    void Update() override;
    /// The channel belongs to the sound kit, which outlives the play scene: it goes with this.
    void OnDestroy() override;

    /// Sets the source's volume from the camera distance (or from kMinCameraDistance when
    /// overrideDistance) and the scene's music to the rest.
    void UpdateVolume(bool overrideDistance);
    /// The source's volume at camera distance d with the given far limit: 1 at or inside
    /// kMinCameraDistance, 0 from maxDistance on, linear between; with maxDistance at or inside
    /// kMinCameraDistance, 1 up to maxDistance and 0 beyond. Always within [0, 1].
    static float VolumeAtDistance(float d, float maxDistance);

    const platform::Ref<platform::AudioSource>& audioSource() const { return audioSource_; }
    bool isInLocation() const { return isInLocation_; }

    platform::Ref<LocationNavigationController> locationNavigationController;
    /// The location in which the source is at full volume as soon as it is shown.
    platform::Ref<LocationNavigationController> clubLocationNavigationController;
    platform::Asset<platform::AudioClip> audioClip;
    /// From this camera distance on the source is silent.
    float maxCameraDistance = 0.0f;
    /// Whether distance tracking runs from the start (the starting location's sources).
    bool isInLocationOnStart = true;

    /// At or inside this camera distance the source is at full volume.
    static constexpr float kMinCameraDistance = 15.8f;
    /// Frames between two volume updates.
    static constexpr int kUpdateEveryFrames = 3;
    static constexpr float kExitDelay = 1.0f;
    static constexpr float kFadeSeconds = 0.3f;

private:
    void OnLocationBecameVisible();
    void OnLocationEntered();
    void OnLocationExited();
    void OnSoundSwitched(bool isOn);

    platform::Ref<platform::AudioSource> audioSource_;
    platform::Ref<platform::Node> rig_;
    platform::Ref<SceneSound> sceneSound_;
    platform::TweenHandle fade_;
    bool isInLocation_ = false;
    int frameNum_ = 0;
};

}  // namespace Kestrova::Quennet::Navigation
