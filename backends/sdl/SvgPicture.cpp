#include "backends/sdl/SvgPicture.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <vector>

#include "backends/sdl/SvgLibrary.h"
#include "backends/sdl/svg/SvgRasteriser.h"
#include "backends/sdl/svg/SvgReader.h"

namespace sdl {

namespace {

// A parsed picture, for as long as one raster takes.
struct Document {
    const SvgLibrary& svg;
    RsvgHandle* handle = nullptr;
    explicit Document(const SvgLibrary& library) : svg(library) {}
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    ~Document() {
        if (handle != nullptr) {
            svg.objectUnref(handle);
        }
    }
};

// Parses `text`; without a handle, with `error` saying why, when it is no SVG picture.
void Parse(Document& document, const std::vector<char>& text, std::string& error) {
    GError* gerror = nullptr;
    document.handle = document.svg.newFromData(reinterpret_cast<const guint8*>(text.data()),
                                               text.size(), &gerror);
    if (document.handle == nullptr && gerror != nullptr) {
        error = gerror->message;
        document.svg.errorFree(gerror);
    }
}

glm::dvec2 NaturalSize(const SvgLibrary& svg, RsvgHandle* handle) {
    double width = 0;
    double height = 0;
    if (svg.intrinsicSizeInPixels(handle, &width, &height) && width > 0 && height > 0) {
        return {width, height};
    }
    gboolean hasWidth = FALSE;
    gboolean hasHeight = FALSE;
    gboolean hasViewBox = FALSE;
    RsvgLength lengthWidth{};
    RsvgLength lengthHeight{};
    RsvgRectangle viewBox{};
    svg.intrinsicDimensions(handle, &hasWidth, &lengthWidth, &hasHeight, &lengthHeight, &hasViewBox,
                            &viewBox);
    if (hasViewBox && viewBox.width > 0 && viewBox.height > 0) {
        return {viewBox.width, viewBox.height};
    }
    // Neither a size nor a view box: the extent of what it draws.
    RsvgRectangle viewport{0, 0, 100, 100};
    RsvgRectangle ink{};
    RsvgRectangle logical{};
    if (svg.geometryForLayer(handle, nullptr, &viewport, &ink, &logical, nullptr) &&
        ink.width > 0 && ink.height > 0) {
        return {ink.x + ink.width, ink.y + ink.height};
    }
    return {100, 100};
}

std::uint32_t Alpha(std::uint32_t pixel) {
    return pixel >> 24;
}

std::string_view View(const std::vector<char>& text) {
    return {text.data(), text.size()};
}

// The game's own SVG code, one for each thread that loads or rasterises pictures: it keeps its
// storage from one picture to the next, so that a raster allocates nothing once its thread
// has made one as big (the renderer rasterises on its workers and on the main thread).
struct OwnCode {
    svg::SvgReader reader;
    svg::SvgRasteriser rasteriser;
};

OwnCode& ThreadsOwnCode() {
    thread_local OwnCode own;
    return own;
}

// An ARGB8888 surface of `size`, cleared.
SurfacePtr NewSurface(glm::ivec2 size, std::string& error) {
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        error = std::string("no memory for a picture of that size: ") + SDL_GetError();
    }
    return surface;
}

}  // namespace

std::unique_ptr<SvgPicture> SvgPicture::Load(const std::filesystem::path& file, std::string& error,
                                             Drawer drawer) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return nullptr;
    }
    // Read at its size in one go: a picture the cache dropped is read again when it shows.
    in.seekg(0, std::ios::end);
    std::vector<char> text(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0, std::ios::beg);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (drawer == Drawer::GAME_WHEN_IT_CAN) {
        const svg::SvgReading& reading = ThreadsOwnCode().reader.Read(View(text));
        if (reading.outcome == svg::SvgReading::Outcome::BROKEN) {
            error = file.string() + " is not a readable SVG picture: " + reading.why;
            return nullptr;
        }
        if (reading.outcome == svg::SvgReading::Outcome::READ) {
            return std::unique_ptr<SvgPicture>(
                new SvgPicture(std::move(text), reading.document.naturalSize, drawer));
        }
    }
    const SvgLibrary* svg = SvgLibrary::Get();
    if (svg == nullptr) {
        error = file.string() + ": " + SvgLibrary::error();
        return nullptr;
    }
    Document document(*svg);
    std::string why;
    Parse(document, text, why);
    if (document.handle == nullptr) {
        error = file.string() + " is not a readable SVG picture" + (why.empty() ? "" : ": " + why);
        return nullptr;
    }
    const glm::dvec2 natural = NaturalSize(*svg, document.handle);
    return std::unique_ptr<SvgPicture>(
        new SvgPicture(std::move(text), natural, Drawer::SVG_LIBRARY));
}

