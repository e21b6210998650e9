/*
 * Fills the shapes of a parsed SVG document into a 32-bit pixel buffer, in document order. For
 * each shape, Paint joins the fitting transform to the shape's own, and Flatten sends the outline
 * through an EdgeList, which cuts curves into lines and stores them as sloped edges. Filler sweeps
 * those edges row by row, gathers coverage in a row of cells and hands covered pixels to a lambda
 * that blends a colour or a GradientPaint over them. The working vectors live in Scratch and are
 * shared by all shapes, so a shape has to be filled before the next EdgeList empties the edges.
 */
#include "backends/sdl/svg/SvgRasteriser.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/common.hpp>

namespace sdl::svg {

namespace {

// Points are kept, as cairo keeps them, to a 256th of a pixel and within what that can hold.
constexpr double Subpixels = 256;
// At 2^22 pixels a coordinate times 256 is 2^30, which still fits a 32-bit integer.
constexpr double Farthest = 1 << 22;

double Snapped(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    return std::nearbyint(std::clamp(v, -Farthest, Farthest) * Subpixels) / Subpixels;
}

glm::dvec2 Snapped(glm::dvec2 p) {
    return {Snapped(p.x), Snapped(p.y)};
}

// ---- Outline to edges

// A line of the outline, and the sample rows it crosses: rows whose middle lies below its top
// and at or above its bottom, counted down from the raster's top.
struct Edge {
    double x0, y0;  // the top end
    double dxdy;
    // Either may lie outside the raster; Fill limits the rows it walks.
    int top, bottom;  // from row `top` to the row before `bottom`
    int direction;    // +1 downwards, -1 upwards
};

// The sample row whose middle comes first below y, as cairo rounds it.
int SampleRow(double y) {
    // Row s has its middle at (s + 0.5) / 15, so the answer is floor(15 * y + 0.5), and 128 is
    // that half in 256ths: y = 13/256 gives (195 + 128) / 256 = 1, since row 0's middle lies above
    // it. At the coordinate limit the product exceeds 32 bits, hence long long.
    const auto subpixels = static_cast<long long>(std::nearbyint(y * Subpixels));
    const long long scaled = subpixels * SvgRasteriser::SampleRows + 128;
    // Integer division truncates towards zero, so negative values are turned round to get a floor:
    // -1 gives -(256 / 256) = -1, not 0.
    return static_cast<int>(scaled >= 0 ? scaled / 256 : -((-scaled + 255) / 256));
}

class EdgeList {
public:
    // Borrows the caller's vector, which must outlive the list, and empties it of the shape
    // before.
    EdgeList(std::vector<Edge>& edges, int width, int height)
        : m_width(width), m_height(height), m_edges(edges) {
        m_edges.clear();
    }

    void MoveTo(glm::dvec2 p) {
        // Gives the previous figure its last edge. At the start or right after a close both ends
        // are the same point and nothing is added.
        CloseFigure();
        m_start = m_current = p;
    }
    void LineTo(glm::dvec2 p) {
        Add(m_current, p);
        m_current = p;
    }
    void CubicTo(glm::dvec2 b, glm::dvec2 c, glm::dvec2 d) {
        Split(m_current, b, c, d, 0);
        m_current = d;
    }
    // Every figure is filled as if closed.
    void CloseFigure() {
        Add(m_current, m_start);
        m_current = m_start;
    }

private:
    void Add(glm::dvec2 from, glm::dvec2 to) {
        // A level line crosses no sample row, and the slope below would divide by zero.
        if (from.y == to.y) {
            return;
        }
        const int direction = to.y > from.y ? 1 : -1;
        // The upper end is stored first because the sweep runs downwards; `direction` remembers
        // which way the outline ran, for the winding count.
        if (direction < 0) {
            std::swap(from, to);
        }
        const int top = SampleRow(from.y);
        const int bottom = SampleRow(to.y);
        // Lines that fall between two sample middles, or lie above or below the raster, are
        // dropped. Lines to the left or right stay, since they still change the winding of the
        // pixels beside them.
        if (top >= bottom || bottom <= 0 || top >= m_height * SvgRasteriser::SampleRows) {
            return;
        }
        m_edges.push_back(
            {from.x, from.y, (to.x - from.x) / (to.y - from.y), top, bottom, direction});
    }

