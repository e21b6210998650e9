// The levels of the game as the content files describe them: `levels.json` (every level in
// order of play with its saved name, chapter, theme, colour, slot count and pictures in dealing
// order) and `layouts.json` (for every level, the slots and silhouettes of its tablet, phone and
// wide boards). LevelCatalog::Load reads both from the content folder at start-up, before any
// scene is assembled, and checks every rule a board relies on; the first broken one stops the
// game with one ContentError naming the file, the level and the field, so that a designer's
// mistake never reaches a child. The types are plain values: the scene assembly copies what it
// needs into the boards, and nothing here is kept across frames.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

// The board a layout is made for, chosen by the aspect ratio of the screen's safe area.
enum class BoardShape { TABLET, PHONE, WIDE };

// A slot or silhouette rectangle by its centre and size, in board units: the board's origin is
// its centre, y is up, and the board is 640 units tall.
struct LayoutRect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;

    // The same rectangle by its lower-left corner, as element rectangles take it.
    engine::Rect rect() const { return {x - w / 2, y - h / 2, w, h}; }
    engine::Vec2 center() const { return {x, y}; }
    engine::Vec2 size() const { return {w, h}; }
};

// One prepared layout of a level: silhouette i shows picture i; the slots are dealt in order.
struct LevelLayout {
    std::vector<LayoutRect> sources;
    std::vector<LayoutRect> destinations;
    std::vector<std::string> pictures;

    // --- The boards' geometry, shared by the checks, the layout tool's rules and the scenes
    static constexpr float BoardHeight = 640;
    // The board's return button covers this square at its top-left corner.
    static constexpr float ReturnButtonSize = 120;
    // The shorter side of a silhouette is at least this, for a child's finger.
    static constexpr float MinSilhouetteSize = 100;
    // The widest screens a wide layout is made to look right on: 21:9 phones and monitors.
    static constexpr float WidestAspect = 2.4f;
    // The wooden tray under the slots stands this far around them, and it is on the board like
    // everything else: its rim must not meet the screen's edge.
    static constexpr float TrayPadding = 18;

    // The screen shapes (width to height) a layout is chosen for, by the boards' default
    // thresholds, and on each of which it must fit unscaled, a margin inside the board and clear
    // of the return button: tablet from 4:3 up to the phone threshold, phone up to the wide
    // threshold, wide up to WidestAspect. A layout fits every wider screen too, because it is
    // centred; on a narrower one (a portrait or square window) the board scales it down.
    struct AspectRange {
        float narrowest;
        float widest;
    };
    static AspectRange Aspects(BoardShape shape);
    // A board of the given aspect, BoardHeight tall.
    static engine::Vec2 BoardSize(float aspect);
    // In board units, like the layout's rectangles.
    static engine::Rect ReturnButtonRect(engine::Vec2 boardSize);
    // The tray around `slots` (at least one), in board units.
    static engine::Rect TrayRect(const std::vector<LayoutRect>& slots);
};

struct LevelData {
    std::string name;  // its key in the saved progress: never changes once shipped
    int chapter = 0;   // 1-based; levels of one chapter follow each other
    std::string theme;
    engine::Color color;                // background and map marker colour, opaque
    std::vector<std::string> pictures;  // in dealing order
    int slotCount = 0;
    LevelLayout tablet;
    LevelLayout phone;
    LevelLayout wide;

    const LevelLayout& layout(BoardShape shape) const;
};

// Why the content could not be loaded, in one line: "<file>: <level>: <field>: <broken rule>".
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LevelCatalog {
    std::vector<LevelData> levels;  // in order of play
    std::filesystem::path levelsFile;

    // Every picture of every level in order of play: the collection's cells, in order.
    std::vector<std::string> CollectionPictures() const;

    // Reads `levels.json` and `layouts.json` from `contentDirectory`; throws ContentError.
    static LevelCatalog Load(const std::filesystem::path& contentDirectory);

    // --- Checks against the rest of the game, run at start-up after Load; throw ContentError.
    // Every picture of every level has its file `<name>.svg` in `pictureDirectory`.
    void CheckPictureFiles(const std::filesystem::path& pictureDirectory) const;
    // The map has a place for every level: `places` is the number of its level spots.
    void CheckMapPlaces(int places) const;
};
