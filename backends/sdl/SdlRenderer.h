// Draws the engine's frames with an SDL renderer, the same code on a window's accelerated
// renderer and on the headless backend's software renderer. Pictures are files under the
// asset root given here, named without extension ("pictures/dog-face" is
// pictures/dog-face.svg, else pictures/dog-face.png). A vector picture is rasterised at the
// size it is asked for, keeping its own shape, and rasterised again only when it is asked for
// bigger (sizes are rounded up to steps of RasterStep pixels, so a growing picture is not
// rasterised every frame), or once frames have asked for it at the same biggest size for
// PictureSettleFrames frames running, at exactly that size on SDL's software renderer (which
// copies a picture drawn at its raster's size without scaling it, far faster); a picture that
// cannot be loaded logs one error and stays an empty handle. A picture shown at clearly
// different sizes at once (a lifted picture over its silhouette and its slot's ghost) has a
// raster per size, at most RastersPerPicture, so that the still ones keep theirs. The pictures
// the shown screens hold (HoldPictures) keep a raster whether frames draw them or not while the
// same screens show; once the screens changed, what the frames no longer draw goes; any other
// raster no
// drawn frame used for PictureKeepFrames frames (a scrolled list's far cells, a second size no
// longer shown) is let go, and so is what no screen holds when the window rests; beyond
// PictureCacheBytes of rasters so are the least recently used ones that no screen holds and
// neither the last drawn frame nor the frame being built uses, so memory stays flat over any
// length of play. A picture keeps its entry (its name and SVG text) when its rasters go, so
// that showing it again rasterises it without reading its file or allocating. Texts are
// white textures, cached by text, size and weight, the least recently used dropped beyond
// TextCacheLimit on the same rule. A raster keeps its handle's id when it is made again, with
// the next generation (see engine::TextureHandle); a let-go raster's or dropped text's handle
// draws nothing, and asking again makes it anew. Prepare rasterises vector pictures ahead of time
// on worker threads (librsvg and cairo draw on separate documents in parallel); the main thread
// turns the finished rasters into textures when it next asks for a picture, draws, or is asked to
// adopt them (AdoptPrepared). A picture asked for while it is still being prepared draws as what
// the cache had, unless the renderer waits for prepared pictures (the headless backend does, so
// that a scripted run shows the same frames every time) or nothing is drawn yet (the first frame's
// pictures, asked for ahead of it, are waited for, the main thread making some itself, and each is
// first given what loading it then would give); AdoptPrepared counts only those, so the engine
// draws the frame again when a picture it drew without is ready, and not for the pictures of a
// screen still hidden (the collection's, prepared while the map shows). Memory that rasters freed
// is given back to the system once a batch of preparations is adopted and when pictures are
// dropped, so that the peak of a long play stays that of its biggest screen. Where the target keeps
// its pixels between frames (the software renderer's window surface, the back buffer of Mesa's
// software rasterisers, or a kept target texture on a GPU), a frame that changed only in a region
// is redrawn there alone, and the first batches that stayed unchanged for a few frames (a still
// scene under a dragged picture) are kept drawn in a backdrop texture and copied from it, until
// the scene rests (Rest), made on SDL's software renderer from the last frame the window shows;
// either way the pixels are those a whole redraw would give. On SDL's
// software renderer a few batches carried about together (a lifted picture with its light and
// shadows) are blended from one picture of them composed once (see NoteMovingLayer). A sprite
// asking for a picture's shadow gets a white soft mask of the picture's shape at the size of the
// picture's raster (engine::SoftShadow), made once per raster size and cached, and dropped, like
// the pictures; on SDL's software renderer it is drawn from a copy of it tinted once (see
// TintShadows). The renderer is used from the main thread only; destroy it before the window it
// draws to.
#pragma once

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "backends/sdl/SdlPtr.h"
#include "engine/backend/Renderer.h"
#include "engine/core/RingQueue.h"
#include "engine/ui/SoftShadow.h"

struct SDL_Thread;
struct SDL_Vertex;

namespace sdl {

class SvgPicture;

class SdlRenderer : public engine::Renderer {
public:
    // The TrueType files texts are set in.
    struct Fonts {
        std::filesystem::path regular;
        std::filesystem::path bold;
        // The game's rounded font, Comfortaa: the copy in the game's data folder's fonts/
        // (`dataFolder`, when given), else Debian's fonts-comfortaa, else DejaVu Sans
        // (fonts-dejavu-core).
        static Fonts Default(const std::filesystem::path& dataFolder = {});
    };

