// The SVG library (librsvg, with cairo, pango and glib beneath it), opened when the first
// picture the game's own code does not paint loads (SvgPicture), never at start-up: its stack
// is about twenty shared libraries and 10 MB, and linking them would make every start wait for
// them before the game's first line runs, while opened on first use they load on the
// renderer's worker threads beside the frames. Get
// opens it once and gives the same functions to every caller from then on (any thread). When
// the library is missing, Get gives nothing and `error()` says what to install; pictures then
// fail to load one by one with that message.
#pragma once

#include <string>

#include <cairo.h>
#include <librsvg/rsvg.h>

namespace sdl {

class SvgLibrary {
public:
    // The library's functions the game calls; the SVG picture code uses no others.
    decltype(&rsvg_handle_new_from_data) newFromData = nullptr;
    decltype(&rsvg_handle_get_intrinsic_size_in_pixels) intrinsicSizeInPixels = nullptr;
    decltype(&rsvg_handle_get_intrinsic_dimensions) intrinsicDimensions = nullptr;
    decltype(&rsvg_handle_get_geometry_for_layer) geometryForLayer = nullptr;
    decltype(&rsvg_handle_render_document) renderDocument = nullptr;
    decltype(&g_object_unref) objectUnref = nullptr;
    decltype(&g_error_free) errorFree = nullptr;
    decltype(&cairo_image_surface_create_for_data) imageSurfaceForData = nullptr;
    decltype(&cairo_create) create = nullptr;
    decltype(&cairo_destroy) destroy = nullptr;
    decltype(&cairo_surface_flush) surfaceFlush = nullptr;
    decltype(&cairo_surface_destroy) surfaceDestroy = nullptr;

    // The opened library, or null when it cannot be opened (see error()).
    static const SvgLibrary* Get();
    static const std::string& error();

private:
    SvgLibrary() = default;
};

}  // namespace sdl
