// Reads a picture's SVG text into an SvgDocument when the picture uses only what the game's own
// code paints: an <svg> root with a view box (and perhaps a width and height in pixels), groups,
// <path> (every command, absolute and relative), <rect> (rounded too), <circle>, <ellipse>,
// <polygon> and <polyline>, filled with a colour (#rgb, #rrggbb, a colour name or none) or a
// linear or radial gradient of <stop>s, with fill-rule, fill-opacity, a shape's own opacity and
// transforms, and <defs>, <title>, <desc> and <metadata> around them. Such a picture needs no
// SVG library. A picture that asks for more (a stroke, a clip, a mask, a filter, text, an
// image, <use>, a group's opacity, CSS, entities...) is one the SVG library must draw, and a
// text that is no SVG picture at all (empty, cut short, not XML, no <svg> root, nested deeper
// than any picture is) is refused; either way `why` says what was found. Errors inside path
// data end the path there and keep what came before, as SVG asks. A reader keeps its storage
// from one text to the next, so that reading again allocates nothing once it has read a text
// as big; one reader per thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "backends/sdl/svg/SvgDocument.h"

namespace sdl::svg {

struct SvgReading {
    enum class Outcome { READ, NEEDS_THE_LIBRARY, BROKEN };
    Outcome outcome = Outcome::BROKEN;
    SvgDocument document;  // when READ
    std::string why;       // when not READ
};

class SvgReader {
public:
    SvgReader();
    ~SvgReader();
    SvgReader(const SvgReader&) = delete;
    SvgReader& operator=(const SvgReader&) = delete;

    // What `text` holds; valid until the next Read. The text must outlive the call only.
    const SvgReading& Read(std::string_view text);

    // Deeper nesting than this refuses the text: no picture nests more than a few groups.
    static constexpr int MaxDepth = 256;

private:
    std::unique_ptr<class Reader> m_reader;
};

}  // namespace sdl::svg
