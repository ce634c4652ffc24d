/*
 * Keeps at most one frame queued on the GPU, times frames from start to start and picks the target
 * the scene is drawn into. The calls go BeginFrame, SceneTarget, FinishScene, EndFrame: each
 * BeginFrame waits on the fence the last EndFrame left, and FinishScene reads the flag SceneTarget
 * set.
 */
#include "platform/window/gl_adaptive_resolution.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

namespace platform::gl {

namespace {
constexpr GLuint64 kLongestWaitNs = 1'000'000'000;  // a driver that never signals does not hang the game
}

void AdaptiveResolution::BeginFrame() {
    if (fence_ != nullptr) {
        const auto sync = static_cast<GLsync>(fence_);
        // The flush bit makes sure the fence is submitted; otherwise the wait could run into its
        // timeout.
        glClientWaitSync(sync, GL_SYNC_FLUSH_COMMANDS_BIT, kLongestWaitNs);
        glDeleteSync(sync);
        fence_ = nullptr;
    }
    // Read after the wait, so time spent waiting for the GPU counts towards the frame.
    const auto now = std::chrono::steady_clock::now();
    if (started_) {
        budget_.AddFrame(std::chrono::duration<double, std::milli>(now - lastStart_).count());
        ++framesTimed_;
    }
    started_ = true;
    lastStart_ = now;
}

RenderTarget& AdaptiveResolution::SceneTarget(RenderTarget& frame, bool fullResolution) {
    scaledThisFrame_ = false;
    const float scale = fullResolution ? 1.0f : Scale();
    if (scale >= 1.0f) return frame;
    // At scale 0.85, 1280x720 becomes 1088x612.
    const int width = std::max(static_cast<int>(std::lround(static_cast<float>(frame.width) * scale)), 1);
    const int height = std::max(static_cast<int>(std::lround(static_cast<float>(frame.height) * scale)), 1);
    // The target is kept between frames and rebuilt only when its size changes.
    if (scaled_.fbo == 0 || scaled_.width != width || scaled_.height != height) {
        scaled_.Destroy();
        if (!scaled_.Create(width, height, 24, 1)) return frame;  // no smaller target: full resolution
    }
    scaledThisFrame_ = true;
    return scaled_;
}

const RenderTarget* AdaptiveResolution::FinishScene() {
    if (!scaledThisFrame_) return nullptr;
    scaledThisFrame_ = false;
    return &scaled_;
}

void AdaptiveResolution::EndFrame() {
    if (fence_ != nullptr) glDeleteSync(static_cast<GLsync>(fence_));
    fence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void AdaptiveResolution::Destroy() {
    if (fence_ != nullptr) glDeleteSync(static_cast<GLsync>(fence_));
    fence_ = nullptr;
    scaled_.Destroy();
}

}  // namespace platform::gl