    // A piece wholly outside the raster is drawn as its chord: above or below it covers no
    // sample, beside it its chord winds every pixel the same.
    bool Outside(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c, glm::dvec2 d) const {
        // A cubic curve stays inside the hull of its four points, so their bounding box is enough
        // to judge it.
        const double minX = std::min({a.x, b.x, c.x, d.x});
        const double maxX = std::max({a.x, b.x, c.x, d.x});
        const double minY = std::min({a.y, b.y, c.y, d.y});
        const double maxY = std::max({a.y, b.y, c.y, d.y});
        return maxY <= 0 || minY >= m_height || maxX <= 0 || minX >= m_width;
    }

    // How far the control points stray from the chord, squared (cairo's measure).
    static double Straying(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c, glm::dvec2 d) {
        // Each control point is measured from the nearest point of the segment: from a when its
        // projection falls before a, from d when it falls past d, else straight across. When a
        // equals d there is no direction to project on and the distance to a counts.
        glm::dvec2 ab = b - a;
        glm::dvec2 ac = c - a;
        if (a != d) {
            const glm::dvec2 ad = d - a;
            const double length = ad.x * ad.x + ad.y * ad.y;
            auto off = [&](glm::dvec2& v) {
                const double u = v.x * ad.x + v.y * ad.y;
                if (u >= length) {
                    v -= ad;
                } else if (u > 0) {
                    v -= ad * (u / length);
                }
            };
            off(ab);
            off(ac);
        }
        return std::max(ab.x * ab.x + ab.y * ab.y, ac.x * ac.x + ac.y * ac.y);
    }

    void Split(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c, glm::dvec2 d, int depth) {
        // Sixteen halvings limit one curve to 65536 lines, whatever its coordinates.
        constexpr int Deepest = 16;
        if (depth >= Deepest || Outside(a, b, c, d) ||
            Straying(a, b, c, d) < SvgRasteriser::Tolerance * SvgRasteriser::Tolerance) {
            Add(a, d);
            return;
        }
        // De Casteljau's construction: averaging neighbours three times gives the curve's middle
        // point and the control points of both halves. The halves share `middle`, so their lines
        // meet without a gap.
        const glm::dvec2 ab = (a + b) * 0.5, bc = (b + c) * 0.5, cd = (c + d) * 0.5;
        const glm::dvec2 abc = (ab + bc) * 0.5, bcd = (bc + cd) * 0.5;
        const glm::dvec2 middle = (abc + bcd) * 0.5;
        Split(a, ab, abc, middle, depth + 1);
        Split(middle, bcd, cd, d, depth + 1);
    }

