/*
 * Reads SVG text into an SvgDocument in one pass and reports whether it was read, is broken, or
 * uses something that has to go to the library. Parse walks the markup and StartTag gathers a
 * tag's attributes; Open then pushes the element on a stack, where it inherits style from its
 * parent, and adds shapes, gradients and stops to the document. Outlines go through PathBuilder,
 * which turns rectangles, ellipses, arcs and quadratic curves into moves, lines and cubics. Fills
 * that name a gradient are kept aside and settled by ResolvePaints at the end. Reading goes on
 * only while the outcome is READ.
 */
#include "backends/sdl/svg/SvgReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ContentText.h"

namespace sdl::svg {

namespace {

// ---- Numbers and small values

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

void SkipSpaces(std::string_view text, std::size_t& i) {
    while (i < text.size() && IsSpace(text[i])) {
        ++i;
    }
}

// Spaces with at most one comma among them, as between the numbers of a list.
void SkipSeparator(std::string_view text, std::size_t& i) {
    SkipSpaces(text, i);
    // A second comma is left in place, so the number read after it fails: "1,,2" is no list.
    if (i < text.size() && text[i] == ',') {
        ++i;
        SkipSpaces(text, i);
    }
}

// One number by SVG's grammar ("-1.5e-3", ".5", "1." but not "1e"), so that "1.5.5" is two
// numbers and "1-2" too. Numbers too big for a double are no numbers.
bool ReadNumber(std::string_view text, std::size_t& i, double& value) {
    // The extent of the number is scanned first, and `i` moves only on success, so on failure a
    // caller still stands where the number should have begun.
    std::size_t end = i;
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) {
        ++end;
    }
    const std::size_t digitsStart = end;
    while (end < text.size() && IsDigit(text[end])) {
        ++end;
    }
    bool digits = end > digitsStart;
    if (end < text.size() && text[end] == '.') {
        const std::size_t fraction = ++end;
        while (end < text.size() && IsDigit(text[end])) {
            ++end;
        }
        // A digit on either side of the point is enough; a lone "." or sign is no number.
        digits = digits || end > fraction;
    }
    if (!digits) {
        return false;
    }
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        // The exponent is taken only when a digit follows it. In "1em" the number ends before the
        // e, and the caller sees what is left.
        std::size_t exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
            ++exponent;
        }
        if (exponent < text.size() && IsDigit(text[exponent])) {
            end = exponent;
            while (end < text.size() && IsDigit(text[end])) {
                ++end;
            }
        }
    }
    // from_chars takes no leading plus.
    const std::size_t from = text[i] == '+' ? i + 1 : i;
    // from_chars ignores the locale, so "." is the decimal point everywhere. It has to use up
    // exactly the scanned characters, and a value outside a double's range comes back as an error.
    const auto [stop, error] = std::from_chars(text.data() + from, text.data() + end, value);
    if (error != std::errc() || stop != text.data() + end || !std::isfinite(value)) {
        return false;
    }
    i = end;
    return true;
}

// A whole attribute that is one number, perhaps with "px" after it, perhaps with `percent`
// allowed (then given as a fraction).
std::optional<double> ReadLength(std::string_view text, bool percent = false) {
    std::size_t i = 0;
    SkipSpaces(text, i);
    double value = 0;
    if (!ReadNumber(text, i, value)) {
        return std::nullopt;
    }
    // "12px" gives 12 and, with `percent`, "50%" gives 0.5. Other units leave characters over and
    // fail the check for the end below.
    if (text.substr(i, 2) == "px") {
        i += 2;
    } else if (percent && i < text.size() && text[i] == '%') {
        value /= 100;
        ++i;
    }
    SkipSpaces(text, i);
    if (i != text.size()) {
        return std::nullopt;
    }
    return value;
}

// A short list of numbers, as a view box or a transform's arguments have.
struct NumberList {
    // The longest list used here is the six numbers of a matrix.
    static constexpr int Most = 6;
    double values[Most] = {};
    int count = 0;
};

std::optional<NumberList> ReadNumberList(std::string_view text) {
    NumberList numbers;
    std::size_t i = 0;
    SkipSpaces(text, i);
    while (i < text.size()) {
        // The count is checked before the slot is used, so a seventh number fails instead of
        // running past the array. An empty text gives an empty list; callers check for the count
        // they need.
        if (numbers.count == NumberList::Most ||
            !ReadNumber(text, i, numbers.values[numbers.count++])) {
            return std::nullopt;
        }
        SkipSeparator(text, i);
    }
    return numbers;
}

