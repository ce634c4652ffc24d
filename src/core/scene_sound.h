#pragma once
// The play scene's named audio clips and its background-music rotation.
#include <cstdint>
#include <vector>

#include "core/singleton.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/data/asset.h"
#include "platform/data/registry.h"
#include "platform/tween/tween.h"

// Every named clip of SceneSound, in field order.
#define DOVREL_SCENE_SOUND_CLIPS(X)                                                                          \
    X(OnTapSound) X(OnSuccess) X(OnDrag) X(OnDrop) X(GenericButton) X(OpenWindow) X(CloseWindow)             \
    X(ParentalGateRightButton) X(ParentalGateWrongButton) X(ParentalGateSuccess) X(ChangeRoom)               \
    X(characterClap) X(characterCaptured) X(adultMaleOpenMouth) X(adultFemaleOpenMouth)                      \
    X(teenMaleOpenMouth) X(teenFemaleOpenMouth) X(kidMaleOpenMouth) X(kidFemaleOpenMouth)                    \
    X(characterDrinking) X(characterEating) X(adultMalePickup) X(adultFemalePickup) X(teenMalePickup)        \
    X(teenFemalePickup) X(kidMalePickup) X(kidFemalePickup) X(babyPickup) X(cat1Pickup) X(cat2Pickup)        \
    X(dog1Pickup) X(dog2Pickup) X(pig1Pickup) X(pig2Pickup) X(droidPickup) X(adultMaleDubious)               \
    X(adultFemaleDubious) X(teenMaleDubious) X(teenFemaleDubious) X(kidMaleDubious) X(kidFemaleDubious)      \
    X(babyDubious) X(openMCCDoor) X(closeMCCDoor) X(ovenWorking) X(ovenEnded) X(stockingFire)                \
    X(alarmClock) X(cuckooClock) X(pneumaticDoorOpen) X(pneumaticDoorClose) X(brushingTeeth) X(prepareUFO)   \
    X(groundingUFO) X(flushToilet) X(slime) X(cerealDishRefill) X(collectOnBag) X(closeBag) X(techPayment)   \
    X(liquidDrop) X(coinDrop) X(securityAlarm) X(bankVaultOpen) X(bankVaultEndMovement) X(bankVaultKeypad)   \
    X(alarmOnButton) X(alarmOffButton) X(policeCellAccessGranted) X(policeCellAccessDenied) X(policeCarToy)  \
    X(clubCharacterJoinedVR) X(clubCharacterLeftVR) X(printerOnTap) X(openCashRegister)                      \
    X(closeCashRegister) X(atmOnTap) X(ticketDispenserOnTap) X(elevatorOnFloor) X(sewerCarpetSlide)          \
    X(sewerSlide) X(barcodeReader) X(metroDeparting) X(metroArrived) X(metroWarning) X(servoMovement1)       \
    X(servoMovement2) X(servoMovement3) X(servoFast1) X(servoFast2) X(metallicHitBig) X(metallicHitSmall)    \
    X(ceramicCrash) X(runningWater) X(dragConcreteStone) X(slidingDoor) X(cracking) X(cleaningRobotOn)       \
    X(cleaningRobotOff) X(clockClip) X(smokeBurst) X(liquidRefill) X(vendingMachineServed) X(cameraShot)

namespace Kestrova::Quennet {

/// The play scene's table of named clips and its background-music player: the tracks rotate, each
/// followed by the next one second after it ends.
class SceneSound final : public KestrovaKit::Singleton<SceneSound> {
public:
    static void Describe(platform::Schema<SceneSound>& s);

    /// Sets the music volume to 1 and starts the first track (index 1).
    void Start() override;
    /// The music channel belongs to the sound kit, which outlives the scene: the scene's track
    /// stops with the scene.
    void OnDestroy() override;

    /// Fades the current track out over 0.5 s, then stops it and plays the next one.
    void ChangeMusic();
    /// Sets the music volume at once.
    void SetMusicVolume(float newVolume);
    /// Fades the music volume to newVolume over duration seconds.
    void FadeMusicVolume(float newVolume, float duration);
    /// Plays the next track on a free music channel and schedules the one after it.
    void PlayMusic();
    float musicVolume() const { return musicVolume_; }
    std::int32_t actualMusicNumber() const { return actualMusicNumber_; }

    /// Number of tracks the rotation walks through (fewer when backgroundMusics holds fewer).
    static constexpr int kRotationLength = 3;
    /// Seconds of quiet between one track's end and the next one's start.
    static constexpr float kPauseBetweenTracks = 1.0f;

    std::vector<platform::Asset<platform::AudioClip>> backgroundMusics;
    /// The music channel the current track plays on (set by PlayMusic).
    platform::Ref<platform::AudioSource> musicSource;
    platform::Ref<platform::AudioSource> ambianceSource;
#define DOVREL_DECLARE_CLIP(name) platform::Asset<platform::AudioClip> name;
    DOVREL_SCENE_SOUND_CLIPS(DOVREL_DECLARE_CLIP)
#undef DOVREL_DECLARE_CLIP

private:
    void OnMusicFadedOut();

    float musicVolume_ = 1.0f;
    std::int32_t actualMusicNumber_ = 0;
    platform::TweenHandle nextTrackCall_;  // the one pending PlayMusic
};

/// Plays one of the scene's named clips on a free effects channel of the sound kit (nothing when
/// the scene has no SceneSound or the game no sound kit).
void PlaySceneSoundClip(platform::Asset<platform::AudioClip> SceneSound::*clip);

}  // namespace Kestrova::Quennet
