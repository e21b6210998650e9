/*
 * Opens the SVG library at run time and fills one table of function pointers from it. The first
 * Get does the work under a once flag, and later calls return the same result, success or failure.
 * Get and error() share one process-wide state, so error() has a message only after a Get that
 * failed.
 */
#include "backends/sdl/SvgLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace sdl {

namespace {

// The runtime name of Debian's librsvg2-2; its dependencies (cairo, gobject, glib) come with
// it, and their symbols are found through its handle.
constexpr const char* LibraryFile = "librsvg-2.so.2";

struct Loaded {
    std::once_flag once;
    SvgLibrary* library = nullptr;
    std::string error;
};

Loaded& State() {
    static Loaded loaded;
    return loaded;
}

// Looks up one symbol and casts it to the type of the pointer it fills, so the headers'
// declarations decide the signature. An error already recorded is kept.
template <typename Function>
bool Find(void* handle, const char* name, Function& function, std::string& error) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (function == nullptr && error.empty()) {
        error = std::string(LibraryFile) + " has no " + name + "; install librsvg2-2 2.52 or later";
    }
    return function != nullptr;
}

}  // namespace

const SvgLibrary* SvgLibrary::Get() {
    Loaded& state = State();
    std::call_once(state.once, [&] {
        // Never closed: the library's threads and types live as long as the process.
        void* handle = dlopen(LibraryFile, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            // dlerror clears its message when read, so it is called once and kept.
            const char* why = dlerror();
            state.error = std::string("SVG pictures need ") + LibraryFile +
                          " (Debian's librsvg2-2): " + (why != nullptr ? why : "not found");
            // A normal return still uses up the once flag: a failed open is not tried again in
            // this process.
            return;
        }
        static SvgLibrary library;
        std::string& error = state.error;
        // The chain stops at the first missing symbol, which is the one the error names; the
        // pointers after it stay null.
        const bool found =
            Find(handle, "rsvg_handle_new_from_data", library.newFromData, error) &&
            Find(handle, "rsvg_handle_get_intrinsic_size_in_pixels", library.intrinsicSizeInPixels,
                 error) &&
            Find(handle, "rsvg_handle_get_intrinsic_dimensions", library.intrinsicDimensions,
                 error) &&
            Find(handle, "rsvg_handle_get_geometry_for_layer", library.geometryForLayer, error) &&
            Find(handle, "rsvg_handle_render_document", library.renderDocument, error) &&
            Find(handle, "g_object_unref", library.objectUnref, error) &&
            Find(handle, "g_error_free", library.errorFree, error) &&
            Find(handle, "cairo_image_surface_create_for_data", library.imageSurfaceForData,
                 error) &&
            Find(handle, "cairo_create", library.create, error) &&
            Find(handle, "cairo_destroy", library.destroy, error) &&
            Find(handle, "cairo_surface_flush", library.surfaceFlush, error) &&
            Find(handle, "cairo_surface_destroy", library.surfaceDestroy, error);
        // Published only when every symbol was found, so callers need not check single pointers.
        if (found) {
            state.library = &library;
        }
    });
    return state.library;
}

const std::string& SvgLibrary::error() {
    return State().error;
}

}  // namespace sdl