std::string_view Trimmed(std::string_view text) {
    std::size_t begin = 0;
    SkipSpaces(text, begin);
    std::size_t end = text.size();
    while (end > begin && IsSpace(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

// The colour names pictures are likely to use; others go to the library.
struct NamedColour {
    std::string_view name;
    std::uint32_t rgb;
};
constexpr NamedColour NamedColours[] = {
    {"black", 0x000000},   {"white", 0xffffff},  {"red", 0xff0000},    {"green", 0x008000},
    {"blue", 0x0000ff},    {"yellow", 0xffff00}, {"orange", 0xffa500}, {"purple", 0x800080},
    {"pink", 0xffc0cb},    {"brown", 0xa52a2a},  {"gray", 0x808080},   {"grey", 0x808080},
    {"silver", 0xc0c0c0},  {"gold", 0xffd700},   {"lime", 0x00ff00},   {"navy", 0x000080},
    {"teal", 0x008080},    {"aqua", 0x00ffff},   {"cyan", 0x00ffff},   {"fuchsia", 0xff00ff},
    {"magenta", 0xff00ff}, {"maroon", 0x800000}, {"olive", 0x808000},
};

std::optional<Colour> ReadColour(std::string_view text) {
    text = Trimmed(text);
    std::uint32_t rgb = 0;
    if (!text.empty() && text[0] == '#') {
        const std::string_view hex = text.substr(1);
        // Three or six digits are read; other lengths give no colour, and the callers then leave
        // the picture to the library.
        if (hex.size() != 3 && hex.size() != 6) {
            return std::nullopt;
        }
        for (const char c : hex) {
            const int digit = engine::ContentText::HexDigit(c);
            if (digit < 0) {
                return std::nullopt;
            }
            // In the short form each digit stands for itself doubled, which 17 * digit gives: #f80
            // becomes 255, 136, 0, the same as #ff8800.
            rgb = rgb * (hex.size() == 3 ? 256 : 16) +
                  static_cast<std::uint32_t>(digit) * (hex.size() == 3 ? 17 : 1);
        }
    } else if (text == "transparent") {
        return Colour{0, 0, 0, 0};
    } else {
        // Names are compared letter for letter, so "Red" is not found.
        const auto named =
            std::find_if(std::begin(NamedColours), std::end(NamedColours),
                         [&](const NamedColour& colour) { return colour.name == text; });
        if (named == std::end(NamedColours)) {
            return std::nullopt;
        }
        rgb = named->rgb;
    }
    return Colour{((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                  1};
}

// A number from 0 to 1, or a percentage; clamped.
std::optional<double> ReadOpacity(std::string_view text) {
    // A percentage comes back as a fraction, so "150%" is 1.5 and is clamped to 1.
    const std::optional<double> value = ReadLength(text, true);
    if (!value) {
        return std::nullopt;
    }
    return std::clamp(*value, 0.0, 1.0);
}

// ---- Transforms

std::optional<Transform> ReadTransform(std::string_view text) {
    Transform result;
    std::size_t i = 0;
    SkipSpaces(text, i);
    while (i < text.size()) {
        const std::size_t nameStart = i;
        // X and Y are the only capitals in the names known below, as in skewX.
        while (i < text.size() &&
               ((text[i] >= 'a' && text[i] <= 'z') || text[i] == 'X' || text[i] == 'Y')) {
            ++i;
        }
        const std::string_view name = text.substr(nameStart, i - nameStart);
        SkipSpaces(text, i);
        if (i >= text.size() || text[i] != '(') {
            return std::nullopt;
        }
        const std::size_t close = text.find(')', i);
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        const std::optional<NumberList> args = ReadNumberList(text.substr(i + 1, close - i - 1));
        if (!args) {
            return std::nullopt;
        }
        const double* v = args->values;
        const int n = args->count;
        // The cases below set just the fields in which they differ from a default Transform, so
        // they count on that being the identity.
        Transform step;
        // Name and number of arguments are matched together; a known name with a wrong count falls
        // through to the last branch and fails the whole attribute.
        if (name == "matrix" && n == 6) {
            step = {v[0], v[1], v[2], v[3], v[4], v[5]};
        } else if (name == "translate" && (n == 1 || n == 2)) {
            step.e = v[0];
            step.f = n == 2 ? v[1] : 0;
        } else if (name == "scale" && (n == 1 || n == 2)) {
            step.a = v[0];
            step.d = n == 2 ? v[1] : v[0];
        } else if (name == "rotate" && (n == 1 || n == 3)) {
            // The attribute gives degrees, cos and sin take radians. With a pivot given, the point
            // is moved so that the pivot lies at the origin, turned, and moved back, since Then
            // applies its argument first.
            const double angle = v[0] * std::numbers::pi / 180;
            const Transform turn{
                std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0};
            if (n == 3) {
                step = Transform{1, 0, 0, 1, v[1], v[2]}.Then(turn).Then(
                    Transform{1, 0, 0, 1, -v[1], -v[2]});
            } else {
                step = turn;
            }
        } else if (name == "skewX" && n == 1) {
            // skewX adds tan(angle) * y to x; skewY below adds tan(angle) * x to y.
            step.c = std::tan(v[0] * std::numbers::pi / 180);
        } else if (name == "skewY" && n == 1) {
            step.b = std::tan(v[0] * std::numbers::pi / 180);
        } else {
            return std::nullopt;
        }
        // Steps further right act on the shape first: "translate(10) scale(2)" takes x = 3 to 3 *
        // 2 + 10 = 16.
        result = result.Then(step);
        i = close + 1;
        SkipSeparator(text, i);
    }
    return result;
}

// ---- Outlines

class PathBuilder {
public:
    // Appends straight to the document's arrays. Each verb has a fixed number of points (one for a
    // move or line, three for a cubic, none for a close), and the rasteriser reads them back by
    // that count, so verbs and points must be added together.
    explicit PathBuilder(SvgDocument& document) : m_document(document) {}

    glm::dvec2 current() const { return m_current; }

    void MoveTo(glm::dvec2 p) {
        m_document.verbs.push_back(PathVerb::MOVE);
        m_document.points.push_back(p);
        m_current = m_start = p;
        m_open = true;
    }
    void LineTo(glm::dvec2 p) {
        Open();
        m_document.verbs.push_back(PathVerb::LINE);
        m_document.points.push_back(p);
        m_current = p;
    }
    void CubicTo(glm::dvec2 c1, glm::dvec2 c2, glm::dvec2 p) {
        Open();
        m_document.verbs.push_back(PathVerb::CUBIC);
        m_document.points.insert(m_document.points.end(), {c1, c2, p});
        m_current = p;
    }
    void QuadTo(glm::dvec2 q, glm::dvec2 p) {
        // A quadratic curve equals the cubic whose control points lie two thirds of the way from
        // its ends to its own control point: from 0 to 6 with control 3 they are 2 and 4.
        const glm::dvec2 from = m_current;
        CubicTo(from + (q - from) * (2.0 / 3.0), p + (q - p) * (2.0 / 3.0), p);
    }
    void Close() {
        // A second close in a row adds no verb. Either way the current point returns to the start
        // of the sub-path, from where a relative command carries on.
        if (m_open) {
            m_document.verbs.push_back(PathVerb::CLOSE);
            m_open = false;
        }
        m_current = m_start;
    }

    // An elliptical arc to `p`, as SVG's A command, in cubic curves of at most a quarter turn.
    void ArcTo(glm::dvec2 radii, double rotationDegrees, bool large, bool sweep, glm::dvec2 p) {
        const glm::dvec2 from = m_current;
        // With both ends in one place the centre is undetermined, and nothing is drawn. A full
        // ellipse therefore needs more than one arc.
        if (from == p) {
            return;
        }
        double rx = std::abs(radii.x);
        double ry = std::abs(radii.y);
        // A flat ellipse becomes a straight line, which also keeps zero out of the divisions by
        // the radii below.
        if (rx == 0 || ry == 0) {
            LineTo(p);
            return;
        }
        const double phi = rotationDegrees * std::numbers::pi / 180;
        const double cosPhi = std::cos(phi);
        const double sinPhi = std::sin(phi);
        // The end points' midpoint difference in the ellipse's own axes.
        const glm::dvec2 half = (from - p) * 0.5;
        // Turning back by the rotation lays the ellipse's axes along x and y, which keeps the
        // formulas simple until the centre is turned forward again.
        const double x1 = cosPhi * half.x + sinPhi * half.y;
        const double y1 = -sinPhi * half.x + cosPhi * half.y;
        // Radii too small to join the points grow until they just do.
        const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
        // Above 1, the points are farther apart than the ellipse reaches. Radii of 5 for points 20
        // apart give lambda = 4, so both double to 10 and the centre falls midway between the
        // points.
        if (lambda > 1) {
            rx *= std::sqrt(lambda);
            ry *= std::sqrt(lambda);
        }
        const double numerator = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
        const double denominator = rx * rx * y1 * y1 + ry * ry * x1 * x1;
        // For radii that have just grown the numerator is 0 but for rounding, which may leave it
        // slightly negative; the max keeps the square root from giving NaN.
        double factor = denominator > 0 ? std::sqrt(std::max(0.0, numerator / denominator)) : 0;
        // Two ellipses with these radii pass through both points, their centres on either side of
        // the chord, and the flags choose one by the sign. From (10, 0) to (0, 10) with radii 10,
        // not large but sweeping, factor stays 1 and the centre comes out at (0, 0).
        if (large == sweep) {
            factor = -factor;
        }
        const double cx1 = factor * rx * y1 / ry;
        const double cy1 = -factor * ry * x1 / rx;
        const glm::dvec2 centre{cosPhi * cx1 - sinPhi * cy1 + (from.x + p.x) / 2,
                                sinPhi * cx1 + cosPhi * cy1 + (from.y + p.y) / 2};
        // Angles on the unit circle, with the radii divided out. Their difference may run against
        // the wanted direction; a full turn is then added or taken away.
        const double start = std::atan2((y1 - cy1) / ry, (x1 - cx1) / rx);
        const double end = std::atan2((-y1 - cy1) / ry, (-x1 - cx1) / rx);
        double delta = end - start;
        if (sweep && delta < 0) {
            delta += 2 * std::numbers::pi;
        } else if (!sweep && delta > 0) {
            delta -= 2 * std::numbers::pi;
        }
        // Extreme radii can overflow on the way here. A line still reaches p and keeps NaN out of
        // the points and the segment count.
        if (!std::isfinite(delta)) {
            LineTo(p);
            return;
        }
        // The extra 0.001 keeps a quarter turn that rounding made slightly too long from being cut
        // in two.
        const int segments = std::max(
            1, static_cast<int>(std::ceil(std::abs(delta) / (std::numbers::pi / 2 + 0.001))));
        const double step = delta / segments;
        // The length of the control arms, along the tangents at both ends, that makes a cubic
        // follow a circular arc of `step`. For a quarter turn it is about 0.5523 of the radius.
        const double k = 4.0 / 3.0 * std::tan(step / 4);
        auto onEllipse = [&](double x, double y) {
            // Takes a point of the unit circle to the ellipse: stretched by the radii, turned, and
            // moved to the centre.
            return glm::dvec2{centre.x + cosPhi * rx * x - sinPhi * ry * y,
                              centre.y + sinPhi * rx * x + cosPhi * ry * y};
        };
        double angle = start;
        for (int s = 0; s < segments; ++s) {
            const double next = angle + step;
            const double c0 = std::cos(angle), s0 = std::sin(angle);
            const double c1 = std::cos(next), s1 = std::sin(next);
            // The last piece ends on p itself and not on a computed point, so rounding leaves no
            // gap before what follows.
            const glm::dvec2 to = s + 1 == segments ? p : onEllipse(c1, s1);
            CubicTo(onEllipse(c0 - k * s0, s0 + k * c0), onEllipse(c1 + k * s1, s1 - k * c1), to);
            angle = next;
        }
    }

private:
    // A line or curve after a close starts a new sub-path where the closed one began.
    void Open() {
        if (!m_open) {
            MoveTo(m_current);
        }
    }

    SvgDocument& m_document;
    glm::dvec2 m_current{0, 0};
    glm::dvec2 m_start{0, 0};
    bool m_open = false;
};

int ArgumentCount(char command) {
    // Setting bit 0x20 turns a capital into its small letter, so both forms of a command share a
    // case. -1 marks a letter that is no command.
    switch (command | 0x20) {
        case 'm':
        case 'l':
        case 't':
            return 2;
        case 'h':
        case 'v':
            return 1;
        case 'c':
            return 6;
        case 's':
        case 'q':
            return 4;
        case 'a':
            return 7;
        case 'z':
            return 0;
        default:
            return -1;
    }
}

// Path data; at the first error the path ends, keeping what came before.
void ReadPathData(std::string_view d, PathBuilder& builder) {
    std::size_t i = 0;
    char command = 0;
    // The last curve's second control point, for S and T's reflection.
    glm::dvec2 lastControl{0, 0};
    char lastCommand = 0;
    // Each round reads one set of arguments and draws it. A command letter stays in force until
    // the next one, so "L 1 2 3 4" draws two lines.
    while (true) {
        SkipSpaces(d, i);
        if (i >= d.size()) {
            return;
        }
        if ((d[i] >= 'a' && d[i] <= 'z') || (d[i] >= 'A' && d[i] <= 'Z')) {
            command = d[i++];
            // The first command has to be a move, since the others need a point to start from.
            if (ArgumentCount(command) < 0 || (lastCommand == 0 && (command | 0x20) != 'm')) {
                return;
            }
        } else if (command == 0 || (command | 0x20) == 'z') {
            // Numbers before any command, or after a close. A close takes no arguments, so
            // repeating it would use up no characters and the loop would never end.
            return;
        }
        const bool relative = command >= 'a';
        const char kind = static_cast<char>(command | 0x20);
        // Seven slots are enough for the arc, the command with the most arguments.
        double v[7] = {};
        const int count = ArgumentCount(command);
        for (int n = 0; n < count; ++n) {
            if (n > 0 || kind != 'z') {
                // This runs before the first argument too, because a repeated set may follow a
                // comma, as in "L 1 2,3 4".
                SkipSeparator(d, i);
            }
            // Arc flags are single characters and may run into what follows: "0110" is the flags 0
            // and 1 and then the number 10. ReadNumber would swallow it whole.
            if (kind == 'a' && (n == 3 || n == 4)) {
                if (i >= d.size() || (d[i] != '0' && d[i] != '1')) {
                    return;
                }
                v[n] = d[i++] - '0';
            } else if (!ReadNumber(d, i, v[n])) {
                // The builder is called only once all arguments are there, so a command that
                // breaks off leaves no part of itself in the outline.
                return;
            }
        }
        // Taken before drawing: the pairs of a relative curve are all counted from the point where
        // the command began, not from one another.
        const glm::dvec2 at = builder.current();
        const glm::dvec2 base = relative ? at : glm::dvec2{0, 0};
        auto point = [&](int n) { return base + glm::dvec2{v[n], v[n + 1]}; };
        const bool afterCubic = lastCommand == 'c' || lastCommand == 's';
        const bool afterQuad = lastCommand == 'q' || lastCommand == 't';
        switch (kind) {
            case 'm':
                builder.MoveTo(point(0));
                // Pairs after a move's first are lines.
                command = relative ? 'l' : 'L';
                break;
            case 'l':
                builder.LineTo(point(0));
                break;
            case 'h':
                builder.LineTo({base.x + v[0], at.y});
                break;
            case 'v':
                builder.LineTo({at.x, base.y + v[0]});
                break;
            case 'c':
                builder.CubicTo(point(0), point(2), point(4));
                lastControl = point(2);
                break;
            case 's': {
                // Mirroring the last control point in the current point lets the curve run on
                // smoothly: at (10, 10) with control (8, 6) it gives (12, 14). After anything but
                // a cubic the current point itself serves.
                const glm::dvec2 first = afterCubic ? at * 2.0 - lastControl : at;
                builder.CubicTo(first, point(0), point(2));
                lastControl = point(0);
                break;
            }
            case 'q':
                builder.QuadTo(point(0), point(2));
                lastControl = point(0);
                break;
            case 't': {
                // The same for quadratic curves, and only after one of them. The control point
                // found here is stored, so in a run of T commands each mirrors the one before.
                const glm::dvec2 control = afterQuad ? at * 2.0 - lastControl : at;
                builder.QuadTo(control, point(0));
                lastControl = control;
                break;
            }
            case 'a':
                builder.ArcTo({v[0], v[1]}, v[2], v[3] != 0, v[4] != 0, point(5));
                break;
            case 'z':
                builder.Close();
                break;
        }
        // Set after drawing, so that S and T still see the command before them. For a move it
        // stays 'm' even though `command` has become a line.
        lastCommand = kind;
    }
}

void AddEllipse(PathBuilder& builder, glm::dvec2 centre, glm::dvec2 radii) {
    // Four quarter arcs, starting at the right: a single arc back to its own start would draw
    // nothing.
    builder.MoveTo({centre.x + radii.x, centre.y});
    builder.ArcTo(radii, 0, false, true, {centre.x, centre.y + radii.y});
    builder.ArcTo(radii, 0, false, true, {centre.x - radii.x, centre.y});
    builder.ArcTo(radii, 0, false, true, {centre.x, centre.y - radii.y});
    builder.ArcTo(radii, 0, false, true, {centre.x + radii.x, centre.y});
    builder.Close();
}

void AddRect(PathBuilder& builder, glm::dvec2 origin, glm::dvec2 size, glm::dvec2 radii) {
    const double x = origin.x, y = origin.y, w = size.x, h = size.y;
    // If either radius is missing or 0, the corners are square.
    if (radii.x <= 0 || radii.y <= 0) {
        builder.MoveTo({x, y});
        builder.LineTo({x + w, y});
        builder.LineTo({x + w, y + h});
        builder.LineTo({x, y + h});
        builder.Close();
        return;
    }
    const double rx = radii.x, ry = radii.y;
    // Starts after the top left corner and goes right, down, left and up, the way the arcs turn
    // with `sweep` set. The caller keeps each radius to half a side at most, so the straight
    // pieces do not run backwards.
    builder.MoveTo({x + rx, y});
    builder.LineTo({x + w - rx, y});
    builder.ArcTo(radii, 0, false, true, {x + w, y + ry});
    builder.LineTo({x + w, y + h - ry});
    builder.ArcTo(radii, 0, false, true, {x + w - rx, y + h});
    builder.LineTo({x + rx, y + h});
    builder.ArcTo(radii, 0, false, true, {x, y + h - ry});
    builder.LineTo({x, y + ry});
    builder.ArcTo(radii, 0, false, true, {x + rx, y});
    builder.Close();
}

// ---- The document, element by element

struct Attribute {
    // Both are views into the text being read; the value comes without its quotes.
    std::string_view name;
    std::string_view value;
};

// What a shape's fill is while reading: gradients are found by name once all is read.
struct FillSpec {
    enum class Kind { NONE, COLOUR, REFERENCE };
    Kind kind = Kind::COLOUR;
    Colour colour;                 // black by default
    std::string_view reference;    // the id after "url(#", in the text
    std::optional<Colour> orElse;  // for a missing reference; none when empty
};

// What an element hands down to the ones inside it.
struct Inherited {
    // These values are copied into each open element, so what one element changes ends with it and
    // does not reach its siblings. The opacity attribute is missing here because it does not pass
    // down.
    FillSpec fill;
    bool evenOdd = false;
    double fillOpacity = 1;
    Transform transform;
    // Shapes below a defs element are not painted, while gradients there are still collected.
    bool inDefs = false;
};

enum class ElementKind {
    SVG,
    GROUP,
    DEFS,
    PATH,
    RECT,
    CIRCLE,
    ELLIPSE,
    POLYGON,
    POLYLINE,
    LINE,
    LINEAR,
    RADIAL,
    STOP,
    IGNORED,  // title, desc, metadata: nothing in them is drawn
};

std::optional<ElementKind> KindOf(std::string_view name) {
    static const std::pair<std::string_view, ElementKind> Kinds[] = {
        {"svg", ElementKind::SVG},
        {"g", ElementKind::GROUP},
        {"defs", ElementKind::DEFS},
        {"path", ElementKind::PATH},
        {"rect", ElementKind::RECT},
        {"circle", ElementKind::CIRCLE},
        {"ellipse", ElementKind::ELLIPSE},
        {"polygon", ElementKind::POLYGON},
        {"polyline", ElementKind::POLYLINE},
        {"line", ElementKind::LINE},
        {"linearGradient", ElementKind::LINEAR},
        {"radialGradient", ElementKind::RADIAL},
        {"stop", ElementKind::STOP},
        {"title", ElementKind::IGNORED},
        {"desc", ElementKind::IGNORED},
        {"metadata", ElementKind::IGNORED},
    };
    // Names are matched whole and by case, so a prefixed "svg:rect" finds nothing, and Open then
    // leaves the picture to the library.
    for (const auto& [known, kind] : Kinds) {
        if (known == name) {
            return kind;
        }
    }
    return std::nullopt;
}

bool IsShape(ElementKind kind) {
    // A line counts as a shape so that its attributes are checked like the others', although
    // AddShape draws nothing for it.
    return kind == ElementKind::PATH || kind == ElementKind::RECT || kind == ElementKind::CIRCLE ||
           kind == ElementKind::ELLIPSE || kind == ElementKind::POLYGON ||
           kind == ElementKind::POLYLINE || kind == ElementKind::LINE;
}

// Attributes that change nothing a filled picture shows.
bool IsHarmless(std::string_view name) {
    // The stroke settings can be passed over because Style accepts no stroke but "none", which
    // leaves them nothing to act on. A name added to this list no longer sends a picture to the
    // library, so it must have no effect on what is painted.
    static const std::string_view Names[] = {"id",
                                             "class",
                                             "version",
                                             "baseProfile",
                                             "xml:space",
                                             "clip-rule",
                                             "stroke-width",
                                             "stroke-linecap",
                                             "stroke-linejoin",
                                             "stroke-miterlimit",
                                             "stroke-dasharray",
                                             "stroke-dashoffset",
                                             "stroke-opacity",
                                             "xmlns:xlink",
                                             "xmlns:svg",
                                             "enable-background",
                                             "shape-rendering"};
    return std::find(std::begin(Names), std::end(Names), name) != std::end(Names);
}

}  // namespace

// The reading of one text after another, in storage kept between them.
class Reader {
public:
    // The result refers to storage that the next Read overwrites. Names, attributes and fill
    // references are views into `text`, which therefore has to stay alive until the call returns.
    // The vectors are cleared but keep their memory.
    const SvgReading& Read(std::string_view text) {
        m_text = text;
        m_reading.outcome = SvgReading::Outcome::READ;
        m_reading.why.clear();
        m_reading.document.Clear();
        m_open.clear();
        m_attributes.clear();
        m_fills.clear();
        m_gradientIds.clear();
        Parse();
        // A partly filled document is not handed out: with any outcome but READ it comes back
        // empty.
        if (m_reading.outcome != SvgReading::Outcome::READ) {
            m_reading.document.Clear();
            return m_reading;
        }
        ResolvePaints();
        return m_reading;
    }

private:
    // ---- Outcomes
    void Refuse(std::string why) {
        // The first failure stays, together with its reason. Later ones change nothing, so the
        // code may run on for a few steps after a failure without hiding its cause.
        if (m_reading.outcome == SvgReading::Outcome::READ) {
            m_reading.outcome = SvgReading::Outcome::BROKEN;
            m_reading.why = std::move(why);
        }
    }
    // Refuse is for text that is malformed or nested too deep; this is for pictures that use
    // something the code here does not paint.
    void ForTheLibrary(std::string why) {
        if (m_reading.outcome == SvgReading::Outcome::READ) {
            m_reading.outcome = SvgReading::Outcome::NEEDS_THE_LIBRARY;
            m_reading.why = std::move(why);
        }
    }
    bool Going() const { return m_reading.outcome == SvgReading::Outcome::READ; }

    // ---- XML
    void Parse() {
        m_reading.outcome = SvgReading::Outcome::READ;
        std::size_t i = 0;
        bool rootSeen = false;
        bool rootClosed = false;
        // Each round handles one piece of markup, starting from the next '<'. Text between the
        // pieces is skipped inside an element, but has to be blank outside the outermost one.
        while (Going() && i < m_text.size()) {
            const std::size_t open = m_text.find('<', i);
            const std::string_view between =
                m_text.substr(i, (open == std::string_view::npos ? m_text.size() : open) - i);
            if (m_open.empty() && !Trimmed(between).empty()) {
                return Refuse("text outside the <svg> element");
            }
            if (open == std::string_view::npos) {
                break;
            }
            i = open;
            const std::string_view rest = m_text.substr(i);
            if (rest.starts_with("<!--")) {
                // The search begins after the four opening characters, so their own dashes cannot
                // serve as the end.
                const std::size_t end = m_text.find("-->", i + 4);
                if (end == std::string_view::npos) {
                    return Refuse("a comment that never ends");
                }
                i = end + 3;
            } else if (rest.starts_with("<?")) {
                // The XML declaration is skipped here as well, without being read.
                const std::size_t end = m_text.find("?>", i + 2);
                if (end == std::string_view::npos) {
                    return Refuse("a processing instruction that never ends");
                }
                i = end + 2;
            } else if (rest.starts_with("<!DOCTYPE") || rest.starts_with("<![CDATA[")) {
                return ForTheLibrary("a document type or character data section");
            } else if (rest.starts_with("</")) {
                std::size_t end = i + 2;
                const std::string_view name = Name(end);
                SkipSpaces(m_text, end);
                // An end tag has to name the innermost open element. The stack is tested for being
                // empty before its last entry is looked at.
                if (end >= m_text.size() || m_text[end] != '>' || m_open.empty() ||
                    m_open.back().name != name) {
                    return Refuse("an end tag that closes no open element");
                }
                Close();
                rootClosed = m_open.empty();
                i = end + 1;
            } else {
                if (rootClosed) {
                    return Refuse("an element after the <svg> element");
                }
                const bool first = !rootSeen;
                rootSeen = true;
                if (!StartTag(i, first)) {
                    return;
                }
                // An outermost element that closes itself is opened and closed in one tag, so the
                // stack may already be empty again.
                rootClosed = m_open.empty();
            }
        }
        if (!Going()) {
            return;
        }
        if (!rootSeen) {
            return Refuse("no <svg> element");
        }
        // End tags have emptied the stack if the text is complete; what is left on it was never
        // closed.
        if (!m_open.empty()) {
            return Refuse("the text ends inside <" + std::string(m_open.back().name) + ">");
        }
    }

    // Moves `i` past the name. The result may be empty, which the callers treat as an error.
    // Letters outside ASCII end a name.
    std::string_view Name(std::size_t& i) const {
        const std::size_t start = i;
        while (i < m_text.size()) {
            const char c = m_text[i];
            const bool nameChar = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) ||
                                  c == '-' || c == '_' || c == ':' || c == '.';
            if (!nameChar) {
                break;
            }
            ++i;
        }
        return m_text.substr(start, i - start);
    }

    // Reads "<name attr="value" ...>" or "/>" from `i`; false when reading stops.
    bool StartTag(std::size_t& i, bool root) {
        std::size_t at = i + 1;
        const std::string_view name = Name(at);
        if (name.empty()) {
            Refuse("a '<' that starts no element");
            return false;
        }
        // This list belongs to the tag read last. Open and the methods it calls look things up in
        // it, so it must be complete before Open runs.
        m_attributes.clear();
        bool selfClosing = false;
        while (true) {
            const std::size_t before = at;
            SkipSpaces(m_text, at);
            if (at >= m_text.size()) {
                Refuse("the text ends inside <" + std::string(name) + ">");
                return false;
            }
            if (m_text[at] == '>') {
                ++at;
                break;
            }
            if (m_text.substr(at, 2) == "/>") {
                at += 2;
                selfClosing = true;
                break;
            }
            // No space was passed since the name or the last value, as in a="1"b="2".
            if (at == before) {
                Refuse("attributes of <" + std::string(name) + "> run together");
                return false;
            }
            const std::string_view attribute = Name(at);
            SkipSpaces(m_text, at);
            if (attribute.empty() || at >= m_text.size() || m_text[at] != '=') {
                Refuse("an attribute of <" + std::string(name) + "> without a value");
                return false;
            }
            ++at;
            SkipSpaces(m_text, at);
            if (at >= m_text.size() || (m_text[at] != '"' && m_text[at] != '\'')) {
                Refuse("an attribute value of <" + std::string(name) + "> without quotes");
                return false;
            }
            // Looks for the same kind of quote that opened the value, so the other kind, or a '>',
            // may stand inside.
            const std::size_t end = m_text.find(m_text[at], at + 1);
            if (end == std::string_view::npos) {
                Refuse("the text ends inside an attribute of <" + std::string(name) + ">");
                return false;
            }
            const std::string_view value = m_text.substr(at + 1, end - at - 1);
            // Entities are not decoded here, so a value that holds one is passed on to the library
            // and not misread.
            if (value.find('&') != std::string_view::npos ||
                value.find('<') != std::string_view::npos) {
                ForTheLibrary("an attribute value with entities");
                return false;
            }
            m_attributes.push_back({attribute, value});
            at = end + 1;
        }
        i = at;
        if (root && name != "svg") {
            Refuse("the outermost element is <" + std::string(name) + ">, not <svg>");
            return false;
        }
        // m_open holds the elements around this one, so up to MaxDepth of them can be open at once
        // and the next is refused.
        if (static_cast<int>(m_open.size()) >= SvgReader::MaxDepth) {
            Refuse("elements nested deeper than " + std::to_string(SvgReader::MaxDepth));
            return false;
        }
        Open(name);
        // Open can return without pushing the element when it gives up, so only while reading goes
        // on is it certain that the top of the stack is this element.
        if (Going() && selfClosing) {
            Close();
        }
        return Going();
    }

    // ---- Elements
    struct OpenElement {
        std::string_view name;
        ElementKind kind = ElementKind::IGNORED;
        Inherited inherited;
        bool ignoring = false;  // inside title, desc or metadata
        int gradient = -1;      // a gradient element's index, for its stops
    };

    void Open(std::string_view name) {
        OpenElement element;
        element.name = name;
        // Points into m_open and goes stale when a push_back makes that grow, so it must not be
        // used after the element is pushed.
        const OpenElement* parent = m_open.empty() ? nullptr : &m_open.back();
        if (parent != nullptr) {
            element.inherited = parent->inherited;
            element.ignoring = parent->ignoring;
        }
        // Below a title, desc or metadata neither names nor attributes are judged. The element is
        // still pushed, so that its end tag finds a partner.
        if (element.ignoring) {
            m_open.push_back(std::move(element));
            return;
        }
        const std::optional<ElementKind> kind = KindOf(name);
        if (!kind) {
            return ForTheLibrary("the element <" + std::string(name) + ">");
        }
        element.kind = *kind;
        if (element.kind == ElementKind::SVG && parent != nullptr) {
            return ForTheLibrary("an <svg> inside the picture");
        }
        // A gradient holds its stops and nothing else.
        if ((element.kind == ElementKind::STOP) != (parent != nullptr && parent->gradient >= 0)) {
            // The comparison fails in both directions: for a stop whose parent is no gradient, and
            // for any other element whose parent is one.
            return ForTheLibrary("a <stop> outside a gradient, or something else inside one");
        }
        if (element.kind == ElementKind::IGNORED) {
            element.ignoring = true;
        } else if (element.kind == ElementKind::SVG) {
            Root();
        } else if (element.kind == ElementKind::LINEAR || element.kind == ElementKind::RADIAL) {
            element.gradient = StartGradient(element.kind == ElementKind::RADIAL);
        } else if (element.kind == ElementKind::STOP) {
            AddStop(parent->gradient);
        }
        // Gradients and stops have read their own attributes above, and those of a title or
        // description do not matter.
        if (Going() && element.kind != ElementKind::STOP && element.kind != ElementKind::IGNORED &&
            element.kind != ElementKind::LINEAR && element.kind != ElementKind::RADIAL) {
            Style(element);
        }
        if (element.kind == ElementKind::DEFS) {
            // Set among the inherited values, so it reaches elements at any depth below this one.
            element.inherited.inDefs = true;
        }
        // Shapes in defs are left out only after Style, so an attribute there that this code does
        // not know still sends the picture to the library.
        if (Going() && IsShape(element.kind) && !element.inherited.inDefs) {
            AddShape(element);
        }
        m_open.push_back(std::move(element));
    }

    void Close() { m_open.pop_back(); }

    const std::string_view* Find(std::string_view name) const {
        // The pointer returned leads into m_attributes and is good until the next start tag is
        // read.
        for (const Attribute& attribute : m_attributes) {
            if (attribute.name == name) {
                return &attribute.value;
            }
        }
        return nullptr;
    }

    // A length attribute, `otherwise` when it is missing (or unreadable: then the library
    // draws the picture).
    double Length(std::string_view name, double otherwise) {
        const std::string_view* value = Find(name);
        if (value == nullptr) {
            return otherwise;
        }
        const std::optional<double> length = ReadLength(*value);
        // The failure goes into the outcome and the default is returned, so a caller can read
        // several lengths and check Going() once.
        if (!length) {
            ForTheLibrary("the " + std::string(name) + " \"" + std::string(*value) + "\"");
        }
        return length.value_or(otherwise);
    }

    void Root() {
        const std::string_view* ns = Find("xmlns");
        if (ns == nullptr || *ns != "http://www.w3.org/2000/svg") {
            return ForTheLibrary("an <svg> outside SVG's namespace");
        }
        const std::string_view* viewBox = Find("viewBox");
        // A missing view box, an unreadable list, a wrong count and an empty size are all treated
        // alike below. `box` is null without numbers, so the test for them has to come first.
        const std::optional<NumberList> numbers =
            viewBox != nullptr ? ReadNumberList(*viewBox) : std::nullopt;
        const double* box = numbers ? numbers->values : nullptr;
        if (!numbers || numbers->count != 4 || box[2] <= 0 || box[3] <= 0) {
            return ForTheLibrary("an <svg> without a view box");
        }
        // The two values accepted mean centred and wholly visible, which is how SvgRasteriser::Fit
        // places a picture.
        if (const std::string_view* aspect = Find("preserveAspectRatio");
            aspect != nullptr && Trimmed(*aspect) != "xMidYMid meet" &&
            Trimmed(*aspect) != "xMidYMid") {
            return ForTheLibrary("a preserveAspectRatio of its own");
        }
        SvgDocument& document = m_reading.document;
        document.viewBoxOrigin = {box[0], box[1]};
        document.viewBoxSize = {box[2], box[3]};
        // The view box gives the natural size unless width and height replace it.
        document.naturalSize = document.viewBoxSize;
        const std::string_view* width = Find("width");
        const std::string_view* height = Find("height");
        if (width != nullptr || height != nullptr) {
            // One given without the other, a percentage, or a unit other than px all come out as 0
            // and go to the library.
            const double w = width ? ReadLength(*width).value_or(0) : 0;
            const double h = height ? ReadLength(*height).value_or(0) : 0;
            if (w <= 0 || h <= 0) {
                return ForTheLibrary("an <svg> whose size is not in pixels");
            }
            document.naturalSize = {w, h};
        }
    }

    // Presentation attributes and the transform of a group or shape; any attribute this code
    // does not paint by sends the picture to the library.
    void Style(OpenElement& element) {
        Inherited& style = element.inherited;
        for (const auto& [name, value] : m_attributes) {
            if (!Going()) {
                return;
            }
            if (name == "fill") {
                Fill(value, style.fill);
            } else if (name == "fill-rule") {
                const std::string_view rule = Trimmed(value);
                if (rule != "evenodd" && rule != "nonzero") {
                    return ForTheLibrary("the fill-rule \"" + std::string(value) + "\"");
                }
                style.evenOdd = rule == "evenodd";
            } else if (name == "fill-opacity") {
                const std::optional<double> opacity = ReadOpacity(value);
                if (!opacity) {
                    return ForTheLibrary("the fill-opacity \"" + std::string(value) + "\"");
                }
                style.fillOpacity = *opacity;
            } else if (name == "transform" && element.kind != ElementKind::SVG) {
                // On the outermost svg element a transform does not get here: it ends in the last
                // branch, which sends the picture to the library.
                const std::optional<Transform> transform = ReadTransform(value);
                if (!transform) {
                    return ForTheLibrary("the transform \"" + std::string(value) + "\"");
                }
                // Fill, fill-rule and fill-opacity replace the parent's value, but a transform is
                // joined to the parent's, with the element's own applied first.
                style.transform = style.transform.Then(*transform);
            } else if (name == "stroke") {
                if (Trimmed(value) != "none") {
                    return ForTheLibrary("a stroke");
                }
            } else if (name == "opacity") {
                const std::optional<double> opacity = ReadOpacity(value);
                // A group's opacity acts on its shapes after they are blended with one another,
                // which painting shape by shape cannot do. For a shape the value is only checked
                // here; AddShape reads it again and applies it.
                if (!opacity || (*opacity != 1 && !IsShape(element.kind))) {
                    return ForTheLibrary("a group's opacity");
                }
            } else if (!IsHarmless(name) && !IsGeometry(element.kind, name)) {
                return ForTheLibrary("the attribute " + std::string(name) + " of <" +
                                     std::string(element.name) + ">");
            }
        }
    }

    static bool IsGeometry(ElementKind kind, std::string_view name) {
        // Lists the attributes that Root and AddShape look up themselves, so that Style does not
        // mistake them for unknown ones. On the outermost svg, x and y are let through without
        // being read.
        switch (kind) {
            case ElementKind::SVG:
                return name == "xmlns" || name == "viewBox" || name == "width" ||
                       name == "height" || name == "preserveAspectRatio" || name == "x" ||
                       name == "y";
            case ElementKind::PATH:
                return name == "d";
            case ElementKind::RECT:
                return name == "x" || name == "y" || name == "width" || name == "height" ||
                       name == "rx" || name == "ry";
            case ElementKind::CIRCLE:
                return name == "cx" || name == "cy" || name == "r";
            case ElementKind::ELLIPSE:
                return name == "cx" || name == "cy" || name == "rx" || name == "ry";
            case ElementKind::POLYGON:
            case ElementKind::POLYLINE:
                return name == "points";
            case ElementKind::LINE:
                return name == "x1" || name == "y1" || name == "x2" || name == "y2";
            default:
                return false;
        }
    }

    void Fill(std::string_view value, FillSpec& fill) {
        value = Trimmed(value);
        if (value == "none") {
            fill.kind = FillSpec::Kind::NONE;
            return;
        }
        if (value.starts_with("url(")) {
            // In "url(#a) red", `inside` is "#a", the reference is "a" and the second choice is
            // red. Without a closing bracket the rest of the value is cut out only for the check
            // below to turn it down.
            const std::size_t close = value.find(')');
            std::string_view inside =
                close == std::string_view::npos ? value.substr(4) : value.substr(4, close - 4);
            inside = Trimmed(inside);
            if (close == std::string_view::npos || !inside.starts_with("#")) {
                return ForTheLibrary("the fill \"" + std::string(value) + "\"");
            }
            fill.kind = FillSpec::Kind::REFERENCE;
            fill.reference = inside.substr(1);
            const std::string_view orElse = Trimmed(value.substr(close + 1));
            // The fill began as a copy of the parent's, which may have brought a second choice of
            // its own.
            fill.orElse.reset();
            if (!orElse.empty() && orElse != "none") {
                fill.orElse = ReadColour(orElse);
                if (!fill.orElse) {
                    return ForTheLibrary("the fill \"" + std::string(value) + "\"");
                }
            }
            return;
        }
        // Keywords such as "currentColor" are not in the colour table, so they end up at the
        // library too.
        const std::optional<Colour> colour = ReadColour(value);
        if (!colour) {
            return ForTheLibrary("the fill \"" + std::string(value) + "\"");
        }
        fill.kind = FillSpec::Kind::COLOUR;
        fill.colour = *colour;
    }

    void AddShape(const OpenElement& element) {
        const Inherited& style = element.inherited;
        SvgDocument& document = m_reading.document;
        FilledShape shape;
        // The arrays are shared by all shapes. These marks show where this one begins, both for
        // its spans and for removing its outline again further down.
        shape.verbs.first = static_cast<std::uint32_t>(document.verbs.size());
        shape.points.first = static_cast<std::uint32_t>(document.points.size());
        PathBuilder builder(document);
        shape.transform = style.transform;
        shape.evenOdd = style.evenOdd;
        shape.opacity = style.fillOpacity;
        if (const std::string_view* opacity = Find("opacity")) {
            // Both opacities apply: 0.5 on a shape with a fill-opacity of 0.5 gives 0.25. Style
            // has already checked that the value can be read.
            shape.opacity *= ReadOpacity(*opacity).value_or(1);
        }
        switch (element.kind) {
            case ElementKind::PATH:
                if (const std::string_view* d = Find("d")) {
                    ReadPathData(*d, builder);
                }
                break;
            case ElementKind::RECT: {
                const double x = Length("x", 0), y = Length("y", 0);
                const double w = Length("width", 0), h = Length("height", 0);
                // -1 stands for a radius that is not given, because 0 is a value of its own and
                // means square corners.
                double rx = Length("rx", -1), ry = Length("ry", -1);
                // Nothing has been added to the document yet, so there is nothing to remove. The
                // circle and the ellipse below return at the same stage.
                if (!Going() || w <= 0 || h <= 0) {
                    return;
                }
                // One corner radius given serves for both; neither is more than half a side.
                if (rx < 0) {
                    rx = ry;
                }
                if (ry < 0) {
                    ry = rx;
                }
                // With neither radius given both are still -1 here and are clamped to 0. A radius
                // of 8 on a side of 10 becomes 5.
                AddRect(builder, {x, y}, {w, h},
                        {std::clamp(rx, 0.0, w / 2), std::clamp(ry, 0.0, h / 2)});
                break;
            }
            case ElementKind::CIRCLE: {
                const double cx = Length("cx", 0), cy = Length("cy", 0), r = Length("r", 0);
                if (!Going() || r <= 0) {
                    return;
                }
                AddEllipse(builder, {cx, cy}, {r, r});
                break;
            }
            case ElementKind::ELLIPSE: {
                const double cx = Length("cx", 0), cy = Length("cy", 0);
                const double rx = Length("rx", 0), ry = Length("ry", 0);
                if (!Going() || rx <= 0 || ry <= 0) {
                    return;
                }
                AddEllipse(builder, {cx, cy}, {rx, ry});
                break;
            }
            case ElementKind::POLYGON:
            case ElementKind::POLYLINE: {
                const std::string_view* points = Find("points");
                if (points == nullptr) {
                    return;
                }
                // A list that breaks off keeps the pairs before the break.
                std::size_t i = 0;
                // Polygons and polylines are handled alike, since the rasteriser closes figures
                // when it fills them. A last x without its y is dropped.
                for (int n = 0;; ++n) {
                    SkipSeparator(*points, i);
                    double x = 0, y = 0;
                    if (!ReadNumber(*points, i, x)) {
                        break;
                    }
                    SkipSeparator(*points, i);
                    if (!ReadNumber(*points, i, y)) {
                        break;
                    }
                    if (n == 0) {
                        builder.MoveTo({x, y});
                    } else {
                        builder.LineTo({x, y});
                    }
                }
                break;
            }
            default:
                return;  // a line has nothing to fill
        }
        shape.verbs.count = static_cast<std::uint32_t>(document.verbs.size()) - shape.verbs.first;
        shape.points.count =
            static_cast<std::uint32_t>(document.points.size()) - shape.points.first;
        // A shape that would not show takes its outline back out of the arrays, so the next shape
        // begins where this one did.
        if (shape.verbs.count == 0 || style.fill.kind == FillSpec::Kind::NONE ||
            shape.opacity <= 0) {
            document.verbs.resize(shape.verbs.first);
            document.points.resize(shape.points.first);
            return;
        }
        // m_fills and the document's shapes grow together, one entry each, and ResolvePaints pairs
        // them by index.
        m_fills.push_back(style.fill);
        document.shapes.push_back(shape);
    }

    // ---- Gradients
    int StartGradient(bool radial) {
        // The result is the gradient's index in the document, or -1 once the picture is left to
        // the library.
        Gradient gradient;
        gradient.kind = radial ? Gradient::Kind::RADIAL : Gradient::Kind::LINEAR;
        const std::string_view* units = Find("gradientUnits");
        if (units != nullptr && Trimmed(*units) != "objectBoundingBox" &&
            Trimmed(*units) != "userSpaceOnUse") {
            ForTheLibrary("the gradientUnits \"" + std::string(*units) + "\"");
            return -1;
        }
        gradient.inShapeBounds = units == nullptr || Trimmed(*units) == "objectBoundingBox";
        // A coordinate: a fraction of the shape's bounds, or a length in the shape's units.
        // Percentages of the view port and missing coordinates without bounds go to the library.
        auto coordinate = [&](std::string_view name, double otherwise) -> double {
            const std::string_view* value = Find(name);
            if (value == nullptr) {
                if (!gradient.inShapeBounds) {
                    ForTheLibrary("a gradient in the view port's units");
                }
                return otherwise;
            }
            // A percentage is accepted only within the shape's bounds, where "50%" and "0.5" mean
            // the same.
            const std::optional<double> length = ReadLength(*value, gradient.inShapeBounds);
            if (!length) {
                ForTheLibrary("the gradient coordinate \"" + std::string(*value) + "\"");
                return otherwise;
            }
            return *length;
        };
        // An xlink:href, by which a gradient borrows from another one, is not among the known
        // names and sends the picture to the library.
        for (const auto& [name, value] : m_attributes) {
            const bool known =
                name == "gradientUnits" || name == "gradientTransform" || name == "spreadMethod" ||
                IsHarmless(name) ||
                (radial
                     ? name == "cx" || name == "cy" || name == "r" || name == "fx" || name == "fy"
                     : name == "x1" || name == "y1" || name == "x2" || name == "y2");
            if (!known) {
                ForTheLibrary("the attribute " + std::string(name) + " of a gradient");
                return -1;
            }
        }
        // "pad" holds the end colours beyond the ends, which is how GradientPaint::Colour treats
        // positions outside the stops.
        if (const std::string_view* spread = Find("spreadMethod");
            spread != nullptr && Trimmed(*spread) != "pad") {
            ForTheLibrary("a gradient that repeats");
            return -1;
        }
        if (radial) {
            gradient.start = {coordinate("cx", 0.5), coordinate("cy", 0.5)};
            gradient.radius = coordinate("r", 0.5);
            // A missing fx or fy takes the centre's value. Find is asked first because
            // `coordinate` would leave the picture to the library over a missing value outside the
            // shape's bounds.
            gradient.focus = {Find("fx") ? coordinate("fx", 0) : gradient.start.x,
                              Find("fy") ? coordinate("fy", 0) : gradient.start.y};
            const glm::dvec2 offset = gradient.focus - gradient.start;
            // With the focus inside the circle, a is below 0 and c is at least 0 in
            // GradientPaint::Position, so the equation there has a solution for every point.
            if (gradient.radius < 0 || std::hypot(offset.x, offset.y) > gradient.radius) {
                ForTheLibrary("a radial gradient whose focus lies outside it");
                return -1;
            }
        } else {
            // The defaults run across the shape's bounds from the left side to the right.
            gradient.start = {coordinate("x1", 0), coordinate("y1", 0)};
            gradient.end = {coordinate("x2", 1), coordinate("y2", 0)};
        }
        if (const std::string_view* transform = Find("gradientTransform")) {
            const std::optional<Transform> read = ReadTransform(*transform);
            if (!read) {
                ForTheLibrary("the gradientTransform \"" + std::string(*transform) + "\"");
                return -1;
            }
            gradient.transform = *read;
        }
        // `coordinate` reports a failure only through the outcome, so that is checked before
        // anything is stored.
        if (!Going()) {
            return -1;
        }
        std::vector<Gradient>& gradients = m_reading.document.gradients;
        if (const std::string_view* id = Find("id")) {
            // The index is the one the push_back below gives the gradient.
            m_gradientIds.push_back({*id, static_cast<int>(gradients.size())});
        }
        // A gradient cannot contain another, so its stops follow one another in the shared array
        // and a first index with a count describes them.
        gradient.stops.first = static_cast<std::uint32_t>(m_reading.document.stops.size());
        gradients.push_back(gradient);
        return static_cast<int>(gradients.size()) - 1;
    }

    void AddStop(int gradient) {
        GradientStop stop;
        for (const auto& [name, value] : m_attributes) {
            if (name == "offset") {
                const std::optional<double> offset = ReadOpacity(value);
                if (!offset) {
                    return ForTheLibrary("the stop offset \"" + std::string(value) + "\"");
                }
                stop.offset = *offset;
            } else if (name == "stop-color") {
                const std::optional<Colour> colour = ReadColour(value);
                if (!colour) {
                    return ForTheLibrary("the stop-color \"" + std::string(value) + "\"");
                }
                stop.colour.r = colour->r;
                stop.colour.g = colour->g;
                stop.colour.b = colour->b;
                // Alpha is multiplied in, not set, so stop-color and stop-opacity give the same
                // result in either order.
                stop.colour.a *= colour->a;
            } else if (name == "stop-opacity") {
                const std::optional<double> opacity = ReadOpacity(value);
                if (!opacity) {
                    return ForTheLibrary("the stop-opacity \"" + std::string(value) + "\"");
                }
                stop.colour.a *= *opacity;
            } else if (!IsHarmless(name)) {
                return ForTheLibrary("the attribute " + std::string(name) + " of a <stop>");
            }
        }
        std::vector<GradientStop>& stops = m_reading.document.stops;
        // The index is valid because Open lets a stop through only when its parent is a gradient.
        Span& own = m_reading.document.gradients[static_cast<std::size_t>(gradient)].stops;
        // Each stop lies at or after the one before.
        if (own.count > 0) {
            // With a count above 0, the last stop in the array is this gradient's own. Offsets of
            // 0.6 and then 0.4 are stored as 0.6 twice, which makes a hard edge; the search in
            // GradientPaint::Colour relies on offsets that do not fall.
            stop.offset = std::max(stop.offset, stops.back().offset);
        }
        stops.push_back(stop);
        ++own.count;
    }

    // Gradients may come after the shapes that use them: their names are looked up at the end.
    // A missing gradient paints the fill's own second choice, else nothing; a gradient of one
    // stop paints that stop's colour, and one of none paints nothing.
    void ResolvePaints() {
        SvgDocument& document = m_reading.document;
        // Shapes that stay are moved down over dropped ones, which keeps the painting order.
        // `kept` does not pass s, so no shape is overwritten before it is read, while m_fills is
        // still indexed by s.
        std::size_t kept = 0;
        for (std::size_t s = 0; s < document.shapes.size(); ++s) {
            FilledShape shape = document.shapes[s];
            const FillSpec& fill = m_fills[s];
            if (fill.kind == FillSpec::Kind::COLOUR) {
                shape.paint.colour = fill.colour;
            } else {
                // AddShape has already dropped shapes without a fill, so what remains is a
                // reference. If two gradients share an id, the first one in the text is used.
                const auto found =
                    std::find_if(m_gradientIds.begin(), m_gradientIds.end(),
                                 [&](const auto& id) { return id.first == fill.reference; });
                if (found == m_gradientIds.end()) {
                    if (!fill.orElse) {
                        continue;
                    }
                    shape.paint.colour = *fill.orElse;
                } else {
                    const Gradient& gradient = document.gradients[found->second];
                    if (gradient.stops.count == 0) {
                        continue;
                    }
                    if (gradient.stops.count == 1) {
                        shape.paint.colour = document.stops[gradient.stops.first].colour;
                    } else {
                        shape.paint.kind = Paint::Kind::GRADIENT;
                        shape.paint.gradient = found->second;
                    }
                }
            }
            document.shapes[kept++] = shape;
        }
        // Outlines of dropped shapes stay in the arrays. Nothing there is moved, so the spans of
        // the remaining shapes still fit.
        document.shapes.resize(kept);
    }

    std::string_view m_text;
    SvgReading m_reading;
    std::vector<OpenElement> m_open;
    std::vector<Attribute> m_attributes;                          // of the start tag being read
    std::vector<FillSpec> m_fills;                                // one per shape, in order
    std::vector<std::pair<std::string_view, int>> m_gradientIds;  // in the order met
};

Transform Transform::Inverse() const {
    const double determinant = a * d - b * c;
    // A transform that flattens the plane cannot be undone. All zeros send each point to (0, 0)
    // without dividing by 0.
    if (determinant == 0 || !std::isfinite(determinant)) {
        return {0, 0, 0, 0, 0, 0};
    }
    // The inverse of the 2 by 2 part; the new shift is the old one sent through it and negated. A
    // scale of 2 with shift 10 gives scale 0.5 and shift -5, which takes 16 back to 3.
    const double ia = d / determinant, ib = -b / determinant;
    const double ic = -c / determinant, id = a / determinant;
    return {ia, ib, ic, id, -(ia * e + ic * f), -(ib * e + id * f)};
}

SvgReader::SvgReader() : m_reader(std::make_unique<Reader>()) {}

// Defined here, where Reader is complete, because unique_ptr needs the full type to delete it.
SvgReader::~SvgReader() = default;

const SvgReading& SvgReader::Read(std::string_view text) {
    return m_reader->Read(text);
}

}  // namespace sdl::svg
