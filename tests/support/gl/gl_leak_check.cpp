// Linked into the test executables that make OpenGL contexts. With DOVREL_GL_NO_LEAK_CHECK set (CI
// sets it), LeakSanitizer stays off in a process that loaded Mesa: on this compiler and C library
// its exit-time tracer now and then reads a bogus thread-local range in such a process and crashes
// (exit 1, depending on the environment's length), which would make CI red for no fault of ours.
// Every other process, and every run without the variable, keeps its leak check.
#include <dlfcn.h>

#include <cstdlib>

namespace {
bool Loaded(const char* library) {
    void* handle = ::dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr) return false;
    ::dlclose(handle);
    return true;
}
}  // namespace

extern "C" int __lsan_is_turned_off() {
    if (std::getenv("DOVREL_GL_NO_LEAK_CHECK") == nullptr) return 0;
    return Loaded("libEGL_mesa.so.0") || Loaded("libGLX_mesa.so.0") ? 1 : 0;
}
