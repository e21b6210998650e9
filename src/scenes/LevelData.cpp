/*
 * Reads levels.json and layouts.json into a LevelCatalog and refuses content that breaks the rules
 * of a board. The levels are parsed first, because the layouts are matched to them by name and the
 * number of rectangles expected comes from each level's slots and pictures. A layout is stored in
 * its level only after its geometry has been checked. A broken rule ends in Where::Fail, which
 * throws a ContentError, so the first one found stops the load and no half-filled catalog is
 * returned. The checks of picture files and map places run later, on a finished catalog, and
 * report against the levels file it remembers.
 */
#include "scenes/LevelData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/ContentText.h"
#include "engine/core/OneLine.h"
#include "game/BoardFitter.h"
#include "game/GameControllerSettings.h"

namespace {

using Json = nlohmann::json;

// A rectangle may touch the board's edge or another rectangle; this much slack lets a designer
// write 426.67 for the tablet's edge at 426.666...
constexpr float Tolerance = 0.01f;

// Ties a board shape to its key in layouts.json; the same word names the shape in messages.
struct Shape {
    BoardShape shape;
    const char* name;
};
// ParseLayouts walks this table for every level, so a shape listed here is one that each level
// must have a layout for.
constexpr Shape Shapes[] = {
    {BoardShape::TABLET, "tablet"}, {BoardShape::PHONE, "phone"}, {BoardShape::WIDE, "wide"}};

// No message repeats more of a value than a reader can take in at a glance.
std::string Shortened(std::string text, std::size_t maxShown = 60) {
    return engine::OneLine(std::move(text), maxShown);
}

// Strings here are built by appending: a literal prepended to a temporary (`"\"" + f()`)
// inlines an overlap branch of std::string::insert that GCC 12 flags with a false -Wrestrict in
// optimised builds.
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    quoted += Shortened(text);
    quoted += '"';
    return quoted;
}

// A stream prints up to six significant digits and no trailing zeros, so a message shows
// 426.666667 as 426.667 and 640 as 640, where std::to_string would give 640.000000.
std::string Number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Indexes count from 0, as in the parsed list: field "pictures" and index 2 give "pictures[2]",
// the third picture.
std::string Indexed(const std::string& field, std::size_t index) {
    return field + "[" + std::to_string(index) + "]";
}

// Where a check is: the file, then the level once it is known. Fail throws the one message.
class Where {
public:
    explicit Where(std::string file) : m_file(std::move(file)) {}

    // Returns a new Where for the same file and leaves this one as it was. The level replaces any
    // earlier one rather than nesting under it, so a caller can start with "levels[3]" and switch
    // to the saved name once that is known.
    Where Level(const std::string& level) const {
        Where where(m_file);
        where.m_level = Shortened(level);
        return where;
    }
    // Joins file, level, field and rule with ": " and leaves out an empty level or field, so a
    // fault of a whole level passes "" as its field. It never returns, which is why callers go on
    // without an else and may use the checked value right after the call.
    [[noreturn]] void Fail(const std::string& field, const std::string& rule) const {
        std::string message = m_file;
        if (!m_level.empty()) {
            message += ": " + m_level;
        }
        if (!field.empty()) {
            message += ": " + field;
        }
        throw ContentError(message + ": " + rule);
    }

private:
    std::string m_file;
    std::string m_level;
};

// Content files hold a few plain lists and objects; anything nested deeper is broken, and
// stopping there keeps a hostile file from exhausting the stack of whatever walks the value.
constexpr std::size_t MaxDepth = 16;

