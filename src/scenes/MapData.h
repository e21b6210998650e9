// The map's design, from `map.json` in the content folder: its size, the spots of the level
// buttons in order of play, the path's look, and the chapters' regions (bands across the map,
// left to right, in chapter order) with their ground colours and decorations. MapData::Load
// checks every rule the map relies on and throws one ContentError naming the file and the
// field of the first broken one. The number of spots is how many levels the map can show.
// Coordinates are map units from the map's centre, y up; the map is scaled to fit the screen.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

struct MapDecoration {
    std::string picture;
    engine::Vec2 position{0, 0};
    float size = 0;
    float tilt = 0;  // degrees, counter-clockwise
};

struct MapChapter {
    engine::Color ground{1, 1, 1, 1};
    std::vector<MapDecoration> decorations;
};

struct MapData {
    engine::Vec2 size{0, 0};
    float buttonSize = 0;  // the level buttons' diameter
    float pathWidth = 0;
    float walkedWidth = 0;
    engine::Color pathColor{1, 1, 1, 1};
    engine::Color walkedColor{1, 1, 1, 1};
    std::vector<engine::Vec2> levelSpots;
    std::vector<MapChapter> chapters;

    int spotCount() const { return static_cast<int>(levelSpots.size()); }
    // Every decoration's picture, for the build and the checks.
    std::vector<std::string> Pictures() const;
    // The region of chapter `index` (0-based) in map units, lower-left corner first.
    engine::Rect ChapterRegion(int index) const;

    // Reads `map.json` from `contentDirectory`; throws ContentError.
    static MapData Load(const std::filesystem::path& contentDirectory);
};
