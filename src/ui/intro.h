#pragma once
// The logo sequence at launch: plays while the play scene loads, then hands over to the title.
#include "platform/audio/audio_clip.h"
#include "platform/data/asset.h"
#include "platform/data/registry.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_manager.h"
#include "platform/time/routine.h"

namespace platform {
class Animator;
}

namespace Kestrova::Quennet {

/// Sets AppStart, picks the quality level and frame rate, loads the first play scene with its
/// activation held back while the logo animation plays, and sets GameTitle once, when both are
/// done (at once when the play scene was already loaded).
class Intro final : public platform::Component {
public:
    static void Describe(platform::Schema<Intro>& s);

    void Start() override;
    void Update() override;

    /// From the logo animation's first event: plays introClip on a free effects channel.
    void OnIntroStarted();
    /// From the logo animation's last event.
    void OnIntroEnded();

    /// The logo animation's state.
    static constexpr const char* kIntroAnimationState = "IntroAnimation";
    /// Seconds between the first frame and the logo animation.
    static constexpr float kAnimationDelay = 1.0f;
    static constexpr int kTargetFrameRate = 60;

    platform::Asset<platform::AudioClip> introClip;
    platform::Ref<platform::SceneObject> introCanvas;

    bool isVideoEnded() const { return isVideoEnded_; }
    /// True once the hand-over to the title has been made.
    bool isSceneLoaded() const { return isSceneLoaded_; }
    const platform::Ref<platform::AsyncOperation>& sceneLoader() const { return sceneLoader_; }

private:
    void ChooseQuality();
    void HandOver();
    platform::Routine LoadFirstScene();
    platform::Routine PlayAnimationLater();

    platform::Ref<platform::Animator> animator_;
    platform::Ref<platform::AsyncOperation> sceneLoader_;
    bool isVideoEnded_ = false;
    bool isSceneLoaded_ = false;
};

}  // namespace Kestrova::Quennet