// A value as a message shows it: a short scalar as written, a list or an object by its kind.
std::string Shown(const Json& value) {
    // Lists and objects are answered before dump is reached, so a big value is never written out
    // in full just to be cut short.
    if (value.is_object()) {
        return "an object";
    }
    if (value.is_array()) {
        return "a list";
    }
    // With the replace handler, bytes that are not valid UTF-8 are substituted; the default
    // handler would throw the library's own exception in place of the message being built.
    return Shortened(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// Builds the value like nlohmann's own parser while it keeps the path to the value being read,
// so that a number out of range or a nesting too deep is named by level and field, and stops
// at MaxDepth.
class ContentParser {
public:
    // The library's builder writes into `root` through a reference, so `root` must outlive the
    // parser. The false turns off the builder's exceptions for parse errors; parse_error below
    // records them instead.
    explicit ContentParser(Json& root) : m_dom(root, false) {}

    // Every scalar goes through Value first, so that the path is up to date, and is then passed on
    // to the builder. Value always returns true, so here the && only sets the order; the result is
    // the builder's.
    bool null() { return Value() && m_dom.null(); }
    bool boolean(bool value) { return Value() && m_dom.boolean(value); }
    bool number_integer(Json::number_integer_t value) {
        return Value() && m_dom.number_integer(value);
    }
    bool number_unsigned(Json::number_unsigned_t value) {
        return Value() && m_dom.number_unsigned(value);
    }
    bool number_float(Json::number_float_t value, const std::string& text) {
        return Value() && m_dom.number_float(value, text);
    }
    bool string(std::string& value) { return Value() && m_dom.string(value); }
    bool binary(Json::binary_t& value) { return Value() && m_dom.binary(value); }
    bool start_object(std::size_t elements) {
        // Container comes first: when it refuses the depth, the builder never sees the object and
        // the false result ends the parse.
        return Container(false) && m_dom.start_object(elements);
    }
    bool key(std::string& value) {
        // The last step belongs to the object being read, since start_object pushed it and every
        // container inside it has been popped again. The new key replaces that of the member
        // before.
        m_path.back().key = value;
        return m_dom.key(value);
    }
    bool end_object() {
        // Each end takes off the step its start pushed, so the path returns to the enclosing
        // container before the next value or key arrives.
        m_path.pop_back();
        return m_dom.end_object();
    }
    bool start_array(std::size_t elements) {
        return Container(true) && m_dom.start_array(elements);
    }
    bool end_array() {
        m_path.pop_back();
        return m_dom.end_array();
    }
    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& e) {
        if (e.id == 406) {  // a number beyond the range of a double
            m_error = {Level(), Field(), "the number " + Shortened(token) + " is out of range"};
        } else {
            m_error = {"", "",
                       "not valid JSON: " + Shortened(engine::ContentText::JsonError(e), 200)};
        }
        // False ends the parse; ReadJson then finds the reason in error().
        return false;
    }

    // What stopped the parse: the level and field (both empty when unknown) and the rule.
    struct Error {
        std::string level;
        std::string field;
        std::string rule;
    };
    const Error& error() const { return m_error; }

private:
    struct Step {
        bool array = false;
        std::size_t count = 0;  // values of the list read so far
        std::string key;        // the object's member being read
    };

    // Called as each value starts.
    bool Value() {
        if (!m_path.empty() && m_path.back().array) {
            // Only lists are counted, since a value in an object is identified by its key.
            ++m_path.back().count;
        }
        return true;
    }
    bool Container(bool array) {
        // The container is itself a value of whatever holds it, so it is counted there before its
        // own step is pushed.
        Value();
        // The path holds the containers already open, so with a limit of 16 the sixteenth is
        // accepted and the seventeenth refused.
        if (m_path.size() >= MaxDepth) {
            m_error = {Level(), Field(),
                       "lists and objects nest more than " + std::to_string(MaxDepth) +
                           " deep; a content file holds only a few levels of them"};
            return false;
        }
        m_path.push_back({array, 0, {}});
        return true;
    }
    std::string Name(std::size_t index) const {
        const Step& step = m_path[index];
        if (!step.array) {
            return Shortened(step.key, 30);
        }
        std::string name = "[";
        name += std::to_string(step.count - 1);
        name += ']';
        return name;
    }
    // Both files list their levels under "levels": levels[i] names the level, the rest the
    // field.
    bool InLevel() const {
        // The document's root must be an object whose current member is "levels", and that member
        // must be a list. With anything else, Level stays empty and Field gives the whole path
        // from the root.
        return m_path.size() >= 2 && !m_path[0].array && m_path[0].key == "levels" &&
               m_path[1].array;
    }
    std::string Level() const { return InLevel() ? "levels" + Name(1) : ""; }
    // Joins the keys with dots and adds list indexes without one. For the width of the fourth
    // silhouette in the third level's tablet layout, Level gives "levels[2]" and the loop,
    // starting at step 2, gives "tablet.destinations[3].w".
    std::string Field() const {
        std::string field;
        for (std::size_t i = InLevel() ? 2 : 0; i < m_path.size(); ++i) {
            const std::string name = Name(i);
            if (!field.empty() && !m_path[i].array) {
                field += ".";
            }
            field += name;
        }
        return Shortened(field, 120);
    }

    nlohmann::detail::json_sax_dom_parser<Json> m_dom;
    // One step for each open list or object, outermost first; the last is the one being read.
    std::vector<Step> m_path;
    Error m_error;
};

// Parses the file through ContentParser and throws when it cannot be opened or the parse stops.
// What comes back is well-formed JSON of limited depth, but its members and their types are still
// for the callers to check.
Json ReadJson(const std::filesystem::path& file, const Where& where) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        where.Fail("", "cannot be read; the game's content folder is incomplete");
    }
    Json root;
    ContentParser parser(root);
    // The result is false both for malformed JSON and when one of the parser's own methods refuses
    // a value, so the two cases are reported alike from error().
    if (!Json::sax_parse(in, &parser)) {
        const ContentParser::Error& error = parser.error();
        (error.level.empty() ? where : where.Level(error.level)).Fail(error.field, error.rule);
    }
    return root;
}

