// What the engine needs of a drawing backend: pictures and text as textures, and a frame's
// draw list. Positions in a draw list are window pixels with y downwards; everything above the
// backend is y-up canvas space. Textures are cached by the backend: asking again for the same
// picture at the same or a smaller size returns a texture it has, a bigger size rasterises a
// vector picture anew (or apart, when it shows at its old size too). Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/backend/Region.h"
#include "engine/core/Geometry.h"
#include "engine/ui/MeshBuilder.h"
#include "engine/ui/Sprite.h"

namespace engine {

// Names a texture of the backend. A picture rasterised again (bigger, or at its exact size once
// it settles) keeps its id and gets the next generation, so that a draw list drawing the new
// raster differs from one that drew the old, and the frame is drawn again where it shows.
struct TextureHandle {
    std::uint32_t id = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TextureHandle&) const = default;
};

struct TextureInfo {
    TextureHandle handle;
    // The texture's size in pixels (for a picture: its shape, for a text: the text's extent).
    glm::ivec2 size{0, 0};
    // Pixels of the texture beyond the picture's own box on each side (a shadow's blur), drawn
    // around the box rather than squeezed into it.
    int padding = 0;
};

struct DrawVertex {
    Vec2 position{0, 0};
    Color32 color;
    Vec2 uv{0, 0};
    bool operator==(const DrawVertex&) const = default;
};

// A run of triangles drawn with one texture (none: flat colour), optionally clipped to a
// rectangle in window pixels.
struct DrawBatch {
    TextureHandle texture;
    int firstIndex = 0;
    int indexCount = 0;
    bool clipped = false;
    glm::ivec4 clip{0, 0, 0, 0};  // x, y, width, height
    bool operator==(const DrawBatch&) const = default;
};

struct DrawList {
    Color clearColor{0, 0, 0, 1};
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
    std::vector<DrawBatch> batches;

    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
    // Becomes a copy of `other`, taking the other's room whenever it outgrows its own, so that
    // a list kept as a copy of a growing one grows as seldom as that one does rather than at
    // each frame that draws a little more.
    void CopyFrom(const DrawList& other) {
        clearColor = other.clearColor;
        CopyKeepingRoom(other.vertices, vertices);
        CopyKeepingRoom(other.indices, indices);
        CopyKeepingRoom(other.batches, batches);
    }
    bool operator==(const DrawList&) const = default;

private:
    template <class T>
    static void CopyKeepingRoom(const std::vector<T>& from, std::vector<T>& to) {
        if (to.capacity() < from.size()) {
            to.reserve(from.capacity());
        }
        to.assign(from.begin(), from.end());
    }
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // The drawing surface in pixels.
    virtual glm::ivec2 outputSize() const = 0;
    // The named picture at least `pixelSize` big (its natural size when 0 × 0), or the effect
    // of it the sprite asks for at the picture's size; an empty handle (and one logged error)
    // when it cannot be loaded.
    virtual TextureInfo Picture(const Sprite& sprite, glm::ivec2 pixelSize) = 0;
    // Gets the picture ready at `pixelSize` ahead of its first use, off the main thread where
    // the backend can, so that a screen of many pictures opens without a stall. Until it is
    // ready, Picture of it may return what the cache has (nothing, the first time) rather than
    // wait. A picture already cached as big does nothing.
    virtual void Prepare(const Sprite& sprite, glm::ivec2 pixelSize) {
        (void)sprite;
        (void)pixelSize;
    }
    // Takes into use the pictures whose preparation has finished and returns how many were
    // taken since the renderer was made: when it changes, pictures already in a draw list may
    // look different, so the frame is built and drawn anew.
    virtual std::uint64_t AdoptPrepared() { return 0; }
    // Whether pictures handed to Prepare are still being made ready; while they are, frames
    // keep coming so that each one is drawn once it is ready.
    virtual bool preparing() const { return false; }
    // How many times a texture was replaced under its handle (a new generation) since the
    // renderer was made: when it changes, the next frame is built, so that it draws the new
    // rasters even where no other change would have drawn them.
    virtual std::uint64_t replacedTextures() const { return 0; }
    // The pictures the shown screens hold, drawn or not (see engine::ShownPictures), given
    // again whenever the screens' tree changed, and whether the shown screens changed with it
    // (one shown, one gone): a backend keeps the held pictures while the same screens show,
    // and once they changed lets go of what the frames no longer draw. The sprites are read
    // during the call only.
    virtual void HoldPictures(std::span<const Sprite* const> pictures, bool screensChanged) {
        (void)pictures;
        (void)screensChanged;
    }
    // The text in white at `pixelSize` pixels tall, to be tinted by the vertices' colour.
    virtual TextureInfo Text(std::string_view text, float pixelSize, bool bold) = 0;
    // Draws a frame. The engine calls it only for frames whose draw list changed.
    virtual void Draw(const DrawList& list) = 0;
    // Draws a frame that differs from the last one drawn only inside `region` and whose first
    // `unchangedBatches` batches draw what they drew there (see UnchangedBatches); a backend
    // whose pixels persist between frames redraws only the region, and may keep the unchanged
    // batches drawn in a picture of its own.
    virtual void DrawRegion(const DrawList& list, const Region& region,
                            std::size_t unchangedBatches) {
        (void)region;
        (void)unchangedBatches;
        Draw(list);
    }
};

}  // namespace engine
