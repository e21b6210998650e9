/*
 * Turns short pieces of content text into values or readable errors, reporting bad digits and
 * colours through the return value.
 */
#include "engine/core/ContentText.h"

namespace engine {

int ContentText::HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// "#FF8000" gives 255 / 255 = 1, 128 / 255 ≈ 0.502 and 0, with alpha left at 1.
std::optional<Color> ContentText::ParseHexColor(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') {
        return std::nullopt;
    }
    Color color{0, 0, 0, 1};
    for (int i = 0; i < 3; ++i) {
        const int high = HexDigit(text[1 + 2 * i]);
        const int low = HexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        color[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return color;
}

std::string ContentText::JsonError(const std::exception& error) {
    std::string text = error.what();
    const auto bracket = text.find("] ");
    // Searching backwards from position 0 tests the start only; a message without the prefix
    // passes through whole.
    if (text.rfind("[json.exception", 0) == 0 && bracket != std::string::npos) {
        text = text.substr(bracket + 2);
    }
    return text;
}

}  // namespace engine
