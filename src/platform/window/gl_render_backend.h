#pragma once
// The OpenGL 3.3 backend of the render service.
#include <memory>
#include <string>

#include "platform/render/render_backend.h"

namespace platform {

/// Settings of the GL backend.
struct GlBackendOptions {
    int width = 1280;   ///< screen pixels
    int height = 720;
    /// Copies each finished frame to the default framebuffer (the window); the caller swaps.
    bool presentToWindow = false;
    /// Lowers the scene's resolution and shadow quality while frames miss frameBudgetMs and
    /// raises them again when there is room (see FrameBudget). Off: always the best quality.
    bool adaptiveResolution = false;
    double frameBudgetMs = 1000.0 / 60.0;
};

/// A GL backend drawing with the context current on this thread; nullptr (with error set) when the
/// context lacks what it needs or a program does not build.
std::unique_ptr<RenderBackend> CreateGlRenderBackend(const GlBackendOptions& options, std::string* error);

}  // namespace platform