// Saved names and picture names are keys in the saved progress and file names of the build.
bool IsName(const std::string& text) {
    // The characters are compared directly, so the locale plays no part. "cat-2" passes; "Cat",
    // "cat_2" and an empty text do not.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
}

// The result is a reference into `object`, so it must not be kept longer than the parsed document.
const Json& Member(const Json& object, const char* key, const Where& where) {
    const auto found = object.find(key);
    if (found == object.end()) {
        where.Fail(key, "missing");
    }
    return *found;
}

int Integer(const Json& object, const char* key, const Where& where) {
    const Json& value = Member(object, key, where);
    // The test is on how the number was parsed: 3 is accepted, but 3.0 is a floating-point value
    // and refused.
    if (!value.is_number_integer()) {
        where.Fail(key, "must be a whole number, not " + Shown(value));
    }
    // Read through 64 bits, so that a number beyond 32 bits is refused rather than wrapped.
    const bool fits = value.is_number_unsigned()
                          ? value.get<std::uint64_t>() <=
                                static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                          : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                value.get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) {
        where.Fail(key, Shown(value) + " is beyond the whole numbers the game can hold");
    }
    return value.get<int>();
}

std::string Text(const Json& object, const char* key, const Where& where) {
    const Json& value = Member(object, key, where);
    // The type is tested first, because get<std::string>() throws the library's own exception on a
    // value that is not a string.
    if (!value.is_string() || value.get<std::string>().empty()) {
        where.Fail(key, "must be a text that is not empty, not " + Shown(value));
    }
    return value.get<std::string>();
}

engine::Color ParseColor(const Json& object, const Where& where) {
    const Json& value = Member(object, "color", where);
    const auto color = engine::ContentText::ParseHexColor(
        value.is_string() ? value.get<std::string>() : std::string());
    if (!color) {
        where.Fail("color", Shown(value) + " must be \"#RRGGBB\" (six hexadecimal digits)");
    }
    return *color;
}

