// Small readers shared by the content files' loaders (levels, map, animations) and the
// pictures' SVG reader: a colour written #RRGGBB, a hexadecimal digit, and a JSON parser's error as
// one line without the library's own prefix (the position in the file is what helps a designer).
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Geometry.h"

namespace engine {

class ContentText {
public:
    ContentText() = delete;

    // An opaque colour, or nothing when the text is not '#' and six hexadecimal digits.
    static std::optional<Color> ParseHexColor(std::string_view text);
    // The value of one hexadecimal digit (either case), or -1.
    static int HexDigit(char c);
    // "[json.exception.parse_error.101] parse error at line 1..." as "parse error at line 1...".
    static std::string JsonError(const std::exception& error);
};

}  // namespace engine
