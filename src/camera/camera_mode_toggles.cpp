/*
 * Keeps chosen interface images and scene sprites out of sight while photo mode is on. Each
 * component finds its renderer in Awake and subscribes in Start to the enter and exit callbacks of
 * the play scene's camera controller, which then switch that renderer off and on. The object
 * itself stays active throughout.
 */
#include "camera/camera_mode_toggles.h"

#include "camera/camera_group_controller.h"
#include "platform/canvas/graphic.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite.h"
#include "platform/scene/scene_object.h"
#include "ui/game_ui_manager.h"

namespace Kestrova::Quennet {

namespace {
/// Subscribes owner's two handlers to the play scene's photo mode (nothing without one).
template <class T>
void ListenToCameraMode(T& owner) {
    // The lookup happens once, from Start. If there is no manager or controller at that moment
    // nothing is retried, and the object simply stays visible in photo mode.
    const platform::Ref<GameUIManager> ui = GameUIManager::instance();
    CameraGroupController* controller = ui ? ui->cameraGroupController.Get() : nullptr;
    if (controller == nullptr) return;
    controller->onEnterCameraMode.Subscribe(owner, &T::OnEnterCameraMode);
    controller->onExitCameraMode.Subscribe(owner, &T::OnExitCameraMode);
}
}  // namespace

void ToggleImageRendererOnCameraMode::Describe(platform::Schema<ToggleImageRendererOnCameraMode>&) {}
void ToggleImageRendererOnCameraMode::Awake() { image_ = Object().GetComponent<platform::Image>(); }
void ToggleImageRendererOnCameraMode::Start() { ListenToCameraMode(*this); }

void ToggleImageRendererOnCameraMode::OnEnterCameraMode() {
    if (platform::Image* image = image_.Get()) image->SetEnabled(false);
}

void ToggleImageRendererOnCameraMode::OnExitCameraMode() {
    if (platform::Image* image = image_.Get()) image->SetEnabled(true);
}

void ToggleSpriteRendererOnCameraMode::Describe(platform::Schema<ToggleSpriteRendererOnCameraMode>&) {}
void ToggleSpriteRendererOnCameraMode::Awake() {
    sprite_ = Object().GetComponent<platform::SpriteRenderer>();
    // The sprite is tried first, so an object with both a sprite and another renderer has its
    // sprite hidden.
    if (!sprite_) sprite_ = Object().GetComponent<platform::Renderer>();
}
void ToggleSpriteRendererOnCameraMode::Start() { ListenToCameraMode(*this); }

void ToggleSpriteRendererOnCameraMode::OnEnterCameraMode() {
    if (platform::Renderer* sprite = sprite_.Get()) sprite->SetEnabled(false);
}

void ToggleSpriteRendererOnCameraMode::OnExitCameraMode() {
    if (platform::Renderer* sprite = sprite_.Get()) sprite->SetEnabled(true);
}

}  // namespace Kestrova::Quennet