// Checks one level after another in order of play, comparing each with those before it through the
// two maps and the list built so far. The order of the list becomes the order of the result.
std::vector<LevelData> ParseLevels(const Json& root, const Where& file) {
    // The order of these tests matters: operator[] on a constant value may be used only with a key
    // that is there, so contains comes before it.
    if (!root.is_object() || !root.contains("levels") || !root["levels"].is_array() ||
        root["levels"].empty()) {
        file.Fail("levels", "must be a list of at least one level");
    }
    std::vector<LevelData> levels;
    std::map<std::string, std::size_t> levelOf;    // saved name to its index
    std::map<std::string, std::string> pictureIn;  // picture to the level that has it
    for (const Json& entry : root["levels"]) {
        // Taken before the level is added, so it is the level's own place in the list. Messages
        // use it until the saved name has been checked, and the name afterwards.
        const std::size_t index = levels.size();
        Where where = file.Level(Indexed("levels", index));
        if (!entry.is_object()) {
            where.Fail("",
                       "must be an object with a name, chapter, theme, color, slots and pictures");
        }
        LevelData level;
        level.name = Text(entry, "name", where);
        if (!IsName(level.name)) {
            where.Fail("name", Quoted(level.name) +
                                   " may hold only lowercase letters, digits and '-': it is the "
                                   "level's key in the saved progress");
        }
        if (const auto other = levelOf.find(level.name); other != levelOf.end()) {
            where.Fail("name", Quoted(level.name) + " is already the name of " +
                                   Indexed("levels", other->second) +
                                   "; every level needs its own saved name");
        }
        levelOf[level.name] = index;
        where = file.Level(level.name);

        level.chapter = Integer(entry, "chapter", where);
        if (levels.empty() && level.chapter != 1) {
            where.Fail("chapter", std::to_string(level.chapter) +
                                      " cannot open the game: the first level is in chapter 1");
        }
        // The first level is compared with chapter 1, which the check above has already required
        // of it.
        const int previous = levels.empty() ? 1 : levels.back().chapter;
        // A chapter may repeat or go up by one: 1, 1, 2 is accepted, while 1, 3 skips a chapter
        // and 2, 1 goes back, and both fail.
        if (level.chapter < previous || level.chapter > previous + 1) {
            where.Fail("chapter", std::to_string(level.chapter) + " cannot follow chapter " +
                                      std::to_string(previous) +
                                      ": chapters go up one at a time, in order of play");
        }
        level.theme = Text(entry, "theme", where);
        level.color = ParseColor(entry, where);

        const Json& pictures = Member(entry, "pictures", where);
        if (!pictures.is_array() || pictures.empty()) {
            where.Fail("pictures", "must be a list of at least one picture name");
        }
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const std::string field = Indexed("pictures", i);
            if (!pictures[i].is_string() || !IsName(pictures[i].get<std::string>())) {
                where.Fail(field, Shown(pictures[i]) +
                                      " must be a picture's file name without \".svg\": lowercase "
                                      "letters, digits and '-'");
            }
            const std::string picture = pictures[i].get<std::string>();
            // This search must come before the one in pictureIn. That map already holds this
            // level's earlier pictures, so it would report a repeat as belonging to a level, this
            // very one, instead of naming the earlier place in the list.
            const auto same = std::find(level.pictures.begin(), level.pictures.end(), picture);
            if (same != level.pictures.end()) {
                where.Fail(field, Quoted(picture) + " is also " +
                                      Indexed("pictures", static_cast<std::size_t>(
                                                              same - level.pictures.begin())) +
                                      "; a level shows each picture once");
            }
            if (const auto other = pictureIn.find(picture); other != pictureIn.end()) {
                where.Fail(field, Quoted(picture) + " is already a picture of " + other->second +
                                      "; each picture belongs to one level of the collection");
            }
            pictureIn[picture] = level.name;
            level.pictures.push_back(picture);
        }

        // Read after the pictures because their number is the upper limit: with four pictures, 1
        // to 4 slots are accepted and 0 or 5 refused.
        level.slotCount = Integer(entry, "slots", where);
        if (level.slotCount < 1 || level.slotCount > static_cast<int>(level.pictures.size())) {
            where.Fail("slots", std::to_string(level.slotCount) + " must be between 1 and the " +
                                    std::to_string(level.pictures.size()) +
                                    " pictures of the level");
        }
        levels.push_back(std::move(level));
    }
    // Level states and picture states share the saved progress's one key space.
    for (const LevelData& level : levels) {
        // This needs a pass of its own after all levels are read, since a level's name may match a
        // picture that only a later level lists.
        if (const auto picture = pictureIn.find(level.name); picture != pictureIn.end()) {
            file.Level(level.name)
                .Fail("name", Quoted(level.name) + " is also a picture of " + picture->second +
                                  "; a level's saved name and a picture's name share the saved "
                                  "progress, so they must differ");
        }
    }
    return levels;
}

