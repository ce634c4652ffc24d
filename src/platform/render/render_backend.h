#pragma once
// The device that draws: the OpenGL backend in the game, the null backend headless and in tests.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/types.h"

namespace platform {

class Camera;
class RenderService;

/// What a backend draws at now: the share of the screen's width and height the scene is drawn
/// at (the overlay UI is always full size) and the sun's shadow map size (0 without shadows).
struct RenderQuality {
    float resolutionScale = 1.0f;
    int shadowMapSize = 0;
};

/// Draws what the render service holds. It mirrors assets on the GPU lazily (by Version(), freeing
/// copies whose asset slot is no longer alive) and keeps the last finished frame for captures.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// "gl" or "null", for the log.
    virtual std::string_view Name() const = 0;
    /// Frame phase (10): draws every enabled camera in depth order (scene, camera-bound canvases,
    /// post effects, blur), then the overlay canvases, and keeps the finished frame. Before each
    /// renderer is drawn by a camera it calls service.WillRender(renderer, camera); after each
    /// camera it calls service.CameraRendered(camera).
    virtual void DrawFrame(RenderService& service) = 0;
    /// Draws one camera now, outside the frame (into its target texture, or the screen picture).
    virtual void RenderCamera(RenderService& service, Camera& camera) = 0;
    /// Copies a rectangle of the last finished frame as RGBA8 rows, bottom row first, into rgba
    /// (width x height x 4 bytes). Pixels outside the screen come back transparent black. False
    /// when no frame was drawn yet.
    virtual bool ReadPixels(int x, int y, int width, int height, std::uint8_t* rgba) = 0;
    /// The screen (window or offscreen surface) changed size, in pixels.
    virtual void Resize(int width, int height) { (void)width; (void)height; }
    /// Frees every GPU resource; called once when the world shuts down.
    virtual void Shutdown() {}
    /// The quality the backend chose for its last frame.
    virtual RenderQuality Quality() const { return {}; }
};

/// The backend of headless runs without GL: draws nothing, but visits cameras and renderers the way
/// a real backend does (so mirror callbacks and camera hooks run), and its frame is a flat picture
/// of the screen size.
class NullRenderBackend final : public RenderBackend {
public:
    std::string_view Name() const override { return "null"; }
    void DrawFrame(RenderService& service) override;
    void RenderCamera(RenderService& service, Camera& camera) override;
    bool ReadPixels(int x, int y, int width, int height, std::uint8_t* rgba) override;
    void Resize(int width, int height) override { width_ = width; height_ = height; }

    /// The colour of every pixel of the flat frame.
    void SetFlatColor(Color color) { flatColor_ = color; }
    /// Frames drawn so far.
    std::int64_t FramesDrawn() const { return frames_; }
    /// Camera passes made so far (frames times cameras, plus single renders).
    std::int64_t CameraPasses() const { return cameraPasses_; }
    /// Renderer draws the last frame would have made (every camera counted).
    int LastFrameDraws() const { return lastDraws_; }

private:
    int Visit(RenderService& service, Camera& camera);

    std::vector<Camera*> cameras_;
    Color flatColor_ = Color(0.5f, 0.5f, 0.5f, 1.0f);
    int width_ = 0;
    int height_ = 0;
    std::int64_t frames_ = 0;
    std::int64_t cameraPasses_ = 0;
    int lastDraws_ = 0;
};

}  // namespace platform