    static constexpr int RasterStep = 32;
    static constexpr int MaxRasterSide = 4096;
    static constexpr std::size_t TextCacheLimit = 256;
    static constexpr std::size_t PictureCacheBytes = 24u << 20;
    // Rasters of one picture at most: the size it rests at, and one other shown at once.
    static constexpr std::size_t RastersPerPicture = 2;
    // Half a second of drawn frames: a screen change draws more than that (its transition), so
    // the closed screen's pictures go before the next screen's peak adds to theirs, while a
    // picture hidden for a moment (an overlay's flash) stays.
    static constexpr std::int64_t PictureKeepFrames = 30;
    // Drawn frames in a row that asked for a picture at the same biggest size, before it is
    // rasterised at exactly that size (a lifted picture carried about).
    static constexpr int PictureSettleFrames = 3;
    // A picture settling at a size it was rasterised at exactly within the last LoopFrames (a
    // looping look: a breathing button, a pulsing level) waits LoopSettleFrames, so that the
    // short rests of its loop are not rasterised anew in every round.
    static constexpr std::int64_t LoopFrames = 300;
    static constexpr int LoopSettleFrames = 30;
    static constexpr int LoopSideSlack = 3;
    // Partly redrawn frames in a row whose first batches stayed as they were, before those are
    // kept drawn as a backdrop.
    static constexpr int BackdropSettleFrames = 3;
    // Frames in a row a mesh moved unchanged before it is drawn from a picture of itself, the
    // triangles that make one worth it (more are a scene's, which stays where it is), and its
    // biggest side.
    static constexpr int MeshSettleFrames = 3;
    static constexpr int MeshPictureTriangles = 16;
    static constexpr int MeshPictureMostTriangles = 512;
    static constexpr int MeshPictureSide = 1024;
    // Buffers from this size up (a picture of about 90 px and bigger) get memory of their own
    // from the system.
    static constexpr std::size_t OwnMappingBytes = 32u << 10;
    // The heaps the process's threads allocate from: the main thread's, and one for all others.
    static constexpr int ThreadHeaps = 2;
    // The rasters finished on workers and not yet taken by the main thread, at most: they are
    // held twice until then (raster and texture), and the main thread takes them every frame,
    // so a few pictures' worth keeps the workers busy (a scrolled collection held 2 MB more).
    static constexpr std::size_t FinishedBytesLimit = 512u << 10;

    SdlRenderer(RendererPtr renderer, std::filesystem::path assetRoot,
                Fonts fonts = Fonts::Default());
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // ---- engine::Renderer
    glm::ivec2 outputSize() const override;
    engine::TextureInfo Picture(const engine::Sprite& sprite, glm::ivec2 pixelSize) override;
    void Prepare(const engine::Sprite& sprite, glm::ivec2 pixelSize) override;
    // Waits for the pending preparations first when the renderer waits for prepared pictures.
    std::uint64_t AdoptPrepared() override;
    bool preparing() const override { return !m_preparing.empty(); }
    // Keeps the held pictures' rasters while the same screens show; once they changed, what
    // the next two drawn frames do not draw is let go, held or not (a screen that went, the
    // hidden parts of those that stay).
    void HoldPictures(std::span<const engine::Sprite* const> pictures,
                      bool screensChanged) override;
    std::uint64_t replacedTextures() const override { return m_replacedTextures; }
    // `pixelSize` is the font's em size; the texture is one line tall (more with line breaks).
    engine::TextureInfo Text(std::string_view text, float pixelSize, bool bold) override;
    // Rasterises the frame (Rasterise) and notes it handed over (FrameHandedOver); the caller
    // presents.
    void Draw(const engine::DrawList& list) override;
    // Redraws only `region` where the target keeps its pixels between frames (see
    // setKeepsPixels and setKeepsTarget), else the whole frame.
    void DrawRegion(const engine::DrawList& list, const engine::Region& region,
                    std::size_t unchangedBatches) override;
    // Shows what was drawn: the kept target copied to the window, when there is one.
    void Present();
    // Nothing was drawn for a while (a settled scene): the backdrop and the moving layer are
    // freed, to be made again once frames move over a still scene, and so are the pictures no
    // shown screen holds that the last frames did not draw.
    void Rest();
    // Whether a backdrop is kept (see DrawRegion), for tests and figures.
    bool hasBackdrop() const { return m_backdrop != nullptr; }

