// The soft shadow's blur: the shape's coverage spread out evenly around it, never cut off at the
// border the mask adds, and softer the bigger the picture.
#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "engine/ui/SoftShadow.h"

using engine::AlphaMask;
using engine::SoftShadow;

namespace {

// A picture of `size` pixels, clear but for an opaque rectangle at `at` of `square` pixels.
AlphaMask Picture(glm::ivec2 size, glm::ivec2 at, glm::ivec2 square) {
    AlphaMask picture;
    picture.size = size;
    picture.alpha.assign(static_cast<std::size_t>(size.x) * size.y, 0);
    for (int y = at.y; y < at.y + square.y; ++y) {
        for (int x = at.x; x < at.x + square.x; ++x) {
            picture.alpha[static_cast<std::size_t>(y) * size.x + x] = 255;
        }
    }
    return picture;
}

long Sum(const AlphaMask& mask) {
    return std::accumulate(mask.alpha.begin(), mask.alpha.end(), 0L);
}

struct Case {
    const char* name;
    glm::ivec2 size;
    glm::ivec2 at;
    glm::ivec2 square;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class SoftShadowBlurTest : public ::testing::TestWithParam<Case> {};

TEST_P(SoftShadowBlurTest, KeepsTheShapesCoverageSymmetricAndInsideItsBorder) {
    const Case& c = GetParam();
    const AlphaMask picture = Picture(c.size, c.at, c.square);
    const AlphaMask shadow = SoftShadow::Blur(picture);
    const int padding = SoftShadow::Padding(c.size);
    ASSERT_EQ(shadow.size, c.size + 2 * padding);
    ASSERT_EQ(shadow.alpha.size(), static_cast<std::size_t>(shadow.size.x) * shadow.size.y);

    // Coverage is spread, not lost nor made: within half a step of rounding per pixel.
    EXPECT_NEAR(static_cast<double>(Sum(shadow)), static_cast<double>(Sum(picture)),
                0.5 * static_cast<double>(shadow.alpha.size()));

    // The padding holds the whole blur: the outermost ring of the mask is clear.
    for (int x = 0; x < shadow.size.x; ++x) {
        EXPECT_EQ(shadow.At(x, 0), 0) << "top, x " << x;
        EXPECT_EQ(shadow.At(x, shadow.size.y - 1), 0) << "bottom, x " << x;
    }
    for (int y = 0; y < shadow.size.y; ++y) {
        EXPECT_EQ(shadow.At(0, y), 0) << "left, y " << y;
        EXPECT_EQ(shadow.At(shadow.size.x - 1, y), 0) << "right, y " << y;
    }

    // A rectangle's shadow is as symmetric as the rectangle, about its own middle.
    const glm::ivec2 first = c.at + padding;
    const glm::ivec2 last = c.at + c.square - 1 + padding;
    const int reach = 3 * SoftShadow::BlurRadius(c.size);
    for (int y = first.y - reach; y <= last.y + reach; ++y) {
        for (int x = first.x - reach; x <= last.x + reach; ++x) {
            const int mirroredX = first.x + last.x - x;
            const int mirroredY = first.y + last.y - y;
            ASSERT_EQ(shadow.At(x, y), shadow.At(mirroredX, y)) << x << ", " << y;
            ASSERT_EQ(shadow.At(x, y), shadow.At(x, mirroredY)) << x << ", " << y;
        }
    }

    // Soft: none of the shade a blur's reach away from the shape; and on a shape bigger than the
    // blur, half of it at the shape's edge and all of it deep inside.
    const int middleY = (first.y + last.y) / 2;
    EXPECT_EQ(shadow.At(first.x - reach - 1, middleY), 0);
    if (c.square.x > 2 * reach && c.square.y > 2 * reach) {
        EXPECT_NEAR(shadow.At(first.x, middleY), 128, 24);
        EXPECT_EQ(shadow.At((first.x + last.x) / 2, middleY), 255);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SoftShadowBlurTest,
    ::testing::Values(Case{"squareInTheMiddle", {100, 100}, {30, 30}, {40, 40}},
                      Case{"wholePicture", {80, 80}, {0, 0}, {80, 80}},
                      Case{"wideBarAtTheTop", {160, 90}, {10, 0}, {120, 20}},
                      Case{"smallPicture", {9, 9}, {3, 3}, {3, 3}},
                      // Rows are blurred in bands of them: shapes whose rows end in the middle
                      // of a band and reach over several.
                      Case{"tallThinBar", {30, 150}, {10, 5}, {10, 140}},
                      Case{"oddRectangleAcrossBands", {130, 70}, {17, 9}, {97, 51}}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// The renderer blurs every shadow into the same kept storage: what an earlier, bigger or
// smaller shadow left there must never show through.
TEST(SoftShadowTest, BlurringIntoKeptStorageGivesWhatAFreshBlurGives) {
    const AlphaMask shapes[] = {
        Picture({100, 100}, {30, 30}, {40, 40}), Picture({9, 9}, {3, 3}, {3, 3}),
        Picture({160, 90}, {10, 0}, {120, 20}),  Picture({80, 80}, {0, 0}, {80, 80}),
        Picture({100, 100}, {30, 30}, {40, 40}),
    };
    AlphaMask into;
    SoftShadow::Scratch scratch;
    for (std::size_t i = 0; i < std::size(shapes); ++i) {
        SoftShadow::Blur(shapes[i], into, scratch);
        const AlphaMask fresh = SoftShadow::Blur(shapes[i]);
        EXPECT_EQ(into.size, fresh.size) << "shape " << i;
        EXPECT_TRUE(into.alpha == fresh.alpha) << "shape " << i;
    }
}

TEST(SoftShadowTest, TheBlurGrowsWithThePictureAndNeverVanishes) {
    EXPECT_EQ(SoftShadow::BlurRadius({4, 4}), 1);
    EXPECT_EQ(SoftShadow::BlurRadius({200, 100}), 10);
    EXPECT_EQ(SoftShadow::BlurRadius({100, 400}), 20);
    EXPECT_EQ(SoftShadow::Padding({200, 100}), 3 * SoftShadow::BlurRadius({200, 100}));
}

}  // namespace
