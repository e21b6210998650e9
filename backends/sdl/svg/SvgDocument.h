// A vector picture as the game's own SVG code holds it: the filled shapes in the order they are
// painted, each with its outline already in curves and lines, the transform that places it in
// the picture's view box, its fill rule, its paint and its opacity. SvgReader makes one from a
// picture's text; SvgRasteriser paints one at any size. It is a plain value: nothing in it
// refers to the text it came from, and a copy may be painted on any thread. The outlines' and
// gradients' parts lie in a few lists of the whole document, so that a document read again
// into the same storage allocates nothing once it has held one as big.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace sdl::svg {

// An affine map x' = a x + c y + e, y' = b x + d y + f (SVG's matrix(a b c d e f)).
struct Transform {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    glm::dvec2 Apply(glm::dvec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    // This map after `first`: Then(first) applied to p is this->Apply(first.Apply(p)).
    Transform Then(const Transform& first) const {
        return {a * first.a + c * first.b,     b * first.a + d * first.b,
                a * first.c + c * first.d,     b * first.c + d * first.d,
                a * first.e + c * first.f + e, b * first.e + d * first.f + f};
    }
    // The map back; all zeros when this one flattens the plane.
    Transform Inverse() const;
};

// Straight (not premultiplied) colour, each channel from 0 to 1.
struct Colour {
    double r = 0, g = 0, b = 0, a = 1;
};

// How an outline goes on: sub-paths of lines and cubic curves, every one starting with a move.
// A MOVE and a LINE take one point, a CUBIC three, a CLOSE none.
enum class PathVerb : std::uint8_t { MOVE, LINE, CUBIC, CLOSE };

// A stretch of one of the document's lists.
struct Span {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

struct GradientStop {
    double offset = 0;  // from 0 to 1, never less than the stop before
    Colour colour;
};

// A linear gradient runs from `start` to `end`; a radial one from its `focus` to the circle of
// `radius` around `start`. Beyond its ends the colour of the nearest stop goes on.
struct Gradient {
    enum class Kind : std::uint8_t { LINEAR, RADIAL };
    Kind kind = Kind::LINEAR;
    // The coordinates are fractions of the painted shape's bounds, not the shape's own units.
    bool inShapeBounds = true;
    Transform transform;  // gradientTransform
    glm::dvec2 start{0, 0};
    glm::dvec2 end{1, 0};
    glm::dvec2 focus{0, 0};
    double radius = 0.5;
    Span stops;  // of SvgDocument::stops; at least two where a shape uses it
};

struct Paint {
    enum class Kind : std::uint8_t { COLOUR, GRADIENT };
    Kind kind = Kind::COLOUR;
    Colour colour;
    int gradient = -1;  // into SvgDocument::gradients
};

struct FilledShape {
    Span verbs;           // of SvgDocument::verbs
    Span points;          // of SvgDocument::points
    Transform transform;  // from the shape's units to the view box's
    bool evenOdd = false;
    Paint paint;
    double opacity = 1;  // fill-opacity times the shape's opacity
};

struct SvgDocument {
    glm::dvec2 viewBoxOrigin{0, 0};
    glm::dvec2 viewBoxSize{0, 0};
    // Its width and height, else the view box's size; the box the view box is fitted into.
    glm::dvec2 naturalSize{0, 0};
    std::vector<FilledShape> shapes;
    std::vector<Gradient> gradients;
    std::vector<PathVerb> verbs;
    std::vector<glm::dvec2> points;
    std::vector<GradientStop> stops;

    // Empty again, keeping the lists' storage.
    void Clear() {
        viewBoxOrigin = viewBoxSize = naturalSize = {0, 0};
        shapes.clear();
        gradients.clear();
        verbs.clear();
        points.clear();
        stops.clear();
    }
};

}  // namespace sdl::svg