// Reads one rectangle. `picture` is the name expected at this place in the list, or null for a
// slot, which has no picture of its own.
LayoutRect ParseRect(const Json& value, const std::string& field, const std::string* picture,
                     const Where& where) {
    if (!value.is_object()) {
        where.Fail(field, "must be a rectangle {\"x\", \"y\", \"w\", \"h\"}, not " + Shown(value));
    }
    double numbers[4] = {};
    const char* keys[4] = {"x", "y", "w", "h"};
    for (int i = 0; i < 4; ++i) {
        const auto found = value.find(keys[i]);
        if (found == value.end() || !found->is_number()) {
            where.Fail(field + "." + keys[i], "must be a number");
        }
        numbers[i] = found->get<double>();
        // The limit is tested on the double, before the conversion to float at the end, because
        // converting a value beyond float's range is undefined. Written as a negated <=, the test
        // would refuse a NaN as well.
        if (!(std::fabs(numbers[i]) <= std::numeric_limits<float>::max())) {
            where.Fail(field + "." + keys[i], Shown(*found) + " is out of range");
        }
        // Only the sizes at index 2 and 3 must be positive; x and y may be negative, because a
        // board's origin is its middle.
        if (i >= 2 && numbers[i] <= 0) {
            where.Fail(field + "." + keys[i], "must be above 0, not " + Number(numbers[i]));
        }
    }
    // The layout tool names each silhouette's picture, so that hand edits move the right one.
    if (const auto named = value.find("picture"); picture != nullptr && named != value.end()) {
        // The name is optional: a silhouette without one passes, but one that is given must match,
        // so reordering the pictures without their silhouettes is caught.
        if (!named->is_string() || named->get<std::string>() != *picture) {
            where.Fail(field + ".picture",
                       Shown(*named) + " but the level's picture in this place is " +
                           Quoted(*picture) + "; silhouettes follow the level's pictures in order");
        }
    }
    return {static_cast<float>(numbers[0]), static_cast<float>(numbers[1]),
            static_cast<float>(numbers[2]), static_cast<float>(numbers[3])};
}

// Reads the "sources" or "destinations" of one layout. `pictures` is null for the slots; otherwise
// it must hold at least `count` names, because the loop takes one for each rectangle.
std::vector<LayoutRect> ParseRects(const Json& layout, const std::string& shape, const char* key,
                                   const std::vector<std::string>* pictures, std::size_t count,
                                   const char* countRule, const Where& where) {
    const std::string field = shape + "." + key;
    const auto found = layout.find(key);
    if (found == layout.end() || !found->is_array()) {
        where.Fail(field, "must be a list of rectangles");
    }
    // Must stay ahead of the loop: it is what keeps the index into `pictures` within the list.
    if (found->size() != count) {
        where.Fail(field, std::to_string(found->size()) + " rectangles but " + countRule + " " +
                              std::to_string(count));
    }
    std::vector<LayoutRect> rects;
    for (std::size_t i = 0; i < found->size(); ++i) {
        rects.push_back(ParseRect((*found)[i], Indexed(field, i),
                                  pictures != nullptr ? &(*pictures)[i] : nullptr, where));
    }
    return rects;
}

// Two rectangles overlap only if they do so on both axes by more than the tolerance. If one ends
// at x = 100, a neighbour starting at 99.995 merely touches it, as 99.995 is not below 99.99,
// while one starting at 99.9 overlaps if their heights meet too.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.xMax() - Tolerance && b.x < a.xMax() - Tolerance && a.y < b.yMax() - Tolerance &&
           b.y < a.yMax() - Tolerance;
}

std::string Size(const LayoutRect& r) {
    return Number(r.w) + " x " + Number(r.h);
}

// The rules a board relies on while it is played: every rectangle on the board, a finger's
// room on every silhouette, nothing covering anything else, and slots big enough for whatever
// picture is dealt to them (a slot takes the size of its picture's silhouette).

