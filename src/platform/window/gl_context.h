#pragma once
// OpenGL 3.3 core contexts without a window: EGL on Mesa's surfaceless platform.
#include <memory>
#include <string>

namespace platform {

/// A GL context made current on the calling thread for as long as it lives.
class OffscreenGlContext {
public:
    virtual ~OffscreenGlContext() = default;
    /// The GL renderer string ("llvmpipe (LLVM 15.0.6, 256 bits)").
    virtual const std::string& RendererName() const = 0;
};

/// Makes an offscreen OpenGL 3.3 core context and makes it current; nullptr (with error set to
/// what was missing) when the EGL driver offers none, for example without Mesa's EGL.
std::unique_ptr<OffscreenGlContext> CreateOffscreenGlContext(std::string* error);

/// Keeps the GL driver libraries now loaded in memory until the process ends, even after their
/// last context is gone. What a driver keeps for the whole process then stays attributable to it,
/// so the leak checker's driver suppressions apply at exit.
void KeepGlDriversLoaded();

}  // namespace platform
