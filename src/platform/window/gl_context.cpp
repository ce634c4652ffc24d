/*
 * Makes an OpenGL 3.3 core context current without a window or a surface, through EGL's
 * surfaceless platform, and pins the loaded GL driver libraries in memory.
 * CreateOffscreenGlContext checks for the extensions it relies on, undoes its earlier steps when a
 * later one fails, and hands the display and the context to an object whose destructor releases
 * them.
 */
#include "platform/window/gl_context.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

namespace platform {
namespace {

// Owns both the display and the context. The constructor asks GL for its renderer, so the context
// must already be current. The destructor unbinds it first, because EGL puts off destroying a
// context that is still current.
class EglSurfacelessContext final : public OffscreenGlContext {
public:
    EglSurfacelessContext(EGLDisplay display, EGLContext context) : display_(display), context_(context) {
        const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        renderer_ = renderer != nullptr ? renderer : "unknown";
    }
    ~EglSurfacelessContext() override {
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
        eglTerminate(display_);
    }
    const std::string& RendererName() const override { return renderer_; }

private:
    EGLDisplay display_;
    EGLContext context_;
    std::string renderer_;
};

// Extension lists are separated by spaces, and one name can begin another, so a bare strstr is not
// enough: a search for "EGL_KHR_image" in "EGL_KHR_image_base" stops at '_' and goes on looking. A
// null list, which a failed query gives, holds no extension.
bool HasExtension(const char* list, const char* name) {
    if (list == nullptr) return false;
    const std::size_t length = std::strlen(name);
    for (const char* p = std::strstr(list, name); p != nullptr; p = std::strstr(p + length, name)) {
        const bool startsWord = p == list || p[-1] == ' ';
        const bool endsWord = p[length] == ' ' || p[length] == '\0';
        if (startsWord && endsWord) return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<OffscreenGlContext> CreateOffscreenGlContext(std::string* error) {
    auto fail = [error](const char* why) -> std::unique_ptr<OffscreenGlContext> {
        if (error != nullptr) *error = why;
        return nullptr;
    };
    // Without a display this asks for the client extensions, which can be read before any display
    // is opened.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless") ||
        !HasExtension(clientExtensions, "EGL_EXT_platform_base")) {
        return fail("EGL has no surfaceless platform (EGL_MESA_platform_surfaceless); install libegl-mesa0");
    }
    EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) return fail("no EGL display on the surfaceless platform");
    EGLint major = 0;
    EGLint minor = 0;
    if (eglInitialize(display, &major, &minor) != EGL_TRUE) return fail("eglInitialize failed on the surfaceless platform");
    // The display is initialised from here on, so later failures have to terminate it as well as
    // report.
    auto failAndTerminate = [&](const char* why) {
        eglTerminate(display);
        return fail(why);
    };
    if (!HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
        return failAndTerminate("the EGL driver cannot make a context current without a surface");
    }
    // EGL makes OpenGL ES contexts unless told otherwise, so desktop OpenGL must be bound before
    // the context is created.
    if (eglBindAPI(EGL_OPENGL_API) != EGL_TRUE) return failAndTerminate("the EGL driver has no desktop OpenGL");
    // No surface is ever made, so any surface type will do (the default asks for windows).
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // The call can succeed and still match nothing, hence the check of the count. A driver without
    // a match can still serve if it makes contexts with no configuration at all.
    if (eglChooseConfig(display, configAttributes, &config, 1, &configCount) != EGL_TRUE || configCount < 1) {
        if (!HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_no_config_context")) {
            return failAndTerminate("the EGL driver offers no OpenGL configuration");
        }
        config = EGL_NO_CONFIG_KHR;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                        EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) return failAndTerminate("the EGL driver cannot make an OpenGL 3.3 core context");
    if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) != EGL_TRUE) {
        eglDestroyContext(display, context);
        return failAndTerminate("the OpenGL 3.3 context cannot be made current");
    }
    auto result = std::make_unique<EglSurfacelessContext>(display, context);
    // Called while the context is alive, so the driver libraries it brought in are still loaded
    // and can be found.
    KeepGlDriversLoaded();
    return result;
}

// The names are copied during the walk and the libraries reopened only after it, so the loader's
// list is not touched while it is being read.
void KeepGlDriversLoaded() {
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            // The parts are looked for anywhere in the path. The break keeps a library that
            // matches twice, such as libEGL_mesa, from being listed twice.
            for (const char* part : {"mesa", "_dri", "glapi", "gallium", "LLVM", "libGL", "libEGL"}) {
                if (name.find(part) != std::string::npos) {
                    static_cast<std::vector<std::string>*>(out)->push_back(name);
                    break;
                }
            }
            // Zero tells dl_iterate_phdr to carry on; any other value would end the walk at this
            // library.
            return 0;
        },
        &drivers);
    // Opening an already loaded library with RTLD_NODELETE pins it; the handle is dropped on purpose.
    for (const std::string& name : drivers) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace platform