SurfacePtr SvgPicture::Rasterise(glm::ivec2 size, std::string& error) const {
    if (size.x <= 0 || size.y <= 0) {
        error = "an SVG picture needs a size of at least one pixel";
        return nullptr;
    }
    if (m_drawer == Drawer::SVG_LIBRARY) {
        return RasteriseWithTheLibrary(size, error);
    }
    // Load read the same text.
    OwnCode& own = ThreadsOwnCode();
    const svg::SvgReading& reading = own.reader.Read(View(m_text));
    SurfacePtr surface = NewSurface(size, error);
    if (!surface) {
        return nullptr;
    }
    SDL_LockSurface(surface.get());
    own.rasteriser.Paint(reading.document, static_cast<std::uint32_t*>(surface->pixels), size.x,
                         size.y, surface->pitch);
    SDL_UnlockSurface(surface.get());
    PrepareForFiltering(*surface, true);
    return surface;
}

SurfacePtr SvgPicture::RasteriseWithTheLibrary(glm::ivec2 size, std::string& error) const {
    // Load found the library and parsed the same text.
    Document document(*SvgLibrary::Get());
    std::string why;
    Parse(document, m_text, why);
    if (document.handle == nullptr) {
        error = "the SVG picture could not be read again: " + why;
        return nullptr;
    }
    SurfacePtr surface = NewSurface(size, error);
    if (!surface) {
        return nullptr;
    }
    // Cairo draws straight into the surface's pixels: both are 32-bit native-endian ARGB.
    SDL_LockSurface(surface.get());
    const SvgLibrary& svg = document.svg;
    cairo_surface_t* target =
        svg.imageSurfaceForData(static_cast<unsigned char*>(surface->pixels), CAIRO_FORMAT_ARGB32,
                                size.x, size.y, surface->pitch);
    cairo_t* cairo = svg.create(target);
    const RsvgRectangle viewport{0, 0, static_cast<double>(size.x), static_cast<double>(size.y)};
    GError* gerror = nullptr;
    const bool drawn = svg.renderDocument(document.handle, cairo, &viewport, &gerror);
    svg.destroy(cairo);
    svg.surfaceFlush(target);
    svg.surfaceDestroy(target);
    SDL_UnlockSurface(surface.get());
    if (!drawn) {
        error = "the SVG picture could not be drawn";
        if (gerror != nullptr) {
            error += std::string(": ") + gerror->message;
            svg.errorFree(gerror);
        }
        return nullptr;
    }
    PrepareForFiltering(*surface, true);
    return surface;
}

void PrepareForFiltering(SDL_Surface& surface, bool premultiplied) {
    SDL_LockSurface(&surface);
    const int width = surface.w;
    const int height = surface.h;
    auto row = [&](int y) {
        return reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(surface.pixels) +
                                                static_cast<std::ptrdiff_t>(y) * surface.pitch);
    };
    if (premultiplied) {
        for (int y = 0; y < height; ++y) {
            std::uint32_t* pixels = row(y);
            for (int x = 0; x < width; ++x) {
                const std::uint32_t p = pixels[x];
                const std::uint32_t a = Alpha(p);
                if (a == 0 || a == 255) {
                    continue;
                }
                auto channel = [&](int shift) {
                    const std::uint32_t c = (p >> shift) & 0xFF;
                    return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a) << shift;
                };
                pixels[x] = (a << 24) | channel(16) | channel(8) | channel(0);
            }
        }
    }
    // Colour bleeding writes only fully transparent pixels, keeping them transparent, and reads
    // only visible ones, so it works in place and still spreads by one pixel only. Only pixels
    // within a pixel of a visible one can take a colour: each row's visible stretch (its first
    // and last visible pixel, from width and -1 when it has none) bounds where its own pixels
    // and those of the rows beside it are looked at.
    auto stretch = [&](int y, int& first, int& last) {
        first = width;
        last = -1;
        if (y < 0 || y >= height) {
            return;
        }
        const std::uint32_t* pixels = row(y);
        for (int x = 0; x < width; ++x) {
            if (Alpha(pixels[x]) != 0) {
                first = std::min(first, x);
                last = x;
            }
        }
    };
    int first[3], last[3];  // the rows above, at and below the one being bled
    stretch(-1, first[0], last[0]);
    stretch(0, first[1], last[1]);
    for (int y = 0; y < height; ++y) {
        stretch(y + 1, first[2], last[2]);
        const int from = std::max(0, std::min({first[0], first[1], first[2]}) - 1);
        const int to = std::min(width - 1, std::max({last[0], last[1], last[2]}) + 1);
        std::uint32_t* pixels = row(y);
        for (int x = from; x <= to; ++x) {
            if (Alpha(pixels[x]) != 0) {
                continue;
            }
            std::uint32_t r = 0, g = 0, b = 0, count = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) {
                        continue;
                    }
                    const std::uint32_t n = row(ny)[nx];
                    if (Alpha(n) == 0) {
                        continue;
                    }
                    r += (n >> 16) & 0xFF;
                    g += (n >> 8) & 0xFF;
                    b += n & 0xFF;
                    ++count;
                }
            }
            if (count > 0) {
                pixels[x] = ((r / count) << 16) | ((g / count) << 8) | (b / count);
            }
        }
        first[0] = first[1];
        last[0] = last[1];
        first[1] = first[2];
        last[1] = last[2];
    }
    SDL_UnlockSurface(&surface);
}

}  // namespace sdl
