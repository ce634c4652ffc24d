/*
 * Runs the launch sequence, from the quality choice to the title. Start either finds the play
 * scene already loaded and goes straight to the title, or starts two routines side by side, one
 * loading the scene and one playing the logo after a short delay. The end of the logo only sets
 * isVideoEnded_; Update sees it and calls HandOver, which isSceneLoaded_ limits to a single run.
 */
#include "ui/intro.h"

#include "core/game_manager.h"
#include "core/sound_kit.h"
#include "platform/animation/animator.h"
#include "platform/device/device_info.h"
#include "platform/device/device_service.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace Kestrova::Quennet {

namespace {
constexpr int kWideIPhoneScreen = 1333;   // pixels
constexpr int kLargeAndroidMemory = 2000;  // megabytes
}  // namespace

void Intro::Describe(platform::Schema<Intro>& s) {
    s.Field("introClip", &Intro::introClip, "played when the logo animation starts");
    s.Field("introCanvas", &Intro::introCanvas, "the logo sequence's canvas; deactivated at the hand-over");
    s.Method("OnIntroStarted", &Intro::OnIntroStarted);
    s.Method("OnIntroEnded", &Intro::OnIntroEnded);
}

void Intro::ChooseQuality() {
    auto* device = GetWorld().Service<platform::DeviceService>();
    // Without the device service both the quality level and the frame rate stay as they are.
    if (device == nullptr) return;
    platform::DeviceInfo& info = device->Info();
    int level = 1;
    switch (info.Platform()) {
        case platform::PlatformKind::IPhone:
            // Both limits are exclusive: a width of 1333 pixels gives level 0 and 1334 gives level
            // 1, just as 2000 MB on Android gives 0 and 2001 gives 1. Other platforms keep level
            // 1.
            level = info.ScreenWidth() > kWideIPhoneScreen ? 1 : 0;
            break;
        case platform::PlatformKind::Android:
            level = info.SystemMemoryMb() > kLargeAndroidMemory ? 1 : 0;
            break;
        case platform::PlatformKind::Other:
            break;
    }
    info.SetQualityLevel(level);
    info.SetTargetFrameRate(kTargetFrameRate);
}

void Intro::Start() {
    const platform::Ref<GameManager> manager = GameManager::instance();
    if (manager) manager->SetGameState(GameState::AppStart);
    ChooseQuality();
    animator_ = Object().GetComponent<platform::Animator>();
    const std::string firstScene = manager ? manager->firstSceneName : std::string();
    platform::SceneManager& scenes = GetWorld().Scenes();
    for (platform::Scene* scene : scenes.LoadedScenes()) {
        if (firstScene.empty() || scene->Name() != firstScene) continue;
        // The play scene was opened directly: no logo, straight to the title.
        scenes.SetActiveScene(*scene);
        // Marks the hand-over as made, so Update never repeats it; returning before the routines
        // start also keeps the scene from being loaded a second time.
        isSceneLoaded_ = true;
        if (platform::SceneObject* canvas = introCanvas.Get()) canvas->SetActive(false);
        if (manager) manager->SetGameState(GameState::GameTitle);
        return;
    }
    // Loading starts first and does not wait for the logo, so the delay and the animation both
    // serve as loading time.
    platform::StartRoutine(*this, &Intro::LoadFirstScene);
    platform::StartRoutine(*this, &Intro::PlayAnimationLater);
}

platform::Routine Intro::LoadFirstScene() {
    const platform::Ref<GameManager> manager = GameManager::instance();
    const std::string firstScene = manager ? manager->firstSceneName : std::string();
    // With no scene name sceneLoader_ stays empty; HandOver then skips the activation but still
    // sets the title state.
    if (firstScene.empty()) co_return;
    // The operation is kept in a member because HandOver needs it to release the activation held
    // back here.
    sceneLoader_ = GetWorld().Scenes().LoadSceneAsync(firstScene, false);
    co_await platform::WaitUntilDone(sceneLoader_);
}

platform::Routine Intro::PlayAnimationLater() {
    co_await platform::WaitSeconds(kAnimationDelay);
    if (platform::Animator* animator = animator_.Get()) {
        animator->Play(kIntroAnimationState);
    } else {
        // Without a logo animation the sequence ends here, so the title still comes.
        OnIntroEnded();
    }
}

void Intro::OnIntroStarted() {
    const platform::Ref<GameManager> manager = GameManager::instance();
    if (manager && manager->soundKit) manager->soundKit->PlayClip(introClip, KestrovaKit::SoundKitChannel::SFX_CHANNEL);
}

// Only leaves a mark, so the animation event and the missing-animator path share the same
// hand-over in Update.
void Intro::OnIntroEnded() { isVideoEnded_ = true; }

void Intro::Update() {
    if (isVideoEnded_ && !isSceneLoaded_) HandOver();
}

void Intro::HandOver() {
    // Set before the calls below, so the condition in Update is already false whatever they
    // trigger.
    isSceneLoaded_ = true;
    if (platform::AsyncOperation* loader = sceneLoader_.Get()) loader->AllowSceneActivation();
    if (platform::SceneObject* canvas = introCanvas.Get()) canvas->SetActive(false);
    if (platform::Ref<GameManager> manager = GameManager::instance()) manager->SetGameState(GameState::GameTitle);
}

}  // namespace Kestrova::Quennet
