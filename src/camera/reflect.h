#pragma once
// Mirrors: planar reflections rendered for every camera that draws the mirror, and throttled
// cameras that draw a few times a second (a television's picture).
#include <cstdint>
#include <vector>

#include "platform/data/asset.h"
#include "platform/data/registry.h"
#include "platform/math/types.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_service.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"

namespace platform {
class Camera;
class CameraRendering;
}  // namespace platform

namespace Kestrova::Quennet {

/// A planar mirror on the surface it sits on: before a camera draws that surface, the scene is
/// drawn once more from the camera's mirror image into a square texture, which the surface's
/// "_ReflectionTex" shows. The mirror plane goes through the object's position with its up
/// direction as normal; an oblique near plane clips what is behind the mirror. Each looking camera
/// gets its own hidden reflection camera; all share one texture. Layer 4 never shows in a
/// reflection (put mirror surfaces there).
class Reflect final : public platform::Component, public platform::IWillRenderObject {
public:
    static void Describe(platform::Schema<Reflect>& s);

    /// Finds the surface's renderer.
    void Awake() override;
    /// Destroys the texture and every reflection camera.
    void OnDisable() override;
    /// Renders the reflection for camera (nothing while another reflection is being rendered).
    void OnWillRenderObject(platform::Camera& camera) override;

    /// The reflection about plane (a, b, c, d) (unit normal, ax + by + cz + d = 0).
    static platform::Mat4 CalculateReflectionMatrix(platform::Vec4 plane);
    /// The plane through position with normal (pushed along it by the clip offset) in the space of
    /// worldToCamera, facing side.
    platform::Vec4 CameraSpacePlane(const platform::Mat4& worldToCamera, platform::Vec3 position,
                                    platform::Vec3 normal, float side) const;

    /// Side of the square reflection texture, pixels; 0 or less means no reflection.
    int m_TextureSize = 512;
    /// Multisamples of the reflection texture.
    int antiAliasing = 2;
    /// The layers the reflection shows (layer 4 never).
    std::uint32_t m_ReflectLayers = 0xffffffffu;
    /// How far the clipping plane is pushed along the mirror's normal.
    float m_ClipPlaneOffset = 0.0f;
    /// Draws the reflection without point lights.
    bool m_DisablePixelLights = false;

    /// The reflection texture (empty until the mirror is first drawn).
    const platform::Asset<platform::RenderTexture>& ReflectionTexture() const { return m_ReflectionTexture; }
    /// The reflection cameras made so far, one per looking camera.
    std::size_t ReflectionCameraCount() const;

    static constexpr int kNeverReflectedLayer = 4;

private:
    platform::Camera* CreateMirrorObjects(platform::Camera& currentCamera);
    static void UpdateCameraModes(const platform::Camera& src, const platform::CameraRendering& srcRendering,
                                  platform::Camera& dest, platform::CameraRendering& destRendering);
    void DestroyMirrorObjects();

    struct ReflectionCamera {
        platform::Ref<platform::Camera> looking;
        platform::Ref<platform::Camera> reflection;
    };
    /// This mirror's number in its world, given at its first reflection: the reflection cameras'
    /// names carry it, so two runs of the same play name them alike.
    int MirrorNumber();

    platform::Ref<platform::Renderer> surface_;
    std::vector<ReflectionCamera> m_ReflectionCameras;
    int mirrorNumber_ = 0;
    int camerasMade_ = 0;
    platform::Asset<platform::RenderTexture> m_ReflectionTexture;
    int m_OldReflectionTextureSize = 0;

    /// A reflection is being rendered now, by any mirror.
    static inline bool s_InsideRendering = false;
    /// Mirrors numbered so far in the newest world.
    static inline int s_MirrorsNumbered = 0;
};

/// Lets a camera draw only FPS times a second: it is switched on once per period and off again
/// right after it has drawn. FPS at or below 0 keeps it off.
class ManualCameraRender final : public platform::Component, public platform::ICameraRenderListener {
public:
    static void Describe(platform::Schema<ManualCameraRender>& s);

    /// Draws once at once; keeps renderCam off until its next period.
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    /// renderCam has drawn: off again until the next period.
    void OnCameraRendered(platform::Camera& camera) override;
    /// Switches renderCam on for its next draw.
    void Render();

    float FPS = 5.0f;
    platform::Ref<platform::Camera> renderCam;

private:
    double sinceRender_ = 0.0;
};

/// A screen that shows what a camera sees (a television's live picture): the camera draws into a
/// render texture of its own, which the screen's renderer shows as its main texture. Pair it with a
/// ManualCameraRender to draw the picture only a few times a second. Keep the screen out of the
/// camera's culling mask: a texture is never drawn into while it is shown.
class CameraScreen final : public platform::Component {
public:
    static void Describe(platform::Schema<CameraScreen>& s);

    /// Makes the texture and hands it to the camera and to the screen (sizes 0 or less: nothing).
    void Awake() override;
    void OnDestroy() override;

    platform::Ref<platform::Camera> screenCamera;
    int textureWidth = 256;
    int textureHeight = 160;

    /// The picture (empty until Awake, or when the size is 0 or less).
    const platform::Asset<platform::RenderTexture>& Picture() const { return picture_; }

private:
    platform::Asset<platform::RenderTexture> picture_;
};

}  // namespace Kestrova::Quennet
