/*
 * Checks helpers that return a changed copy of a rectangle or one of its corners. The two table
 * tests compute their results from the shared Base while the table is being built; the loop then
 * compares them with the expected rectangles and prints the row's name on a mismatch. Base is
 * const, so no row can influence another.
 */
#include <gtest/gtest.h>

#include "utility/RectExtension.h"

using Utility::RectExtension;

namespace {

// The four components differ, so a helper that mixes up two of them gives a visibly wrong result.
const engine::Rect Base{1, 2, 30, 40};

TEST(RectExtensionTest, ReplacingComponentsKeepsEveryComponentNotGiven) {
    // An empty pair of braces stands for a component that is not given and keeps its old value.
    // Zero would not do for that, since it is a valid coordinate.
    const struct {
        const char* name;
        engine::Rect result;
        engine::Rect expected;
    } cases[] = {
        {"Set with nothing given", RectExtension::Set(Base), Base},
        {"Set with every component", RectExtension::Set(Base, 5, 6, 7, 8), {5, 6, 7, 8}},
        {"Set with only the height", RectExtension::Set(Base, {}, {}, {}, 8), {1, 2, 30, 8}},
        {"SetXY moves and keeps the size", RectExtension::SetXY(Base, 5, 6), {5, 6, 30, 40}},
        {"SetXY from a vector", RectExtension::SetXY(Base, engine::Vec2{5, 6}), {5, 6, 30, 40}},
        {"SetX keeps the width", RectExtension::SetX(Base, -5), {-5, 2, 30, 40}},
        {"SetY keeps the height", RectExtension::SetY(Base, -6), {1, -6, 30, 40}},
        {"SetWH keeps the lower-left corner", RectExtension::SetWH(Base, 7, 8), {1, 2, 7, 8}},
        {"SetWH from a vector", RectExtension::SetWH(Base, engine::Vec2{7, 8}), {1, 2, 7, 8}},
        {"SetW keeps x and y", RectExtension::SetW(Base, 7), {1, 2, 7, 40}},
        {"SetH keeps x and y", RectExtension::SetH(Base, 8), {1, 2, 30, 8}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result, c.expected) << c.name;
    }
}

TEST(RectExtensionTest, OffsettingComponentsAddsToThemAndLeavesTheOthers) {
    // Signs are mixed so that growth, shrinkage and moves below zero are covered: AddX with -3
    // takes x from 1 to -2.
    const struct {
        const char* name;
        engine::Rect result;
        engine::Rect expected;
    } cases[] = {
        {"Add", RectExtension::Add(Base, 1, -1, 10, -10), {2, 1, 40, 30}},
        {"Add of nothing", RectExtension::Add(Base, 0, 0, 0, 0), Base},
        {"AddXY", RectExtension::AddXY(Base, 3, 4), {4, 6, 30, 40}},
        {"AddXY from a vector", RectExtension::AddXY(Base, engine::Vec2{3, 4}), {4, 6, 30, 40}},
        {"AddX", RectExtension::AddX(Base, -3), {-2, 2, 30, 40}},
        {"AddY", RectExtension::AddY(Base, -4), {1, -2, 30, 40}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result, c.expected) << c.name;
    }
}

TEST(RectExtensionTest, CornersAreTakenWithYGrowingUpwards) {
    EXPECT_EQ(RectExtension::BottomLeft(Base), engine::Vec2(1, 2));
    EXPECT_EQ(RectExtension::BottomRight(Base), engine::Vec2(31, 2));
    // Top is the larger y: 2 + 40 = 42, while the bottom corners stay at y = 2.
    EXPECT_EQ(RectExtension::TopLeft(Base), engine::Vec2(1, 42));
    EXPECT_EQ(RectExtension::TopRight(Base), engine::Vec2(31, 42));
}

}  // namespace