    // ---- Partial redraws
    // Whether what is drawn to keeps its pixels between frames: the window's surface under
    // SDL's software renderer, or the back buffer of Mesa's software rasterisers.
    void setKeepsPixels(bool value) { m_keepsPixels = value; }
    // A GL back buffer does not: frames are then drawn into a texture of the window's size,
    // kept between frames, which Present copies to the window. Without render targets, frames
    // are drawn whole straight to the window (logged once).
    void setKeepsTarget(bool value) { m_keepsTarget = value; }
    bool keepsPixels() const { return m_keepsPixels || m_keepsTarget; }
    // Whether this is SDL's software renderer, drawing to the window's surface.
    bool software() const { return m_software; }
    // What the last drawn frame changed: the region of a partial redraw, or nothing when the
    // whole target was drawn.
    const std::optional<engine::Region>& drawnRegion() const { return m_drawnRegion; }

    // ---- The two halves of Draw, for a backend that keeps frames to rasterise later
    // Clears with the list's colour and draws its batches.
    void Rasterise(const engine::DrawList& list);
    // A frame's list was taken (drawn or kept): the texts it uses stay cached through the next.
    void FrameHandedOver();

    // ---- Reading back what was drawn (before presenting, on a window)
    // Row by row from the top; empty (and logged) when the renderer cannot read its pixels.
    std::vector<engine::Color32> ReadPixels() const;
    // Writes what was drawn as a PNG file, whole or not at all (the old file stays); false, and
    // one logged line naming the file, on failure.
    bool SavePng(const std::filesystem::path& path) const;

    // ---- Whole frames in strips (SDL's software renderer)
    // A whole frame's leading shapes (its untextured batches: the scenery) are painted by
    // `count` threads at once, each over its own band of the rows, the main thread among them;
    // SDL fills a shape's pixels alike whatever band holds them, so the frame is exactly what
    // one thread draws. `pixels` is the surface the renderer draws on; without one, the
    // renderer's window's surface. A count of 1 paints them on the main thread alone.
    void setStrips(int count, SDL_Surface* pixels = nullptr) {
        m_stripCount = count;
        if (pixels != nullptr) {
            m_surface = pixels;
        }
    }
    // The surface SDL's software renderer draws on, when it is not a window's (the renderer
    // then blends its moving layer straight onto it, see NoteMovingLayer).
    void setSurface(SDL_Surface* pixels) { m_surface = pixels; }
    // How many times a moving layer was blended from its composed picture so far, for tests.
    std::uint64_t layerBlends() const { return m_layerBlends; }
    // How many batches the composed moving layer holds now (0: none), for tests.
    std::size_t layerBatches() const { return m_layer.pixels ? m_layer.end - m_layer.first : 0; }
    // How many times the backdrop was made from the last frame on the pixels drawn to (see
    // BackdropFromLastFrame), for tests.
    std::uint64_t backdropCopies() const { return m_backdropCopies; }

    // Whether Picture waits for a picture that is being prepared (repeatable frames) or draws
    // what the cache has meanwhile (no stall). It does not wait unless set.
    void setWaitForPreparedPictures(bool value) { m_waitForPrepared = value; }
    // Waits until every prepared picture is ready and turned into a texture.
    void FinishPreparing();
    int preparingCount() const { return static_cast<int>(m_preparing.size()); }