// A rectangle a margin inside the boards at both ends of the layout's range and clear of their
// return button: the rules by which the board fits its play area, here unscaled.
void CheckOnBoard(const Where& where, const std::string& field, const engine::Rect& rect,
                  BoardShape shape, const std::string& shapeName) {
    // A scale this close to 1 is a rectangle within the tolerance of its limit.
    constexpr float Slack = 1 - Tolerance / LevelLayout::BoardHeight;
    // The height is the same for every board, so between the two ends of the range only the width
    // changes, and with it the side edges and the x of the return button.
    const LevelLayout::AspectRange range = LevelLayout::Aspects(shape);
    for (const float aspect : {range.narrowest, range.widest}) {
        const engine::Vec2 board = LevelLayout::BoardSize(aspect);
        // Named only once a check fails: every start runs these checks before its first frame.
        const auto which = [&] {
            // Comparing floats exactly works here, because `aspect` is a copy of one of the two
            // values in `range`.
            return (aspect == range.narrowest ? "narrowest " : "widest ") + shapeName + " board (" +
                   Number(board.x) + " x " + Number(board.y) + ", aspect " + Number(aspect) + ")";
        };
        if (BoardFitter::InsideScale(rect, board) < Slack) {
            where.Fail(field, "reaches outside the " + which() + " or within " +
                                  Number(BoardFitter::Margin) + " units of its edge");
        }
        if (BoardFitter::ClearScale(rect, LevelLayout::ReturnButtonRect(board)) < Slack) {
            where.Fail(field, "overlaps the return button in the top-left corner of the " +
                                  which() + " or comes within " + Number(BoardFitter::Margin) +
                                  " units of it");
        }
    }
}

// A rectangle clear of the first `count` rectangles of `others`.
void CheckApart(const Where& where, const std::string& field, const engine::Rect& rect,
                const std::vector<LayoutRect>& others, std::size_t count, const char* name) {
    // `count` must not exceed the size of `others`. Passing a rectangle's own index compares it
    // only with those before it, so it never meets itself.
    for (std::size_t j = 0; j < count; ++j) {
        if (Overlap(rect, others[j].rect())) {
            where.Fail(field, "overlaps " + Indexed(name, j));
        }
    }
}

void CheckGeometry(const LevelLayout& layout, BoardShape shape, const std::string& name,
                   const Where& where) {
    for (std::size_t i = 0; i < layout.destinations.size(); ++i) {
        const LayoutRect& silhouette = layout.destinations[i];
        const engine::Rect rect = silhouette.rect();
        const std::string field = Indexed(name + ".destinations", i);
        // The shorter side decides, and without any tolerance: a long, thin silhouette fails
        // however large its area.
        if (std::min(silhouette.w, silhouette.h) < LevelLayout::MinSilhouetteSize) {
            where.Fail(field, Size(silhouette) +
                                  " is too small for a child's finger; make its "
                                  "shorter side at least " +
                                  Number(LevelLayout::MinSilhouetteSize));
        }
        CheckOnBoard(where, field, rect, shape, name);
        // Looking only at earlier silhouettes still covers every pair once: the pair 1 and 3 is
        // tested when i is 3.
        CheckApart(where, field, rect, layout.destinations, i, "destinations");
        // Compares with all the slots, so the loop over the slots below has only to compare them
        // with each other.
        CheckApart(where, field, rect, layout.sources, layout.sources.size(), "sources");
    }
    // Width and height are collected separately, because any picture may be dealt to any slot.
    // Silhouettes of 100 x 60 and 50 x 120 need slots of 100 x 120, a size that neither of them
    // has.
    float neededW = 0, neededH = 0;
    for (const LayoutRect& silhouette : layout.destinations) {
        neededW = std::max(neededW, silhouette.w);
        neededH = std::max(neededH, silhouette.h);
    }
    for (std::size_t i = 0; i < layout.sources.size(); ++i) {
        const LayoutRect& slot = layout.sources[i];
        const engine::Rect rect = slot.rect();
        const std::string field = Indexed(name + ".sources", i);
        if (slot.w + Tolerance < neededW || slot.h + Tolerance < neededH) {
            where.Fail(field, Size(slot) + " cannot hold the biggest silhouette (" +
                                  Number(neededW) + " x " + Number(neededH) +
                                  "); a slot takes the size of the picture dealt to it");
        }
        CheckOnBoard(where, field, rect, shape, name);
        CheckApart(where, field, rect, layout.sources, i, "sources");
    }
    // TrayRect reads the first slot, so it must not be called with an empty list. The tray is
    // checked as well as the slots because its padding reaches further out than they do.
    if (!layout.sources.empty()) {
        CheckOnBoard(where,
                     name + ".sources (their tray, " + Number(LevelLayout::TrayPadding) +
                         " units around them)",
                     LevelLayout::TrayRect(layout.sources), shape, name);
    }
}

