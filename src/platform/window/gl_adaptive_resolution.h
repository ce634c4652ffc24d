#pragma once
// The GL backend's frame pacing and adaptive resolution: one frame in flight, each frame timed,
// and the scene drawn into a smaller target (scaled up into the frame) when the frames miss their
// budget. The overlay UI is drawn afterwards at full resolution, so text stays sharp.
#include <chrono>

#include "platform/window/frame_budget.h"
#include "platform/window/gl_resources.h"

namespace platform::gl {

class AdaptiveResolution {
public:
    /// With adaptive false the quality stays at its best; the pacing and the timing still run.
    /// tolerance: see FrameBudget (a window's display jitters about its refresh period).
    AdaptiveResolution(bool adaptive, double budgetMilliseconds, double tolerance)
        : adaptive_(adaptive), budget_(budgetMilliseconds, tolerance) {}

    /// At the start of a frame: waits until the previous frame's drawing is done (so a run that
    /// never presents does not queue frame after frame in the driver), times the frame since the
    /// last start and picks this frame's quality.
    void BeginFrame();
    /// The target the cameras drawing to the screen use this frame: frame itself at full
    /// resolution, else a smaller target of the same shape.
    RenderTarget& SceneTarget(RenderTarget& frame, bool fullResolution = false);
    /// The smaller picture drawn this frame, which the caller scales up into the frame; nullptr at
    /// full resolution.
    const RenderTarget* FinishScene();
    /// At the end of a frame's drawing.
    void EndFrame();
    /// Frees the GL objects (the context current).
    void Destroy();

    float Scale() const { return adaptive_ ? budget_.Current().resolutionScale : 1.0f; }
    int ShadowMapSize() const { return adaptive_ ? budget_.Current().shadowMapSize : FrameBudget::kSteps[0].shadowMapSize; }
    /// Frames timed so far (the first frame has no time).
    long long FramesTimed() const { return framesTimed_; }

private:
    bool adaptive_;
    FrameBudget budget_;
    RenderTarget scaled_;
    void* fence_ = nullptr;  // the GLsync of the last frame's end
    std::chrono::steady_clock::time_point lastStart_{};
    bool started_ = false;
    bool scaledThisFrame_ = false;
    long long framesTimed_ = 0;
};

}  // namespace platform::gl