    SDL_Renderer& native() { return *m_renderer; }
    // How many times a vector picture was rasterised so far, for tests of the cache.
    int rasterisationCount() const { return m_rasterisations; }
    // Wall-clock seconds spent rasterising frames so far, for figures.
    double rasteriseSeconds() const { return m_rasteriseSeconds; }
    std::size_t cachedTextCount() const { return m_texts.size(); }
    // The pictures with a raster now.
    std::size_t cachedPictureCount() const;
    // The rasters now, of all pictures.
    std::size_t cachedRasterCount() const;
    // The pictures with a raster now that a shown screen holds.
    std::size_t heldPictureCount() const;
    // The bytes of the cached pictures' rasters.
    std::size_t cachedPictureBytes() const { return m_pictureBytes; }
    void setPictureCacheBytes(std::size_t bytes) { m_pictureCacheBytes = bytes; }

private:
    // One raster of a picture, and what the frames asked of it.
    struct Raster {
        engine::TextureInfo info;  // no handle: none made, or let go
        // The handle of the raster let go, whose id the next one takes (its texture's slot
        // stays, so that making it again allocates nothing).
        engine::TextureHandle released;
        int side = 0;  // the longest side; 0 without a raster
        // The biggest size asked in the frame being drawn and in the one before, and for how
        // many frames running it stayed the same.
        glm::ivec2 asked{0, 0};
        glm::ivec2 askedBefore{0, 0};
        std::int64_t askedFrame = -1;
        int steadyFrames = 0;
        std::int64_t lastUse = 0;
        std::size_t bytes = 0;
        // How many asks it served in the frame `servedFrame` and in the frame before it: two
        // graphics showing it at once (a silhouette under its picture).
        std::int64_t servedFrame = -1;
        int served = 0;
        int servedBefore = 0;
        // Its last rasters at a settled size: their sides and the drawn frames that made them.
        std::array<int, 4> settledSides{};
        std::array<std::int64_t, 4> settledFrames{};
        std::size_t nextSettled = 0;
    };
    // A picture once asked for: kept for the whole run (its name and its SVG text, a few
    // hundred bytes for each picture of the game), so that a picture shown again allocates
    // nothing; what comes and goes are its rasters.
    struct PictureEntry {
        std::unique_ptr<SvgPicture> svg;  // empty for a PNG or a missing picture
        bool broken = false;              // cannot be loaded; logged once
        // Rasterised ahead of the first frame at a size guessed before the frame was built.
        bool madeAhead = false;
        // Equal to m_holdMark while a shown screen holds it (see HoldPictures).
        std::uint64_t heldMark = 0;
        // A vector picture shown at clearly different sizes at once (a lifted picture over its
        // silhouette) has a raster per size, so that the still ones keep theirs.
        std::array<Raster, RastersPerPicture> rasters;
        bool rasterised() const {
            return std::any_of(rasters.begin(), rasters.end(),
                               [](const Raster& r) { return static_cast<bool>(r.info.handle); });
        }
    };
    struct TextKey {
        std::string text;
        int pixelSize = 0;
        bool bold = false;
        bool operator==(const TextKey&) const = default;
    };
    struct TextKeyHash {
        std::size_t operator()(const TextKey& key) const;
    };
    struct TextEntry {
        engine::TextureInfo info;
        std::int64_t lastUse = 0;
    };

    // A picture rasterised by a worker: the document and the raster, or why it failed. Once
    // taken into use it is kept as a spare for the next request, whose texts then fit in the
    // storage it has.
    struct Prepared {
        std::string name;
        std::string file;
        glm::ivec2 asked{0, 0};
        int side = 0;  // the raster's longest side, once rasterised
        std::unique_ptr<SvgPicture> svg;
        // The cache's own document of a picture read before, rasterised as it is rather than
        // read again; it stays while the renderer does (an entry's document is never replaced).
        const SvgPicture* known = nullptr;
        SurfacePtr surface;
        std::string error;
    };