// Works in two passes: the first indexes the file's entries by name and refuses unknown and
// repeated ones, the second goes through the levels and fills in their three layouts. A level
// without an entry therefore fails even if the file's list is empty.
void ParseLayouts(const Json& root, std::vector<LevelData>& levels, const Where& file) {
    if (!root.is_object() || !root.contains("levels") || !root["levels"].is_array()) {
        file.Fail("levels", "must be a list of the levels' layouts");
    }
    // The pointers lead into `root`, which must stay alive and unchanged until the second pass is
    // done.
    std::map<std::string, const Json*> entries;
    for (std::size_t i = 0; i < root["levels"].size(); ++i) {
        const Json& entry = root["levels"][i];
        const Where where = file.Level(Indexed("levels", i));
        if (!entry.is_object()) {
            where.Fail("", "must be an object with a name and the tablet, phone and wide layouts");
        }
        const std::string name = Text(entry, "name", where);
        const bool known = std::any_of(levels.begin(), levels.end(),
                                       [&](const LevelData& level) { return level.name == name; });
        if (!known) {
            file.Level(name).Fail("name",
                                  "no level of levels.json has this name; remove these "
                                  "layouts or rename them after their level");
        }
        // emplace leaves an existing entry alone and returns false in `second`, which is how a
        // repeated name shows.
        if (!entries.emplace(name, &entry).second) {
            file.Level(name).Fail("name", "has layouts twice; keep one");
        }
    }
    for (LevelData& level : levels) {
        const Where where = file.Level(level.name);
        const auto found = entries.find(level.name);
        if (found == entries.end()) {
            where.Fail("", "has no layouts; run tandora_layout to make them (tools/layout)");
        }
        for (const Shape& shape : Shapes) {
            const auto layoutJson = found->second->find(shape.name);
            if (layoutJson == found->second->end() || !layoutJson->is_object()) {
                where.Fail(shape.name,
                           "missing: every level needs a tablet, phone and wide "
                           "layout");
            }
            LevelLayout layout;
            // Each layout gets its own copy of the names; destinations[i] is the silhouette of
            // pictures[i].
            layout.pictures = level.pictures;
            layout.sources = ParseRects(*layoutJson, shape.name, "sources", nullptr,
                                        static_cast<std::size_t>(level.slotCount),
                                        "the level's slots are", where);
            layout.destinations =
                ParseRects(*layoutJson, shape.name, "destinations", &level.pictures,
                           level.pictures.size(), "the level's pictures are", where);
            // Must run before the switch, which moves the layout away and leaves nothing to check.
            CheckGeometry(layout, shape.shape, shape.name, where);
            switch (shape.shape) {
                case BoardShape::TABLET:
                    level.tablet = std::move(layout);
                    break;
                case BoardShape::PHONE:
                    level.phone = std::move(layout);
                    break;
                case BoardShape::WIDE:
                    level.wide = std::move(layout);
                    break;
            }
        }
    }
}

}  // namespace

// Neighbouring shapes share a limit: the tablet's widest aspect is the phone's narrowest, and the
// phone's widest is where the wide shape begins. A layout checked at both of its ends thus meets
// the next shape's layout without a gap.
LevelLayout::AspectRange LevelLayout::Aspects(BoardShape shape) {
    switch (shape) {
        case BoardShape::TABLET:
            return {4.0f / 3.0f, GameControllerSettings::DefaultRatio};
        case BoardShape::PHONE:
            return {GameControllerSettings::DefaultRatio, GameControllerSettings::DefaultRatioWide};
        case BoardShape::WIDE:
            return {GameControllerSettings::DefaultRatioWide, WidestAspect};
    }
    // Reached only by a value that is none of the enumerators.
    return {1, 1};
}

// The height is fixed and the width follows from the aspect, width divided by height. With a
// height of 640, an aspect of 4/3 gives a width of about 853.33.
engine::Vec2 LevelLayout::BoardSize(float aspect) {
    return {BoardHeight * aspect, BoardHeight};
}