    int m_width;
    int m_height;
    std::vector<Edge>& m_edges;
    glm::dvec2 m_start{0, 0};
    glm::dvec2 m_current{0, 0};
};

void Flatten(const SvgDocument& document, const FilledShape& shape, const Transform& toPixels,
             EdgeList& edges) {
    std::size_t p = shape.points.first;
    // Points are used up in step with the verbs: one for a move or line, three for a cubic, none
    // for a close. Snapping comes after the transform because the grid is in pixels.
    auto next = [&] { return Snapped(toPixels.Apply(document.points[p++])); };
    for (std::size_t v = shape.verbs.first; v < shape.verbs.first + shape.verbs.count; ++v) {
        switch (document.verbs[v]) {
            case PathVerb::MOVE:
                edges.MoveTo(next());
                break;
            case PathVerb::LINE:
                edges.LineTo(next());
                break;
            case PathVerb::CUBIC: {
                // Locals fix the reading order; as arguments of one call the three next() could
                // run in any order.
                const glm::dvec2 b = next();
                const glm::dvec2 c = next();
                edges.CubicTo(b, c, next());
                break;
            }
            case PathVerb::CLOSE:
                edges.CloseFigure();
                break;
        }
    }
    edges.CloseFigure();
}

// ---- Paint

// 8-bit products rounded as pixman rounds them.
std::uint32_t Multiply(std::uint32_t a, std::uint32_t b) {
    // The nearest integer to a * b / 255 without a division, for factors up to 255: 255 * 128 +
    // 128 = 32768, then (128 + 32768) >> 8 = 128.
    const std::uint32_t t = a * b + 0x80;
    return ((t >> 8) + t) >> 8;
}

std::uint32_t Pack(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

std::uint32_t Channel(std::uint32_t pixel, int shift) {
    return (pixel >> shift) & 0xFF;
}

// Premultiplied `source` over `target` through `coverage`.
std::uint32_t Over(std::uint32_t source, std::uint32_t coverage, std::uint32_t target) {
    std::uint32_t result = 0;
    const std::uint32_t sourceAlpha = Multiply(Channel(source, 24), coverage);
    for (const int shift : {0, 8, 16, 24}) {
        const std::uint32_t s = Multiply(Channel(source, shift), coverage);
        const std::uint32_t channel = s + Multiply(Channel(target, shift), 255 - sourceAlpha);
        // Without the limit a sum over 255 would spill into the next channel's bits.
        result |= std::min<std::uint32_t>(channel, 255) << shift;
    }
    return result;
}

// An opaque colour through `coverage`: each side rounded on its own, as cairo's spans do.
std::uint32_t Mix(std::uint32_t colour, std::uint32_t coverage, std::uint32_t target) {
    // Red 0xFFFF0000 at coverage 128 over opaque black gives alpha 128 + 127 = 255 and red 128, so
    // an opaque target stays opaque.
    std::uint32_t result = 0;
    for (const int shift : {0, 8, 16, 24}) {
        const std::uint32_t channel = Multiply(Channel(colour, shift), coverage) +
                                      Multiply(Channel(target, shift), 255 - coverage);
        result |= std::min<std::uint32_t>(channel, 255) << shift;
    }
    return result;
}

// A colour as cairo turns it into a pixel: 16 bits per premultiplied channel, the top 8 kept.
std::uint32_t SolidPixel(const Colour& colour, double opacity) {
    // An 8-bit channel comes through unchanged at full alpha: 128/255 * 65535 is 32896, and 32896
    // >> 8 is 128. An alpha from about 0.9961 up already packs as 255.
    const double alpha = std::clamp(colour.a * opacity, 0.0, 1.0);
    auto channel = [&](double v) {
        return static_cast<std::uint32_t>(std::clamp(v, 0.0, 1.0) * alpha * 65535 + 0.5) >> 8;
    };
    return Pack(static_cast<std::uint32_t>(alpha * 65535 + 0.5) >> 8, channel(colour.r),
                channel(colour.g), channel(colour.b));
}

// A gradient's colour at a point of its own space, premultiplied.
class GradientPaint {
public:
    // Refers to the gradient and its stops inside the document, which must stay unchanged while
    // this lives. The transform leads from gradient space to pixels and is inverted once here; one
    // without an inverse turns into zeros, so that each pixel reads the colour at (0, 0).
    GradientPaint(const SvgDocument& document, const Gradient& gradient, const Transform& toPixels,
                  double opacity)
        : m_gradient(gradient),
          m_stops(document.stops.data() + gradient.stops.first),
          m_fromPixels(toPixels.Inverse()),
          m_opacity(opacity) {}

    std::uint32_t At(double x, double y) const {
        const glm::dvec2 p = m_fromPixels.Apply({x, y});
        return Colour(Position(p));
    }

private:
    double Position(glm::dvec2 p) const {
        const Gradient& g = m_gradient;
        if (g.kind == Gradient::Kind::LINEAR) {
            // The projection of p on the line from start to end, as a fraction of its length: 0 at
            // the start, 1 at the end.
            const glm::dvec2 along = g.end - g.start;
            const double length = along.x * along.x + along.y * along.y;
            if (length == 0) {
                return 1;
            }
            const glm::dvec2 q = p - g.start;
            return (q.x * along.x + q.y * along.y) / length;
        }
        // The circle that grows from the focus (radius 0) to the gradient's own circle, and
        // the largest of its sizes passing through p.
        const glm::dvec2 centres = g.start - g.focus;
        const glm::dvec2 q = p - g.focus;
        // The circle of size t has centre focus + t * centres and radius t * radius; p on it means
        // a * t * t - 2 * b * t + c = 0. With focus and centre together, radius 10 and p 5 away, a
        // = -100, b = 0 and c = 25, the roots are 0.5 and -0.5, and 0.5 is taken.
        const double a = centres.x * centres.x + centres.y * centres.y - g.radius * g.radius;
        const double b = q.x * centres.x + q.y * centres.y;
        const double c = q.x * q.x + q.y * q.y;
        // With the focus on the circle itself the squared term vanishes and the equation is
        // linear.
        if (a == 0) {
            return b != 0 ? c / (2 * b) : 0;
        }
        const double discriminant = b * b - a * c;
        if (discriminant < 0) {
            return 0;
        }
        const double root = std::sqrt(discriminant);
        return std::max((b - root) / a, (b + root) / a);
    }

    std::uint32_t Colour(double t) const {
        const GradientStop* stops = m_stops;
        const GradientStop& last = stops[m_gradient.stops.count - 1];
        // The negated comparison lets a NaN land here too. Positions outside the stops take the
        // colour of the nearer end.
        if (!(t > stops[0].offset)) {
            return Premultiplied(stops[0].colour);
        }
        if (t >= last.offset) {
            return Premultiplied(last.colour);
        }
        std::size_t i = 1;
        // Ends at the last stop at the latest, since t lies below its offset. With stops at 0, 0.5
        // and 1, t = 0.75 gives i = 2 and f = 0.5.
        while (stops[i].offset < t) {
            ++i;
        }
        const GradientStop& left = stops[i - 1];
        const GradientStop& right = stops[i];
        const double span = right.offset - left.offset;
        const double f = span > 0 ? (t - left.offset) / span : 1;
        auto mix = [&](double l, double r) { return l + (r - l) * f; };
        // Colours are mixed as the stops give them, and alpha is multiplied in afterwards.
        return Premultiplied(
            {mix(left.colour.r, right.colour.r), mix(left.colour.g, right.colour.g),
             mix(left.colour.b, right.colour.b), mix(left.colour.a, right.colour.a)});
    }

    // The type is spelled svg::Colour because the method Colour hides it inside this class.
    std::uint32_t Premultiplied(const svg::Colour& colour) const {
        const double alpha = std::clamp(colour.a * m_opacity, 0.0, 1.0) * 255;
        auto channel = [&](double v) {
            return static_cast<std::uint32_t>(std::clamp(v, 0.0, 1.0) * alpha + 0.5);
        };
        return Pack(static_cast<std::uint32_t>(alpha + 0.5), channel(colour.r), channel(colour.g),
                    channel(colour.b));
    }

    const Gradient& m_gradient;
    const GradientStop* m_stops;
    Transform m_fromPixels;
    double m_opacity;
};

// The shape's outline's bounds in its own units, from its points and control points.
bool Bounds(const SvgDocument& document, const FilledShape& shape, glm::dvec2& low,
            glm::dvec2& high) {
    if (shape.points.count == 0) {
        return false;
    }
    // Control points count too, so the box can be larger than the curve it holds.
    low = high = document.points[shape.points.first];
    for (std::size_t p = shape.points.first; p < shape.points.first + shape.points.count; ++p) {
        low = glm::min(low, document.points[p]);
        high = glm::max(high, document.points[p]);
    }
    return high.x > low.x && high.y > low.y;
}

// ---- Coverage

struct Crossing {
    int x;  // in 256ths of a pixel, within the raster
    int direction;
};

class Filler {
public:
    Filler(std::uint32_t* pixels, int width, int height, int pitch, std::vector<int>& cells,
           std::vector<const Edge*>& active, std::vector<Crossing>& crossings)
        : m_pixels(pixels),
          m_width(width),
          m_height(height),
          m_pitch(pitch),
          m_cells(cells),
          m_active(active),
          m_crossings(crossings) {
        // A crossing on the right border lands in cell `width` and Step also writes the cell after
        // it, hence two extra. The cells are zero between rows: PaintRow clears what Step touched,
        // so one Filler serves shape after shape.
        m_cells.assign(static_cast<std::size_t>(width) + 2, 0);
    }

    template <typename Shade>
    void Fill(std::vector<Edge>& edges, bool evenOdd, const Shade& shade) {
        if (edges.empty()) {
            return;
        }
        // Sorted by top, edges join the active list by advancing one index. That list points into
        // `edges`, which must not grow during the sweep.
        std::sort(edges.begin(), edges.end(),
                  [](const Edge& a, const Edge& b) { return a.top < b.top; });
        constexpr int Rows = SvgRasteriser::SampleRows;
        int bottom = 0;
        for (const Edge& edge : edges) {
            bottom = std::max(bottom, edge.bottom);
        }
        const int firstSample = std::max(0, edges.front().top);
        const int endSample = std::min(m_height * Rows, bottom);
        std::size_t nextEdge = 0;
        m_active.clear();
        for (int row = firstSample / Rows; row * Rows < endSample; ++row) {
            // The range of cells touched in this pixel row; `high` stays -1 when no span fell in
            // it.
            int low = m_width;
            int high = -1;
            for (int sample = row * Rows; sample < (row + 1) * Rows; ++sample) {
                while (nextEdge < edges.size() && edges[nextEdge].top <= sample) {
                    m_active.push_back(&edges[nextEdge++]);
                }
                std::erase_if(m_active, [&](const Edge* edge) { return edge->bottom <= sample; });
                const double y = (sample + 0.5) / Rows;
                m_crossings.clear();
                for (const Edge* edge : m_active) {
                    // Worked out from the edge's top end for each sample row, so rounding errors
                    // do not add up down a long edge. Clamping moves crossings beside the raster
                    // to its border, where they still count for the winding.
                    const double x = edge->x0 + (y - edge->y0) * edge->dxdy;
                    const double clamped = std::clamp(x * Subpixels, 0.0, m_width * Subpixels);
                    m_crossings.push_back(
                        {static_cast<int>(std::nearbyint(clamped)), edge->direction});
                }
                std::sort(m_crossings.begin(), m_crossings.end(),
                          [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
                int winding = 0;
                int spanStart = 0;
                for (const Crossing& crossing : m_crossings) {
                    // Even-odd looks at the lowest bit, which +1 and -1 both flip. With nonzero,
                    // an inner figure running the other way brings the count back to 0 and leaves
                    // a hole.
                    const bool wasInside = evenOdd ? (winding & 1) != 0 : winding != 0;
                    winding += crossing.direction;
                    const bool inside = evenOdd ? (winding & 1) != 0 : winding != 0;
                    if (inside && !wasInside) {
                        spanStart = crossing.x;
                    } else if (!inside && wasInside && crossing.x > spanStart) {
                        Step(spanStart, 1, low, high);
                        Step(crossing.x, -1, low, high);
                    }
                }
            }
            if (high >= 0) {
                PaintRow(row, low, high, shade);
            }
        }
    }

private:
    // From `x` rightwards one sample row more (or less) is covered.
    void Step(int x, int sign, int& low, int& high) {
        // PaintRow sums the cells from left to right. x = 576 is 2.25 pixels: cell 2 gets 192 and
        // cell 3 gets 64, so the sum is 192 of 256 at pixel 2 and 256 from pixel 3 on, until the
        // span's end takes as much away.
        const int pixel = x >> 8;
        const int part = x & 255;
        m_cells[pixel] += sign * (256 - part);
        m_cells[pixel + 1] += sign * part;
        low = std::min(low, pixel);
        high = std::max(high, pixel + 1);
    }

    // Paints the row's pixels from `low` to `high` (the cells touched) and clears the cells.
    template <typename Shade>
    void PaintRow(int row, int low, int high, const Shade& shade) {
        constexpr int Full = 256 * SvgRasteriser::SampleRows;
        // `pitch` counts bytes, so the row is found with a byte pointer.
        auto* pixels = reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(m_pixels) +
                                                        static_cast<std::ptrdiff_t>(row) * m_pitch);
        const int last = std::min(high, m_width - 1);
        int covered = 0;
        for (int x = low; x <= last; ++x) {
            covered += m_cells[x];
            m_cells[x] = 0;
            const int clamped = std::clamp(covered, 0, Full);
            // A full pixel sums to 256 * 15 = 3840 and becomes 255; one full sample row of the 15
            // gives (65280 + 1920) / 3840 = 17.
            const auto coverage = static_cast<std::uint32_t>((clamped * 255 + Full / 2) / Full);
            if (coverage != 0) {
                pixels[x] = shade(x, row, coverage, pixels[x]);
            }
        }
        // Past the raster's right edge.
        for (int x = last + 1; x <= high; ++x) {
            m_cells[x] = 0;
        }
    }

    std::uint32_t* m_pixels;
    int m_width;
    int m_height;
    int m_pitch;
    std::vector<int>& m_cells;  // coverage steps of the row being sampled
    std::vector<const Edge*>& m_active;
    std::vector<Crossing>& m_crossings;
};

}  // namespace

// What painting needs from shape to shape, kept from one picture to the next.
struct SvgRasteriser::Scratch {
    std::vector<Edge> edges;
    std::vector<int> cells;
    std::vector<const Edge*> active;
    std::vector<Crossing> crossings;
};

SvgRasteriser::SvgRasteriser() : m_scratch(std::make_unique<Scratch>()) {}

// Defined where Scratch is complete, as unique_ptr needs the full type to delete it.
SvgRasteriser::~SvgRasteriser() = default;

Transform SvgRasteriser::Fit(const SvgDocument& document, int width, int height) {
    auto fit = [](glm::dvec2 inner, glm::dvec2 outerOrigin, glm::dvec2 outer) {
        // The smaller ratio fits both sides, and half the room left over goes before the picture:
        // 100 by 50 in 200 by 200 gives scale 2 and origin (0, 50). The inner size must not be 0,
        // which Paint checks first.
        const double scale = std::min(outer.x / inner.x, outer.y / inner.y);
        const glm::dvec2 origin = outerOrigin + (outer - inner * scale) * 0.5;
        return Transform{scale, 0, 0, scale, origin.x, origin.y};
    };
    // The natural size fitted into the raster, then the view box into that.
    const Transform box = fit(document.naturalSize, {0, 0}, {width, height});
    const glm::dvec2 boxSize = document.naturalSize * box.a;
    const Transform view = fit(document.viewBoxSize, {box.e, box.f}, boxSize);
    // Then applies its argument first: the view box's corner moves to the origin before scaling.
    return view.Then(Transform{1, 0, 0, 1, -document.viewBoxOrigin.x, -document.viewBoxOrigin.y});
}

void SvgRasteriser::Paint(const SvgDocument& document, std::uint32_t* pixels, int width, int height,
                          int pitch) {
    if (width <= 0 || height <= 0 || document.naturalSize.x <= 0 || document.naturalSize.y <= 0 ||
        document.viewBoxSize.x <= 0 || document.viewBoxSize.y <= 0) {
        return;
    }
    const Transform fit = Fit(document, width, height);
    Scratch& scratch = *m_scratch;
    Filler filler(pixels, width, height, pitch, scratch.cells, scratch.active, scratch.crossings);
    for (const FilledShape& shape : document.shapes) {
        const Transform toPixels = fit.Then(shape.transform);
        EdgeList edges(scratch.edges, width, height);
        Flatten(document, shape, toPixels, edges);
        if (shape.paint.kind == Paint::Kind::COLOUR) {
            const std::uint32_t colour = SolidPixel(shape.paint.colour, shape.opacity);
            // With a packed alpha of 255, fully covered pixels take the colour as it is. With 0,
            // neither branch runs and nothing is painted.
            if (colour >> 24 == 255) {
                filler.Fill(scratch.edges, shape.evenOdd,
                            [colour](int, int, std::uint32_t coverage, std::uint32_t target) {
                                return coverage == 255 ? colour : Mix(colour, coverage, target);
                            });
            } else if (colour >> 24 != 0) {
                filler.Fill(scratch.edges, shape.evenOdd,
                            [colour](int, int, std::uint32_t coverage, std::uint32_t target) {
                                return Over(colour, coverage, target);
                            });
            }
            continue;
        }
        const Gradient& gradient =
            document.gradients[static_cast<std::size_t>(shape.paint.gradient)];
        Transform gradientToPixels = toPixels;
        if (gradient.inShapeBounds) {
            glm::dvec2 low, high;
            if (!Bounds(document, shape, low, high)) {
                continue;  // a gradient in the bounds of a line paints nothing
            }
            // Stretches the unit square over the shape's box, so (0.5, 0.5) lands in its middle.
            // The gradient's own transform acts before that, inside the unit square.
            gradientToPixels = gradientToPixels.Then(
                Transform{high.x - low.x, 0, 0, high.y - low.y, low.x, low.y});
        }
        const GradientPaint paint(document, gradient, gradientToPixels.Then(gradient.transform),
                                  shape.opacity);
        filler.Fill(scratch.edges, shape.evenOdd,
                    [&paint](int x, int y, std::uint32_t coverage, std::uint32_t target) {
                        // Gradients are sampled at the pixel's middle.
                        return Over(paint.At(x + 0.5, y + 0.5), coverage, target);
                    });
    }
}

}  // namespace sdl::svg