    // Reads the picture into `entry` and rasterises it for `pixelSize`; marks it broken (and
    // logs why) when it cannot be loaded.
    void LoadPicture(const std::string& name, glm::ivec2 pixelSize, PictureEntry& entry);
    // The raster side a vector picture loaded for a request of `pixelSize` gets.
    int FirstSide(glm::dvec2 natural, glm::ivec2 pixelSize) const;
    // A PNG file as a straight-alpha ARGB8888 surface; empty, with `error` naming the file,
    // when it cannot be read.
    static SurfacePtr ReadPng(const std::filesystem::path& file, std::string& error);
    // Notes the raster used by the frame being built and counts it in the cache.
    engine::TextureInfo Use(Raster& raster);
    // The raster of a vector picture that shows `pixelSize`: the smallest one big enough, else
    // the biggest (to grow), or a raster of its own when the last drawn frame showed the
    // biggest more than once (a lifted picture over its silhouette and ghost).
    Raster& RasterFor(PictureEntry& entry, glm::ivec2 pixelSize);
    // Whether the picture has a bigger raster than this one now.
    static bool BelowAnother(const PictureEntry& entry, const Raster& raster);
    // Whether graphics other than the one asking now showed the raster in the last drawn frame.
    bool Shared(const Raster& raster) const;
    // Lets go of the rasters the last drawn frame did not draw.
    void LetGoOfUndrawn();
    // Lets a raster go, keeping its handle's id for the next one.
    void Release(Raster& raster);
    // The key a picture's shadow is cached under, in kept storage.
    const std::string& ShadowKey(const std::string& name);
    // ---- Soft shadows (SdlRendererShadow.cpp): cached beside the pictures, under their own
    // key, and made again only when the picture is asked for bigger than the shadow has it.
    engine::TextureInfo ShadowPicture(const std::string& name, glm::ivec2 pixelSize);
    // The picture's shape at `size` (the size of the raster the shadow goes with).
    SurfacePtr ShapeOf(const std::string& name, glm::ivec2 size);
    // On SDL's software renderer, a shadow drawn with one tint (the usual case: dark and
    // see-through) is drawn from a copy of it tinted once, in every frame, whole or partial:
    // SDL copies a tinted picture pixel by pixel through its general blitter, and a plain one
    // several times faster. Leaves the copies to draw in m_batchTextures, the batches'
    // vertices white.
    void TintShadows(const engine::DrawList& list);
    void Work(std::stop_token stop);
    // Loads and rasterises a queued picture, on a worker or on the main thread while it waits.
    void Make(Prepared& job) const;
    // Hands a made picture to the main thread; called with the jobs' lock held.
    void Finished(Prepared job);
    // A job to fill in: a spare one when there is one.
    Prepared SpareJob();
    // Turns finished rasters into textures; with `wait`, first waits for `name` (or, when it is
    // empty, for all).
    void Adopt(const std::string& name, bool wait);
    void TakeIntoUse(std::vector<Prepared>& finished);
    bool RasteriseSvg(const std::string& name, PictureEntry& entry, Raster& raster, int side);
    // Notes that a frame asks for the raster at `pixelSize`; the exact side for the biggest
    // size the last frames asked for alike, once they have settled, else 0.
    int SettledSide(Raster& raster, glm::dvec2 natural, glm::ivec2 pixelSize) const;
    // Keeps a texture in `slot` under `reuse`'s id with the next generation, or under a new id.
    engine::TextureHandle Keep(TexturePtr texture, engine::TextureHandle reuse = {},
                               std::size_t slot = 0);
    // The texture a handle draws: its own raster, else what its picture has now (a frame built
    // before a raster was replaced; the next frame draws the new one); none once let go.
    SDL_Texture* TextureOf(engine::TextureHandle handle) const;
    // The handle a raster of the picture takes: its own, or the id the picture's rasters have.
    static engine::TextureHandle Reused(const PictureEntry& entry, const Raster& raster);
    // `kind` and `name` only make the message when SDL refuses, so that a raster turned into a
    // texture allocates nothing of its own.
    TexturePtr MakeTexture(SDL_Surface& surface, std::string_view kind, std::string_view name = {});
    TTF_Font* Font(bool bold);
    // ---- Drawing
    void ConvertVertices(const engine::DrawList& list);
    // On GL, every vertex moves down by a sixty-fourth of a pixel, so that no edge lies on a
    // row of pixel centres. SDL draws to the window with rows counted from the bottom and to
    // a texture (the kept backdrop) from the top, and GL gives a pixel centre on an edge to
    // one side only, by the edge's direction: an edge on a centre (text centred on a half
    // pixel) covered a row in one and not in the other, so a region filled from the backdrop
    // differed from the same scene drawn straight to the window.
    void MoveOffPixelCentres();
    // On SDL's software renderer, a picture drawn upright within a pixel of its raster's size
    // is drawn at exactly that size on whole pixels: SDL then copies it without scaling (a
    // scaled copy is stretched into a temporary surface first, every time). It moves by less
    // than the changed region's margin, so partial and whole redraws still agree.
    void SnapWholeCopies(const engine::DrawList& list, const engine::DrawBatch& batch);
    // On SDL's software renderer, a mesh that moves without changing shape (a lifted
    // picture's soft shadow at its feet) is drawn from a picture of itself once it has moved
    // for MeshSettleFrames frames, on whole pixels: SDL shades a triangle pixel by pixel, and
    // copies a picture several times faster. Whole and partial frames alike, so they agree.
    void DrawMovingMeshesAsPictures(const engine::DrawList& list);
    // The mesh picture's texture: `shape` drawn with its top-left corner at `low`.
    TexturePtr MeshTexture(const std::vector<SDL_Vertex>& shape, glm::ivec2 low, glm::ivec2 size);
    // A transparent texture to draw a picture of some triangles into, made the render target;
    // empty when there is no memory for it.
    TexturePtr ClearPicture(glm::ivec2 size);
    // The vertices moved so that `low` is their picture's top-left corner.
    static void MoveBack(std::vector<SDL_Vertex>& vertices, glm::ivec2 low);
    // ---- The moving layer (SdlRendererLayer.cpp), on SDL's software renderer: the first run
    // of two or more batches that moved alike since the last drawn frame, keeping their look (a
    // lifted picture with its light and shadows), is composed once into one picture with
    // premultiplied alpha after MeshSettleFrames frames, and then blended from it straight onto
    // the surface while it moves by whole pixels; it blends over anything as its batches would,
    // to within a few levels of rounding. Whole and partial frames alike, so they agree.
    void NoteMovingLayer(const engine::DrawList& list);
    bool ComposeLayer(const engine::DrawList& list);
    // Blends the composed layer where it is now, within `region` when there is one; false (its
    // batches are then drawn) when the pixels drawn to cannot be reached.
    bool BlendLayer(const glm::ivec4* region);
    SDL_Surface* SurfaceDrawnTo() const;
    // The part two rectangles (x, y, width, height) share; no width or height when none.
    static glm::ivec4 Overlap(const glm::ivec4& a, const glm::ivec4& b);
    void ClearAndDraw(const engine::DrawList& list, std::size_t batchCount);
    // `area` of the target as the backdrop holds it. On SDL's software renderer its rows are
    // copied as they are into the pixels drawn to: SDL's own copy of a texture moves 8 bytes at
    // a time where rows are not 16-byte aligned (a window's surface), several times slower.
    void FillFromBackdrop(const glm::ivec4& area);
    // All of the list over the whole target, its leading shapes in strips where it can.
    void DrawWhole(const engine::DrawList& list);
    // Clears and paints the list's leading untextured batches in strips (see setStrips) and
    // returns how many batches that was: 0 when they are drawn the usual way.
    std::size_t PaintInStrips(const engine::DrawList& list);
    struct Strip;
    void PaintStrip(const engine::DrawList& list, std::size_t batches, Strip& strip) const;
    static int PaintStripThread(void* strip);
    // Batches [first, end), clipped to `region` when there is one.
    void DrawBatches(const engine::DrawList& list, std::size_t first, std::size_t end,
                     const glm::ivec4* region);
    // Untextured triangles: runs of opaque ones are filled without blending, which SDL's
    // software renderer does in place, rather than through a blended copy of each one's box.
    static void DrawShapes(SDL_Renderer& renderer, const std::vector<SDL_Vertex>& vertices,
                           const int* indices, int count);
    // Leaves in m_culled the batch's triangles that reach into `clip` and returns how many
    // indices they are: a triangle wholly outside draws nothing, yet costs SDL's software
    // renderer its setting up (a scene of thousands, every partly redrawn frame).
    int CullOutside(const engine::DrawList& list, const engine::DrawBatch& batch,
                    const glm::ivec4& clip);
    // The same into `out`, for a strip's thread.
    static int CullOutside(const engine::DrawList& list, const engine::DrawBatch& batch,
                           const glm::ivec4& clip, std::vector<int>& out);
    // `region` grown until it cuts no picture drawn from `first` on: SDL's software renderer
    // draws a picture as a scaled copy, and a copy cut by a clip samples its picture a little
    // differently from a whole one, which would leave seams where a region ends.
    glm::ivec4 WholePictures(const engine::DrawList& list, std::size_t first, glm::ivec4 region,
                             std::size_t end = SIZE_MAX) const;
    // Each rectangle of `region` so grown, merged where they come to overlap.
    engine::Region WholePictures(const engine::DrawList& list, std::size_t first,
                                 const engine::Region& region, std::size_t end = SIZE_MAX) const;
    // Whether the kept target is there at the output's size, as the last frame left it; when
    // it is not, it is made (drawing goes to it) and the frame must be drawn whole.
    bool TargetReady();
    // A texture to draw into, of the format drawn to; empty (and logged) when there is none.
    TexturePtr MakeLayer(glm::ivec2 size, const char* what);
    // How many of the list's first batches the backdrop holds drawn for this frame (0: none),
    // making it anew once they have settled.
    std::size_t UpdateBackdrop(const engine::DrawList& list, std::size_t unchanged);
    // On SDL's software renderer, makes the backdrop hold only its first `keep` batches, which
    // stayed as they were, by drawing them again where the batches after them were drawn in the
    // last frame (the scene need not be drawn again whole when a picture in it changes); false
    // when those places are not known.
    bool ShrinkBackdrop(const engine::DrawList& list, std::size_t keep);
    // On SDL's software renderer, makes the backdrop hold the list's first `keep` batches from
    // the last drawn frame, which the pixels drawn to still show: copied whole, then drawn again
    // without the batches after them where those were (see ShrinkBackdrop). A copy of the
    // window and a small region cost far less than the scenery's thousands of triangles drawn
    // anew. False when that cannot be (another renderer, a big mesh after them, pixels out of
    // reach), and the backdrop is then drawn.
    bool BackdropFromLastFrame(const engine::DrawList& list, std::size_t keep);
    // Whether the last drawn frame's batches [first, end) are small enough that where each was
    // drawn is known.
    bool PlacesKnown(std::size_t first, std::size_t end) const;
    void ForgetBackdrop();
    void EvictTexts();
    // Lets go of the rasters last used before `before` that no shown screen holds (of a held
    // picture, all but its last used), then the oldest while over the budget.
    void EvictPictures(std::int64_t before);
    // Hands the heap's free pages back to the system (rasters are big and short-lived).
    static void ReleaseFreedMemory();
    static std::size_t Bytes(const engine::TextureInfo& info);

