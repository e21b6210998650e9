// tandora_layout: writes the slots and silhouettes of every level, for the tablet, phone and wide
// boards, from the level list. A designer runs it when levels or their pictures change and may
// then adjust the result by hand; the build never runs it, so hand edits stay. See README.md.

#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LayoutGenerator.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* Usage =
    "usage: tandora_layout [--level NAME] LEVELS_JSON LAYOUTS_JSON\n"
    "  Writes LAYOUTS_JSON with the slots and silhouettes of every level of LEVELS_JSON.\n"
    "  --level NAME  remakes that level only and keeps the others as they are in LAYOUTS_JSON\n"
    "                (so hand-made changes to them survive).\n";

// One entry of the level list. The order of pictures matters: Generate makes one silhouette per
// picture in this order, and LevelJson pairs them by index.
struct Level {
    std::string name;
    std::vector<std::string> pictures;
    int slots = 0;
};

// Parses a whole file. Both failures, a file that does not open and text that does not parse, are
// thrown with the file's path in front, because main prints only the exception's text.
Json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error(file.string() + ": cannot be read");
    }
    try {
        return Json::parse(in);
    } catch (const Json::parse_error& error) {
        throw std::runtime_error(file.string() + ": not valid JSON: " + error.what());
    }
}

// Returns the levels in file order, which becomes the order of the output. Only presence and types
// are checked here; Generate rejects counts that cannot work, such as no pictures or more slots
// than pictures.
std::vector<Level> ReadLevels(const std::filesystem::path& file) {
    const Json root = ReadJson(file);
    if (!root.contains("levels") || !root["levels"].is_array()) {
        throw std::runtime_error(file.string() + ": levels: must be a list of levels");
    }
    std::vector<Level> levels;
    for (const Json& entry : root["levels"]) {
        Level level;
        try {
            level.name = entry.at("name").get<std::string>();
            level.pictures = entry.at("pictures").get<std::vector<std::string>>();
            level.slots = entry.at("slots").get<int>();
        } catch (const Json::exception& error) {
            // The failing entry has not been added yet, so size() + 1 is its position counted from
            // one: a bad third entry is reported as "level 3".
            throw std::runtime_error(file.string() + ": level " +
                                     std::to_string(levels.size() + 1) +
                                     ": needs a name, pictures and slots (" + error.what() + ")");
        }
        levels.push_back(std::move(level));
    }
    return levels;
}

// Stores a whole value as an integer, so that 120.0 is written as 120 and not 120.0. The 1e9 limit
// keeps the cast within range; fractions and larger values stay doubles.
Json Number(double value) {
    if (value == std::floor(value) && std::abs(value) < 1e9) {
        return static_cast<long long>(value);
    }
    return value;
}

// Pass a null picture for a slot, which gets no "picture" key. The ordered JSON type writes keys
// as they are inserted, so the picture's name leads its line.
Json RectJson(const LayoutGenerator::Rect& rect, const std::string* picture) {
    Json json = Json::object();
    if (picture != nullptr) {
        json["picture"] = *picture;
    }
    json["x"] = Number(rect.x);
    json["y"] = Number(rect.y);
    json["w"] = Number(rect.w);
    json["h"] = Number(rect.h);
    return json;
}

// Builds a level from scratch for each board shape. Generate throws when the pictures do not fit,
// and that ends the run with no file written.
Json LevelJson(const Level& level) {
    Json json = Json::object();
    json["name"] = level.name;
    for (const LayoutGenerator::Board& board : LayoutGenerator::Boards()) {
        const auto layout = LayoutGenerator::Generate(
            board, level.name, static_cast<int>(level.pictures.size()), level.slots);
        const std::string problem = LayoutGenerator::Check(board, layout);
        if (!problem.empty()) {
            // Check's text begins with the rectangle's key, so the parts join into a path such as
            // "phone.destinations[3] overlaps destinations[1]".
            throw std::logic_error(level.name + ": " + board.name + "." + problem +
                                   ": the generator broke its own rules");
        }
        Json sources = Json::array();
        for (const auto& rect : layout.sources) {
            sources.push_back(RectJson(rect, nullptr));
        }
        Json destinations = Json::array();
        for (std::size_t i = 0; i < layout.destinations.size(); ++i) {
            destinations.push_back(RectJson(layout.destinations[i], &level.pictures[i]));
        }
        // The library reads a braced list of pairs that each begin with a string as an object, so
        // this gives two keys and not nested arrays.
        json[board.name] = {{"sources", sources}, {"destinations", destinations}};
    }
    return json;
}

