/*
 * Turns the map's JSON into a MapData, checking each value as it is read, so a caller gets either
 * a complete map or an exception. The small helpers each take a JSON value, or its parent and a
 * key, together with the field's dotted path, and pass that path on so that a failure deep inside
 * still names the exact spot. Load runs from top to bottom and the order matters: the size and
 * button size must be known before the level spots are tested against them.
 */
#include "scenes/MapData.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/ContentText.h"
#include "scenes/LevelData.h"

namespace {

using Json = nlohmann::json;
constexpr const char* File = "map.json";

// Never returns, so code after a failed check may rely on the rule holding. A message reads like
// "map.json: levels[3]: lies outside the map's size".
[[noreturn]] void Fail(const std::string& field, const std::string& rule) {
    throw ContentError(std::string(File) + ": " + field + ": " + rule);
}

// The result refers into the parsed document, so it is valid only while Load's root lives.
const Json& Member(const Json& object, const char* key, const std::string& field) {
    if (!object.is_object()) {
        Fail(field, "must be an object");
    }
    const auto found = object.find(key);
    if (found == object.end()) {
        Fail(field.empty() ? key : field + "." + key, "missing");
    }
    return *found;
}

std::string Join(const std::string& field, const char* key) {
    return field.empty() ? std::string(key) : field + "." + key;
}

// The type test must come first: get<double> throws the JSON library's own exception on a
// non-number, and Load no longer catches that after parsing.
float Number(const Json& value, const std::string& field) {
    if (!value.is_number() || !std::isfinite(value.get<double>()) ||
        std::fabs(value.get<double>()) > 1e6) {
        Fail(field, "must be a number between -1000000 and 1000000");
    }
    return static_cast<float>(value.get<double>());
}

engine::Vec2 Point(const Json& value, const std::string& field) {
    if (!value.is_array() || value.size() != 2) {
        Fail(field, "must be a point [x, y]");
    }
    return {Number(value[0], field + "[0]"), Number(value[1], field + "[1]")};
}

float Positive(const Json& object, const char* key, const std::string& field) {
    const float value = Number(Member(object, key, field), Join(field, key));
    // Tested after narrowing to float, so a tiny value such as 1e-60, which becomes 0, is refused
    // too.
    if (!(value > 0)) {
        Fail(Join(field, key), "must be greater than 0");
    }
    return value;
}

engine::Color Colour(const Json& object, const char* key, const std::string& field) {
    const Json& value = Member(object, key, field);
    const auto color = engine::ContentText::ParseHexColor(
        value.is_string() ? value.get<std::string>() : std::string());
    if (!color) {
        Fail(Join(field, key), "must be a colour written #RRGGBB");
    }
    return *color;
}

// Refuses capitals, dots and slashes, so a name carries no extension or folder: "sun-2" passes,
// "sun.svg" does not.
bool IsName(const std::string& text) {
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) {
            return false;
        }
    }
    return true;
}

// The map is centred on the origin, so half the size is the limit each way, edge included: at
// width 1000, x may run from -500 to 500.
bool Inside(engine::Vec2 point, engine::Vec2 size) {
    return std::fabs(point.x) <= size.x / 2 && std::fabs(point.y) <= size.y / 2;
}

}  // namespace

// Keeps chapter order, and a picture used twice is listed twice.
std::vector<std::string> MapData::Pictures() const {
    std::vector<std::string> pictures;
    for (const MapChapter& chapter : chapters) {
        for (const MapDecoration& decoration : chapter.decorations) {
            pictures.push_back(decoration.picture);
        }
    }
    return pictures;
}

// Equal bands: a map 1200 wide with 3 chapters gives width 400, and index 1 starts at -600 + 400 =
// -200. Without chapters the one band is the whole map, which avoids dividing by zero. The index
// is not checked.
engine::Rect MapData::ChapterRegion(int index) const {
    const float width = chapters.empty() ? size.x : size.x / static_cast<float>(chapters.size());
    return {-size.x / 2 + width * static_cast<float>(index), -size.y / 2, width, size.y};
}

MapData MapData::Load(const std::filesystem::path& contentDirectory) {
    std::ifstream in(contentDirectory / File, std::ios::binary);
    if (!in) {
        throw ContentError(std::string(File) +
                           ": cannot be read; the game's content folder is incomplete");
    }
    Json root;
    try {
        root = Json::parse(in);
    } catch (const Json::exception& error) {
        throw ContentError(std::string(File) +
                           ": not valid JSON: " + engine::ContentText::JsonError(error));
    }

    MapData map;
    map.size = Point(Member(root, "size", ""), "size");
    if (!(map.size.x > 0 && map.size.y > 0)) {
        Fail("size", "must be greater than 0 in both directions");
    }
    map.buttonSize = Positive(root, "button", "");
    const Json& path = Member(root, "path", "");
    map.pathWidth = Positive(path, "width", "path");
    map.walkedWidth = Positive(path, "walkedWidth", "path");
    map.pathColor = Colour(path, "color", "path");
    map.walkedColor = Colour(path, "walkedColor", "path");

    const Json& levels = Member(root, "levels", "");
    if (!levels.is_array() || levels.empty()) {
        Fail("levels", "must list the spots of the level buttons, [x, y] each");
    }
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string field = "levels[" + std::to_string(i) + "]";
        const engine::Vec2 spot = Point(levels[i], field);
        if (!Inside(spot, map.size)) {
            Fail(field, "lies outside the map's size");
        }
        // Comparing with earlier spots covers each pair once. Touching is allowed: with a button
        // size of 100, centres 100 apart pass and 99 fail.
        for (std::size_t j = 0; j < i; ++j) {
            if (glm::length(spot - map.levelSpots[j]) < map.buttonSize) {
                Fail(field, "overlaps the button of levels[" + std::to_string(j) +
                                "]; keep spots at least the button's size apart");
            }
        }
        map.levelSpots.push_back(spot);
    }

    const Json& chapters = Member(root, "chapters", "");
    if (!chapters.is_array() || chapters.empty()) {
        Fail("chapters", "must list the chapters' regions");
    }
    for (std::size_t c = 0; c < chapters.size(); ++c) {
        const std::string field = "chapters[" + std::to_string(c) + "]";
        MapChapter chapter;
        chapter.ground = Colour(chapters[c], "ground", field);
        const Json& decorations = Member(chapters[c], "decorations", field);
        if (!decorations.is_array()) {
            Fail(field + ".decorations", "must be an array");
        }
        for (std::size_t d = 0; d < decorations.size(); ++d) {
            const std::string where = field + ".decorations[" + std::to_string(d) + "]";
            MapDecoration decoration;
            // A picture that is not a string becomes an empty name, which IsName refuses.
            const Json& picture = Member(decorations[d], "picture", where);
            decoration.picture = picture.is_string() ? picture.get<std::string>() : std::string();
            if (!IsName(decoration.picture)) {
                Fail(where + ".picture", "must be a picture's name (a-z, 0-9 and -)");
            }
            decoration.position = Point(Member(decorations[d], "at", where), where + ".at");
            decoration.size = Positive(decorations[d], "size", where);
            // Tilt is optional and stays 0 when absent, but an explicit null fails in Number.
            // Member has already proved that the decoration is an object.
            if (const auto tilt = decorations[d].find("tilt"); tilt != decorations[d].end()) {
                decoration.tilt = Number(*tilt, where + ".tilt");
            }
            chapter.decorations.push_back(std::move(decoration));
        }
        map.chapters.push_back(std::move(chapter));
    }
    return map;
}
