#pragma once
// The render service: what is drawn (renderers, lights, particles, canvases), the lighting
// environment, screen captures, and the backend that draws it all.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/camera_rendering.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/post_effects.h"
#include "platform/render/rect.h"
#include "platform/render/render_backend.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/render/ui_draw_list.h"
#include "platform/scene/world.h"

namespace platform {

class Camera;
class Registry;
class AssetDatabase;

/// Told around a camera's pass (for example to switch a camera off again right after it drew).
class ICameraRenderListener {
public:
    virtual ~ICameraRenderListener() = default;
    /// After camera finished drawing this frame (or a single render).
    virtual void OnCameraRendered(Camera& camera) = 0;
};

/// Copies a rectangle of the final frame (overlay canvases included) into a texture once the frame
/// has been drawn. The texture's pixels are written and applied; parts of the rectangle outside
/// the screen become transparent black.
struct CaptureRequest {
    Rect screenRect;         ///< screen pixels, lower-left corner and size (truncated to whole pixels)
    Asset<Texture> target;   ///< written at (destX, destY), clipped to the texture
    int destX = 0;
    int destY = 0;
};

/// Frame phase (9): particles advance; phase (10): the backend draws, then captures are served.
class RenderService final : public WorldService {
public:
    /// A service drawing with backend; the null backend when backend is nullptr.
    explicit RenderService(World& world, std::unique_ptr<RenderBackend> backend = nullptr);
    ~RenderService() override;

    /// The render service of the current world, or nullptr.
    static RenderService* Current();

    RenderBackend& Backend() { return *backend_; }
    /// Replaces the backend (the old one is shut down first).
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    World& GetWorld() { return *world_; }
    int ScreenWidth() const;
    int ScreenHeight() const;

    /// Ambient light, sky material and sky colour shared by every camera.
    RenderEnvironment& Environment() { return environment_; }
    /// Quality level: 0 has no shadows, 1 and above a 1024 x 1024 shadow map (smaller while an
    /// adaptive backend has lowered its quality to keep the frame rate).
    int QualityLevel() const { return quality_; }
    void SetQualityLevel(int level) { quality_ = level < 0 ? 0 : level; }
    /// Point lights each draw may use (at most the backend's own limit, 4); 0 draws with the sun and
    /// the ambient light alone.
    int PixelLightCount() const { return pixelLightCount_; }
    void SetPixelLightCount(int count) { pixelLightCount_ = count < 0 ? 0 : count; }

    /// Queues a capture served at the end of this frame's render phase.
    void RequestCapture(CaptureRequest request);
    /// This frame is drawn at full resolution even while an adaptive backend has lowered it: a
    /// picture read from the screen at its end (a photo) keeps every pixel. Captures ask for it too.
    void DrawFullResolutionThisFrame() { fullResolutionFrame_ = true; }
    bool FullResolutionThisFrame() const { return fullResolutionFrame_ || !captures_.empty(); }
    /// Copies a rectangle of the last finished frame into target at once (for end-of-frame code).
    /// False when nothing was drawn yet or target is empty.
    bool ReadPixels(Rect screenRect, Texture& target, int destX = 0, int destY = 0);
    /// Draws one camera now (mirrors, cameras that render on demand).
    void RenderCamera(Camera& camera);

    /// The UI quads of this frame; the canvas service fills it in phase (9).
    UiDrawList& Ui() { return ui_; }

    // Registration: components join while enabled on an active object.
    void AddRenderer(Renderer& renderer);
    void RemoveRenderer(Renderer& renderer);
    void AddLight(Light& light);
    void RemoveLight(Light& light);
    void AddParticleSystem(ParticleSystem& system);
    void RemoveParticleSystem(ParticleSystem& system);
    /// Cameras join while enabled on an active object (the camera component calls these).
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    void AddCameraRendering(CameraRendering& rendering);
    void RemoveCameraRendering(CameraRendering& rendering);
    /// Listener told after camera draws; dropped when either is destroyed.
    void AddCameraListener(Ref<Camera> camera, Ref<ICameraRenderListener> listener);
    void RemoveCameraListener(Ref<Camera> camera, Ref<ICameraRenderListener> listener);

    /// Live enabled renderers, lights and particle systems, in the order they were enabled.
    const std::vector<Ref<Renderer>>& Renderers() const { return renderers_; }
    const std::vector<Ref<Light>>& Lights() const { return lights_; }
    const std::vector<Ref<ParticleSystem>>& ParticleSystems() const { return particles_; }
    /// The enabled cameras on active objects, sorted by their CameraRendering depth (stable).
    void CollectCameras(std::vector<Camera*>& out) const;
    /// The draw settings of camera (the defaults when its object has no CameraRendering).
    const CameraRendering& RenderingOf(const Camera& camera) const;
    /// True when renderer is drawn by camera: enabled, on an active object, in its culling mask.
    bool IsVisibleTo(const Renderer& renderer, const Camera& camera) const;

    /// Backends call these around their passes.
    void WillRender(Renderer& renderer, Camera& camera);
    void CameraRendered(Camera& camera);

    void OnLatePhase() override;
    void OnRenderPhase() override;
    void OnShutdown() override;

private:
    void ServeCaptures();

    World* world_;
    std::unique_ptr<RenderBackend> backend_;
    RenderEnvironment environment_;
    int quality_ = 1;
    int pixelLightCount_ = 4;
    UiDrawList ui_;
    std::vector<Ref<Renderer>> renderers_;
    std::vector<Ref<Light>> lights_;
    std::vector<Ref<ParticleSystem>> particles_;
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<CameraRendering>> renderings_;
    struct CameraListener {
        Ref<Camera> camera;
        Ref<ICameraRenderListener> listener;
    };
    std::vector<CameraListener> cameraListeners_;
    std::vector<CaptureRequest> captures_;
    bool fullResolutionFrame_ = false;
    std::vector<std::uint8_t> captureScratch_;
    CameraRendering defaultRendering_;
    mutable std::vector<std::pair<float, Camera*>> sortScratch_;
};

/// Registers the render components (MeshRenderer, SpriteRenderer, Light, LightingSettings,
/// CameraRendering, PostProcessVolume, BlurEffect, ParticleSystem).
void RegisterRenderComponents(Registry& registry);

}  // namespace platform
