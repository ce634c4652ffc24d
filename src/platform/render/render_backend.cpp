/*
 * Walks cameras and renderers as a drawing device would, without drawing. DrawFrame gathers the
 * cameras in depth order and sends each through Visit, which runs the service's hooks and counts
 * draws. ReadPixels answers from the flat colour and the size last given to Resize, once DrawFrame
 * has run.
 */
#include "platform/render/render_backend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/render_service.h"

namespace platform {

int NullRenderBackend::Visit(RenderService& service, Camera& camera) {
    int draws = 0;
    // By index: a mirror's pass may add renderers while this one walks them.
    const std::vector<Ref<Renderer>>& renderers = service.Renderers();
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        Renderer* renderer = renderers[i].Get();
        if (renderer == nullptr || !service.IsVisibleTo(*renderer, camera)) continue;
        service.WillRender(*renderer, camera);
        ++draws;
    }
    ++cameraPasses_;
    service.CameraRendered(camera);
    return draws;
}

void NullRenderBackend::DrawFrame(RenderService& service) {
    service.CollectCameras(cameras_);
    int draws = 0;
    for (Camera* camera : cameras_) {
        // Hooks run during an earlier camera's pass may have destroyed this one since the list was
        // gathered.
        if (camera->IsAlive()) draws += Visit(service, *camera);
    }
    lastDraws_ = draws;
    ++frames_;
}

// Only cameraPasses_ grows here; cameras_, frames_ and lastDraws_ stay untouched, so a call nested
// in DrawFrame leaves its walk intact.
void NullRenderBackend::RenderCamera(RenderService& service, Camera& camera) { Visit(service, camera); }

bool NullRenderBackend::ReadPixels(int x, int y, int width, int height, std::uint8_t* rgba) {
    if (frames_ == 0 || rgba == nullptr || width <= 0 || height <= 0) return false;
    // Clamped before scaling: 0.5 gives 127.5, rounded to 128, and 1.7 gives 255.
    const auto byte = [](float c) { return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    const std::uint8_t flat[4] = {byte(flatColor_.r), byte(flatColor_.g), byte(flatColor_.b), byte(flatColor_.a)};
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            // Rows are packed without padding: at width 4, row 1, column 2 starts at byte (4 + 2)
            // * 4 = 24.
            std::uint8_t* p = rgba + (static_cast<std::size_t>(row) * width + col) * 4u;
            const bool inside = x + col >= 0 && x + col < width_ && y + row >= 0 && y + row < height_;
            if (inside) {
                std::memcpy(p, flat, 4);
            } else {
                std::memset(p, 0, 4);
            }
        }
    }
    return true;
}

}  // namespace platform