    RendererPtr m_renderer;
    std::filesystem::path m_assetRoot;
    Fonts m_fonts;
    bool m_ttfReady = false;
    FontPtr m_regular;
    FontPtr m_bold;
    bool m_fontErrorLogged = false;
    int m_maxRasterSide = MaxRasterSide;

    // The textures by their handle's id: a text's or a picture's, and for a picture split by
    // size its second raster beside the first, each under a generation of its own, so that a
    // graphic going from one raster to the other shows the same picture drawn anew.
    struct TextureSlots {
        std::uint32_t lastGeneration = 0;
        std::array<std::uint32_t, RastersPerPicture> generations{};
        std::array<TexturePtr, RastersPerPicture> textures;
    };
    std::unordered_map<std::uint32_t, TextureSlots> m_textures;
    std::unordered_map<std::string, PictureEntry> m_pictures;
    std::size_t m_pictureBytes = 0;
    std::size_t m_pictureCacheBytes = PictureCacheBytes;
    // EvictPictures' candidates, kept for their memory only (empty between calls): the cache is
    // looked over every few frames.
    struct Evictable {
        std::unordered_map<std::string, PictureEntry>::iterator entry;
        Raster* raster = nullptr;
    };
    std::vector<Evictable> m_evictable;
    std::uint64_t m_holdMark = 1;  // entries start at 0: held by no screen
    int m_letGoFrames = 0;         // drawn frames that still look for screens that went
    std::unordered_map<TextKey, TextEntry, TextKeyHash> m_texts;
    TextKey m_lookup;
    // Kept, so that asking for a cached shadow allocates nothing.
    std::string m_shadowKey;
    engine::Sprite m_shadowOf;
    // Where a shadow is made: the picture's shape, the blurred mask and the blur's working
    // storage, so that making one no bigger than the biggest made before allocates nothing.
    engine::AlphaMask m_shadowShape;
    engine::AlphaMask m_shadowMask;
    engine::SoftShadow::Scratch m_shadowScratch;
    // Shadows by texture, on SDL's software renderer: the mask, and the copy of it tinted as
    // the last frame drew it (see TintShadows), freed once a frame draws it no more (a picture
    // put down); dropped with the shadow's texture.
    struct TintedShadow {
        engine::AlphaMask mask;
        engine::Color32 tint{255, 255, 255, 255};
        TexturePtr texture;
        std::int64_t drawnFrame = -1;
    };
    std::unordered_map<std::uint32_t, TintedShadow> m_tintedShadows;
    // What each batch of the frame being drawn draws instead of its own texture (none: its own).
    std::vector<SDL_Texture*> m_batchTextures;

