#pragma once
// Marks for what photo mode hides: interface images and scene sprites.
#include "platform/data/registry.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {
class Image;
class Renderer;
}  // namespace platform

namespace Kestrova::Quennet {

/// Hides the interface image on its object while photo mode is on.
class ToggleImageRendererOnCameraMode final : public platform::Component {
public:
    static void Describe(platform::Schema<ToggleImageRendererOnCameraMode>& s);
    /// Finds the image.
    void Awake() override;
    /// Listens to the play scene's photo mode.
    void Start() override;

    void OnEnterCameraMode();
    void OnExitCameraMode();

private:
    platform::Ref<platform::Image> image_;
};

/// Hides the scene sprite on its object while photo mode is on (or, on an object without a sprite,
/// its renderer: the arrows that lead to another place are meshes, and stay out of photos too).
class ToggleSpriteRendererOnCameraMode final : public platform::Component {
public:
    static void Describe(platform::Schema<ToggleSpriteRendererOnCameraMode>& s);
    /// Finds the sprite renderer.
    void Awake() override;
    /// Listens to the play scene's photo mode.
    void Start() override;

    void OnEnterCameraMode();
    void OnExitCameraMode();

private:
    platform::Ref<platform::Renderer> sprite_;
};

}  // namespace Kestrova::Quennet
