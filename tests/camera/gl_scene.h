#pragma once
// A test world drawn by the real OpenGL backend offscreen, for the tests that read pixels back.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/render_service.h"
#include "platform/scene/world.h"
#include "platform/window/gl_context.h"
#include "platform/window/gl_render_backend.h"

namespace Kestrova::Quennet::testing {

/// One offscreen GL context for the whole test program (made on first use, kept to the end: the
/// drivers keep their allocations for the process anyway).
inline platform::OffscreenGlContext* SharedGlContext(std::string* why) {
    static std::string reason;
    static platform::OffscreenGlContext* context = platform::CreateOffscreenGlContext(&reason).release();
    if (why != nullptr) *why = reason;
    return context;
}

/// Makes world draw with the GL backend at width x height; false (with why) when there is no GL.
inline bool UseGlBackend(platform::World& world, int width, int height, std::string* why) {
    if (SharedGlContext(why) == nullptr) return false;
    platform::RenderService* render = world.Service<platform::RenderService>();
    if (render == nullptr) return false;
    auto backend = platform::CreateGlRenderBackend({.width = width, .height = height}, why);
    if (backend == nullptr) return false;
    render->SetBackend(std::move(backend));
    return true;
}

/// The pixel at (x, y) of the last frame, channels 0..1.
inline platform::Color FramePixel(platform::World& world, int x, int y) {
    std::uint8_t rgba[4] = {};
    EXPECT_TRUE(world.Service<platform::RenderService>()->Backend().ReadPixels(x, y, 1, 1, rgba));
    return platform::Color(rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, rgba[3] / 255.0f);
}

}  // namespace Kestrova::Quennet::testing