    // ---- Moving meshes (see DrawMovingMeshesAsPictures): the shapes of the meshes the last
    // drawn frame drew, in the order of their triangles' corners, relative to their first
    // corner; freed (their storage kept for the next) as soon as a frame does not draw them
    struct MeshPicture {
        std::vector<SDL_Vertex> shape;
        engine::Vec2 origin{0, 0};  // where its first corner was last drawn
        int movedFrames = 0;
        std::int64_t drawnFrame = -1;  // -1: free
        TexturePtr texture;
        glm::ivec2 low{0, 0};  // the picture's top-left corner from its first corner
        glm::ivec2 size{0, 0};
    };
    static constexpr std::size_t MeshShapeRoom = 256;  // corners a mesh picture has room for
    std::vector<MeshPicture> m_meshPictures;
    std::vector<SDL_Vertex> m_meshShape;
    // Per batch, where its quad starts in m_meshQuads (-1: the batch draws its own triangles).
    std::vector<int> m_batchQuads;
    std::vector<int> m_meshQuads;
    std::int64_t m_drawCount = 0;
    int m_rasterisations = 0;
    std::uint64_t m_replacedTextures = 0;
    double m_rasteriseSeconds = 0;
    bool m_software = false;  // SDL's software renderer
    bool m_keepsPixels = false;
    std::optional<engine::Region> m_drawnRegion;
    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_culled;
    std::vector<SDL_Vertex> m_meshCorners;  // a mesh picture's corners, moved to its texture
    int m_stripCount = 1;
    std::vector<Strip> m_strips;
    std::vector<SDL_Thread*> m_painters;
    SDL_Surface* m_surface = nullptr;  // none: the window's
    bool m_keepsTarget = false;
    TexturePtr m_target;
    glm::ivec2 m_targetSize{0, 0};

