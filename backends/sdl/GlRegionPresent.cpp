#include "backends/sdl/GlRegionPresent.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <algorithm>
#include <string_view>

#include "backends/sdl/DriverCall.h"

namespace sdl {

namespace {

constexpr std::string_view Extension = "GLX_MESA_copy_sub_buffer";

// Whether a GLX extension list (names parted by spaces) names `wanted` whole.
bool Lists(std::string_view list, std::string_view wanted) {
    while (!list.empty()) {
        const std::size_t space = list.find(' ');
        if (list.substr(0, space) == wanted) {
            return true;
        }
        list = space == std::string_view::npos ? std::string_view() : list.substr(space + 1);
    }
    return false;
}

}  // namespace

std::unique_ptr<GlRegionPresent> GlRegionPresent::Make(SDL_Window& window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(&window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    // GLX's own functions, from the GL library SDL loaded for the window: a window drawn
    // through EGL has no GLX context, and SDL_GL_GetProcAddress would give EGL's stubs.
    void* library = dlopen("libGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr) {
        return nullptr;
    }
    using GetProcAddress = void* (*)(const unsigned char*);
    using QueryExtensions = const char* (*)(Display*, int);
    using CurrentContext = void* (*)();
    const auto find = reinterpret_cast<GetProcAddress>(dlsym(library, "glXGetProcAddressARB"));
    const auto query =
        reinterpret_cast<QueryExtensions>(dlsym(library, "glXQueryExtensionsString"));
    const auto current = reinterpret_cast<CurrentContext>(dlsym(library, "glXGetCurrentContext"));
    // SDL keeps the library loaded for as long as the window has GL.
    dlclose(library);
    if (find == nullptr || query == nullptr || current == nullptr || current() == nullptr) {
        return nullptr;
    }
    const auto copy = reinterpret_cast<CopySubBuffer>(
        find(reinterpret_cast<const unsigned char*>("glXCopySubBufferMESA")));
    if (copy == nullptr) {
        return nullptr;
    }
    Display* display = info.info.x11.display;
    const char* extensions = query(display, DefaultScreen(display));
    if (extensions == nullptr || !Lists(extensions, Extension)) {
        return nullptr;
    }
    return std::unique_ptr<GlRegionPresent>(
        new GlRegionPresent(display, static_cast<unsigned long>(info.info.x11.window), copy));
#else
    (void)window;
    return nullptr;
#endif
}

GlRegionPresent::GlRegionPresent(void* display, unsigned long drawable, CopySubBuffer copy)
    : m_display(display), m_drawable(drawable), m_copy(copy) {}

engine::Region GlRegionPresent::Copies(const engine::Region& region, glm::ivec2 size) {
    engine::Region clipped;
    for (const glm::ivec4& rect : region.rects()) {
        const int left = std::max(0, rect.x);
        const int top = std::max(0, rect.y);
        const int right = std::min(size.x, rect.x + rect.z);
        const int bottom = std::min(size.y, rect.y + rect.w);
        clipped.Add({left, top, right - left, bottom - top});
    }
    const auto count = static_cast<std::int64_t>(clipped.rects().size());
    if (count > 1 && engine::Region::Area(clipped.bounds()) + CopyPixels <=
                         clipped.area() + count * CopyPixels) {
        return engine::Region(clipped.bounds());
    }
    return clipped;
}

bool GlRegionPresent::Present(SDL_Renderer& renderer, const engine::Region& region) const {
    glm::ivec2 size{0, 0};
    if (SDL_GetRendererOutputSize(&renderer, &size.x, &size.y) != 0) {
        return false;
    }
    const engine::Region copies = Copies(region, size);
    if (copies.empty()) {
        return false;
    }
    // The flush runs the frame's queued drawing; the copies are the driver's too.
    const DriverCall marked;
    SDL_RenderFlush(&renderer);
    for (const glm::ivec4& rect : copies.rects()) {
        // GL counts rows from the bottom of the window.
        m_copy(m_display, m_drawable, rect.x, size.y - rect.y - rect.w, rect.z, rect.w);
    }
    return true;
}

}  // namespace sdl