// The origin is the middle of the board and y points up, so the top-left corner is at minus half
// the width and plus half the height. On a board of 1000 x 640, a button of size 100 would span x
// from -500 to -400 and y from 220 to 320.
engine::Rect LevelLayout::ReturnButtonRect(engine::Vec2 boardSize) {
    return {-boardSize.x / 2, boardSize.y / 2 - ReturnButtonSize, ReturnButtonSize,
            ReturnButtonSize};
}

// Grows a rectangle from the first slot until it encloses them all, then adds the padding. There
// must be at least one slot, since front() on an empty list is undefined.
engine::Rect LevelLayout::TrayRect(const std::vector<LayoutRect>& slots) {
    engine::Rect around = slots.front().rect();
    for (const LayoutRect& slot : slots) {
        const engine::Rect r = slot.rect();
        around = engine::Rect::FromMinMax(glm::min(around.min(), r.min()),
                                          glm::max(around.max(), r.max()));
    }
    // The corner moves out by one padding, so the size grows by two. Slots from x = 10 to 110 with
    // a padding of 5 give a tray that starts at 5 and is 110 wide, ending at 115.
    return {around.x - TrayPadding, around.y - TrayPadding, around.width + 2 * TrayPadding,
            around.height + 2 * TrayPadding};
}

// The reference points into this level, so it is valid only while the level exists and stays where
// it is.
const LevelLayout& LevelData::layout(BoardShape shape) const {
    switch (shape) {
        case BoardShape::TABLET:
            return tablet;
        case BoardShape::PHONE:
            return phone;
        case BoardShape::WIDE:
            return wide;
    }
    return tablet;
}

// Lists the pictures level by level, in the order of each level's own list. If the first level has
// three pictures, the second level's first one is at index 3. In a loaded catalog no name comes
// twice, since ParseLevels refuses a picture used before.
std::vector<std::string> LevelCatalog::CollectionPictures() const {
    std::vector<std::string> pictures;
    for (const LevelData& level : levels) {
        pictures.insert(pictures.end(), level.pictures.begin(), level.pictures.end());
    }
    return pictures;
}

LevelCatalog LevelCatalog::Load(const std::filesystem::path& contentDirectory) {
    const std::filesystem::path levelsFile = contentDirectory / "levels.json";
    const std::filesystem::path layoutsFile = contentDirectory / "layouts.json";
    const Where levelsWhere(levelsFile.generic_string());
    const Where layoutsWhere(layoutsFile.generic_string());

    LevelCatalog catalog;
    // Kept so that the two checks below can name the file in their messages after loading.
    catalog.levelsFile = levelsFile;
    catalog.levels = ParseLevels(ReadJson(levelsFile, levelsWhere), levelsWhere);
    // The parsed JSON is a temporary that lives until this call ends, long enough for the pointers
    // ParseLayouts keeps into it.
    ParseLayouts(ReadJson(layoutsFile, layoutsWhere), catalog.levels, layoutsWhere);
    return catalog;
}

void LevelCatalog::CheckPictureFiles(const std::filesystem::path& pictureDirectory) const {
    const Where file(levelsFile.generic_string());
    for (const LevelData& level : levels) {
        for (std::size_t i = 0; i < level.pictures.size(); ++i) {
            const std::string picture = level.pictures[i] + ".svg";
            std::error_code error;
            // The overload with an error code does not throw on a file system error; it returns
            // false, so a path that cannot be examined is reported as a missing picture too.
            if (!std::filesystem::is_regular_file(pictureDirectory / picture, error)) {
                file.Level(level.name)
                    .Fail(Indexed("pictures", i), Quoted(level.pictures[i]) +
                                                      " has no picture file " + picture + " in " +
                                                      pictureDirectory.generic_string() +
                                                      "; the level would show an empty slot");
            }
        }
    }
}

void LevelCatalog::CheckMapPlaces(int places) const {
    // A negative number is raised to 0 before the cast; otherwise -1 would become a huge unsigned
    // value and any number of levels would pass. Exactly as many levels as places is accepted.
    if (levels.size() > static_cast<std::size_t>(std::max(places, 0))) {
        Where(levelsFile.generic_string())
            .Fail("levels", std::to_string(levels.size()) + " levels but the map has places for " +
                                std::to_string(places) +
                                "; move the extra levels to a later version or add level spots to "
                                "map.json");
    }
}