    // ---- The moving layer (see NoteMovingLayer): what each batch of the last two drawn frames
    // drew, the corners of its small ones relative to their first corner
    struct LayerBatch {
        engine::TextureHandle texture;
        SDL_Texture* drawn = nullptr;  // what it drew instead, if anything
        int count = 0;
        bool clipped = false;
        engine::Vec2 origin{0, 0};
        std::size_t corners = 0;  // where its corners start in the frame's list of them
        bool small = false;       // its corners and its box are noted
        engine::Vec2 low{0, 0};
        engine::Vec2 high{0, 0};
    };
    std::vector<LayerBatch> m_layerBatches;
    std::vector<LayerBatch> m_layerBatchesBefore;
    std::vector<engine::DrawVertex> m_layerCorners;
    std::vector<engine::DrawVertex> m_layerCornersBefore;
    struct MovingLayer {
        std::size_t first = 0;
        std::size_t end = 0;                // 0: none
        int steadyFrames = 0;               // below 0: it cannot be composed
        SurfacePtr pixels;                  // composed, premultiplied
        glm::ivec2 low{0, 0};               // where it was composed
        engine::Vec2 composedOrigin{0, 0};  // its first batch's first corner then
        glm::ivec2 at{0, 0};                // where this frame blends it
        bool shown = false;                 // this frame blends it
    };
    MovingLayer m_layer;
    std::vector<SDL_Vertex> m_layerVertices;
    std::uint64_t m_layerBlends = 0;

    // ---- The backdrop: the frame's first batches, while they stay as they are (a still scene
    // under a dragged picture), kept drawn in a texture of the window's size, so that a partial
    // redraw copies them instead of drawing them again
    TexturePtr m_backdrop;
    glm::ivec2 m_backdropSize{0, 0};
    std::size_t m_backdropBatches = 0;  // 0: the backdrop holds nothing of this frame
    std::size_t m_settledBatches = 0;   // the fewest unchanged over the frames settling
    int m_settledFrames = 0;
    bool m_backdropFailed = false;
    std::uint64_t m_backdropCopies = 0;

    // ---- Preparation: names asked for and not yet adopted
    struct Preparing {
        int side = 0;  // the side it is rasterised at
        // A frame was built while it was on a worker, drawing what the cache had instead.
        bool awaited = false;
    };
    std::unordered_map<std::string, Preparing> m_preparing;
    // A screen shown again asks for its pictures again: their entries in m_preparing and their
    // jobs are made from these, so that asking allocates nothing once a screen as full was
    // prepared (main thread only).
    std::vector<decltype(m_preparing)::node_type> m_spareNames;
    std::vector<Prepared> m_spareJobs;
    std::vector<Prepared> m_taking;  // swapped with m_finished, so that both keep their room
    bool m_waitForPrepared = false;
    std::uint64_t m_adopted = 0;  // prepared pictures taken into use that a frame awaited
    std::mutex m_jobsMutex;
    std::condition_variable_any m_jobsChanged;
    std::condition_variable m_jobFinished;
    static constexpr std::size_t JobsInFlight = 128;  // room kept for jobs and their spares
    engine::RingQueue<Prepared> m_jobs;
    std::vector<Prepared> m_finished;
    std::size_t m_finishedBytes = 0;  // of the rasters in m_finished
    std::vector<std::jthread> m_workers;
};

}  // namespace sdl