// One rectangle to a line, so that the file stays short and a designer finds a silhouette by
// its picture's name.
std::string Format(const Json& layouts) {
    std::ostringstream out;
    // Keys go through Json(key).dump() to be quoted and escaped, so a name holding a quotation
    // mark still gives valid JSON.
    auto inline_object = [](const Json& object) {
        std::string text = "{";
        bool first = true;
        for (const auto& [key, value] : object.items()) {
            text += (first ? "" : ", ") + Json(key).dump() + ": " + value.dump();
            first = false;
        }
        return text + "}";
    };
    out << "{\n  \"levels\": [\n";
    // Indexing a const Json does not create a missing key, so the caller must pass an object that
    // has "levels"; main does.
    const Json& levels = layouts["levels"];
    for (std::size_t l = 0; l < levels.size(); ++l) {
        const Json& level = levels[l];
        out << "    {\n";
        std::size_t field = 0;
        for (const auto& [key, value] : level.items()) {
            out << "      " << Json(key).dump() << ": ";
            if (value.is_object()) {
                out << "{\n";
                std::size_t part = 0;
                for (const auto& [partKey, rects] : value.items()) {
                    out << "        " << Json(partKey).dump() << ": [\n";
                    for (std::size_t r = 0; r < rects.size(); ++r) {
                        // A kept level may hold hand edits, so an element that is not an object is
                        // written as it stands.
                        out << "          "
                            << (rects[r].is_object() ? inline_object(rects[r]) : rects[r].dump())
                            << (r + 1 < rects.size() ? ",\n" : "\n");
                    }
                    // JSON allows no comma after the last item. With two parts, the counter
                    // reaches 1 after the first, which gets a comma, and 2 after the second, which
                    // gets none.
                    out << "        ]" << (++part < value.size() ? ",\n" : "\n");
                }
                out << "      }";
            } else {
                out << value.dump();
            }
            out << (++field < level.size() ? ",\n" : "\n");
        }
        out << "    }" << (l + 1 < levels.size() ? ",\n" : "\n");
    }
    out << "  ]\n}\n";
    return out.str();
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    // Through a temporary file, so that a failed run never leaves half a layouts file.
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Buffered text may reach the disk only at the flush, so a full disk shows up here, before
        // the old file is replaced.
        if (!out.flush()) {
            throw std::runtime_error(temporary.string() + ": cannot be written");
        }
    }
    // The inner block has closed the stream by now. The temporary file sits beside the target, so
    // the rename stays within one directory.
    std::filesystem::rename(temporary, file);
}

}  // namespace

// Returns 0 on success or for help, 1 when reading, generating or writing fails, and 2 for a wrong
// command line.
int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string onlyLevel;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--help" || arguments[i] == "-h") {
            std::cout << Usage;
            return 0;
        }
        // A final --level with no name after it fails this test and is reported below as an
        // unknown option.
        if (arguments[i] == "--level" && i + 1 < arguments.size()) {
            onlyLevel = arguments[++i];
        } else if (!arguments[i].empty() && arguments[i][0] == '-') {
            std::cerr << "tandora_layout: unknown option " << arguments[i] << "\n" << Usage;
            return 2;
        } else {
            files.push_back(arguments[i]);
        }
    }
    if (files.size() != 2) {
        std::cerr << Usage;
        return 2;
    }
    const std::filesystem::path levelsFile = files[0];
    const std::filesystem::path layoutsFile = files[1];

    try {
        const std::vector<Level> levels = ReadLevels(levelsFile);
        // With --level, the other levels keep their layouts from the existing file.
        std::map<std::string, Json> kept;
        if (!onlyLevel.empty()) {
            bool known = false;
            for (const Level& level : levels) {
                known = known || level.name == onlyLevel;
            }
            // A mistyped name stops here; otherwise no level would match it and the run would
            // appear to succeed.
            if (!known) {
                throw std::runtime_error(levelsFile.string() + ": has no level " + onlyLevel);
            }
            if (std::filesystem::exists(layoutsFile)) {
                for (const Json& entry : ReadJson(layoutsFile).value("levels", Json::array())) {
                    if (entry.contains("name") && entry["name"].is_string()) {
                        kept[entry["name"].get<std::string>()] = entry;
                    }
                }
            }
        }
        Json layouts = {{"levels", Json::array()}};
        for (const Level& level : levels) {
            const auto old = kept.find(level.name);
            // Order and membership come from the level list: a kept level that is no longer listed
            // is dropped, and a listed one without an old layout is generated even when --level
            // names another.
            if (!onlyLevel.empty() && level.name != onlyLevel && old != kept.end()) {
                layouts["levels"].push_back(old->second);
            } else {
                layouts["levels"].push_back(LevelJson(level));
            }
        }
        // Reached only once every level is ready, so an earlier exception leaves the existing
        // layouts untouched.
        WriteFile(layoutsFile, Format(layouts));
    } catch (const std::exception& error) {
        std::cerr << "tandora_layout: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
