/*
 * Pins down a set of four edge insets given in the order left, right, top, bottom: applying them
 * to a rectangle and undoing that, measuring them between two rectangles, scaling, comparing,
 * hashing and printing. Equality is tolerant while the hash works on nearly exact bits, so the two
 * are tested separately. The expected values are literals, so a change in tolerance, hash order or
 * text format shows up here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <unordered_set>

#include "ui/RectOffsetF.h"

using UI::RectOffsetF;

namespace {

// The tolerance is absolute, because float round trips with values such as 0.3 and 44.1 need not
// return the exact starting number.
void ExpectRectNear(const engine::Rect& actual, const engine::Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.width, expected.width, 1e-4);
    EXPECT_NEAR(actual.height, expected.height, 1e-4);
}

// ---- Applying -------------------------------------------------------------------------------

TEST(RectOffsetFTest, AddShrinksByTheInsetsAndOffsetsYByTop) {
    const RectOffsetF insets(10, 20, 5, 15);
    // x moves by left and y by top; the size loses both insets of its axis: 100 - (10 + 20) = 70
    // and 50 - (5 + 15) = 30. Remove applies the same sums with opposite signs.
    EXPECT_EQ(insets.Add({0, 0, 100, 50}), engine::Rect(10, 5, 70, 30));
    EXPECT_EQ(insets.Remove({0, 0, 100, 50}), engine::Rect(-10, -5, 130, 70));
    EXPECT_EQ(insets.horizontal(), 30.0f);
    EXPECT_EQ(insets.vertical(), 20.0f);
}

TEST(RectOffsetFTest, RemoveUndoesAddAndAddUndoesRemove) {
    // Insets may be negative, and then Add grows the rectangle. In the last row {5, 5, 10, 10}
    // becomes {-3, 3, 15, 3}, since the width loses -8 + 3 = -5 and the height loses -2 + 9 = 7;
    // Remove brings it back.
    const struct {
        RectOffsetF insets;
        engine::Rect rect;
    } cases[] = {
        {{10, 20, 5, 15}, {0, 0, 100, 50}},
        {{0.3f, 1.7f, 44.1f, 0}, {-123.4f, 56.7f, 320, 640}},
        {{-8, 3, -2, 9}, {5, 5, 10, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.insets.ToString());
        ExpectRectNear(c.insets.Remove(c.insets.Add(c.rect)), c.rect);
        ExpectRectNear(c.insets.Add(c.insets.Remove(c.rect)), c.rect);
    }
}

TEST(RectOffsetFTest, FromToMeasuresEachEdgeOfTheSourceToTheDestination) {
    // In the last row the source ends at y = 100 and the destination at 20 + 70 = 90, so top is
    // 10; the low edges lie at 0 and 20, so bottom is 20. The unequal values reveal a swap of the
    // two.
    const struct {
        engine::Rect source;
        engine::Rect destination;
        RectOffsetF expected;
    } cases[] = {
        {{0, 0, 100, 50}, {10, 5, 80, 40}, {10, 10, 5, 5}},
        {{3, 4, 5, 6}, {3, 4, 5, 6}, {0, 0, 0, 0}},
        // top is measured at the high-y edge, bottom at the low-y edge
        {{0, 0, 100, 100}, {0, 20, 100, 70}, {0, 0, 10, 20}},
    };
    for (const auto& c : cases) {
        const RectOffsetF insets = RectOffsetF::FromTo(c.source, c.destination);
        // The insets are compared one by one and exactly, since == on the whole object would
        // accept small deviations.
        EXPECT_EQ(insets.left(), c.expected.left());
        EXPECT_EQ(insets.right(), c.expected.right());
        EXPECT_EQ(insets.top(), c.expected.top());
        EXPECT_EQ(insets.bottom(), c.expected.bottom());
    }
}

TEST(RectOffsetFTest, MultiplyScalesEveryInsetInPlace) {
    RectOffsetF insets(2, 4, 6, 8);
    insets.Multiply(0.5f);
    EXPECT_EQ(insets.left(), 1.0f);
    EXPECT_EQ(insets.right(), 2.0f);
    EXPECT_EQ(insets.top(), 3.0f);
    EXPECT_EQ(insets.bottom(), 4.0f);
}

// ---- Comparing ------------------------------------------------------------------------------

TEST(RectOffsetFTest, InsetsAreEqualWithinTheRelativeToleranceOfEveryInset) {
    // The smallest positive float. Around zero a relative tolerance shrinks to nothing, so a tiny
    // absolute floor takes over: a difference of 7 such steps is still equal, 8 are not.
    const float tiny = std::numeric_limits<float>::denorm_min();
    const struct {
        RectOffsetF a;
        RectOffsetF b;
        bool equal;
    } cases[] = {
        {{1, 1, 1, 1}, {1.0000005f, 1, 1, 1}, true},
        {{1, 1, 1, 1}, {1.00001f, 1, 1, 1}, false},
        {{1, 1, 1, 1}, {1, 1, 1, 1.00001f}, false},
        {{1000, 0, 0, 0}, {1000.0005f, 0, 0, 0}, true},
        {{0, 0, 0, 0}, {0, -0.0f, 0, 0}, true},
        {{0, 0, 0, 0}, {0, 0, 0, 7 * tiny}, true},
        {{0, 0, 0, 0}, {0, 0, 0, 8 * tiny}, false},
        {{0, 0, 0, 0}, {0, 0, 1e-30f, 0}, false},
        {{std::nanf(""), 0, 0, 0}, {std::nanf(""), 0, 0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.ToString() + " vs " + c.b.ToString());
        EXPECT_EQ(c.a.Equals(c.b), c.equal);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
        // The tolerance must not depend on which operand comes first, so the swapped comparison
        // has to agree.
        EXPECT_EQ(c.b == c.a, c.equal);
    }
}

TEST(RectOffsetFTest, InsetsAlwaysEqualThemselvesEvenHoldingNaN) {
    const RectOffsetF insets(std::nanf(""), 1, 2, 3);
    // NaN differs even from itself, so this holds only if Equals recognises the same object before
    // it compares values. The copy on the next line has no such shortcut and is unequal.
    EXPECT_TRUE(insets.Equals(insets));
    EXPECT_FALSE(insets.Equals(RectOffsetF(insets)));
}

TEST(RectOffsetFTest, AbsentInsetsEqualOnlyAbsentInsets) {
    using Maybe = std::optional<RectOffsetF>;
    const struct {
        const char* name;
        Maybe a;
        Maybe b;
        bool equal;
    } cases[] = {
        {"both absent", std::nullopt, std::nullopt, true},
        {"first absent", std::nullopt, RectOffsetF(), false},
        {"second absent", RectOffsetF(), std::nullopt, false},
        {"both present and close", RectOffsetF(1, 2, 3, 4), RectOffsetF(1, 2, 3, 4.000001f), true},
        {"both present and apart", RectOffsetF(1, 2, 3, 4), RectOffsetF(1, 2, 3, 5), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
    // A present object is unequal to an absent one even when all its insets are zero. The lines
    // below also mix an optional with a plain value, which has to compile and give the same
    // answers.
    EXPECT_FALSE(RectOffsetF().Equals(std::nullopt));
    EXPECT_TRUE(Maybe(RectOffsetF()) != RectOffsetF(1, 0, 0, 0));
    EXPECT_TRUE(Maybe() != RectOffsetF());
}

TEST(RectOffsetFTest, TheHashCombinesTheExactBitsInOrder) {
    // 1.0f is 0x3F800000; the others are zero: ((0x3F800000 · 397) · 397) · 397, wrapped.
    EXPECT_EQ(RectOffsetF(1, 0, 0, 0).Hash(), static_cast<std::int32_t>(0xB5800000u));
    // The last inset is added to the combination without a further multiplication, so with zeros
    // before it the hash is just the bits of 1.0f.
    EXPECT_EQ(RectOffsetF(0, 0, 0, 1).Hash(), 0x3F800000);
    // Multiplying between the insets makes their position count; a plain sum would give both
    // objects the same hash.
    EXPECT_NE(RectOffsetF(1, 2, 0, 0).Hash(), RectOffsetF(2, 1, 0, 0).Hash());
    EXPECT_EQ(RectOffsetF().Hash(), 0);
}

TEST(RectOffsetFTest, BothZerosHashAlikeAndEveryNaNHashesAsInfinity) {
    const float inf = std::numeric_limits<float>::infinity();
    // Zero and minus zero compare equal although their bits differ, so they have to be brought to
    // one form before hashing.
    EXPECT_EQ(RectOffsetF(-0.0f, -0.0f, -0.0f, -0.0f).Hash(), 0);
    EXPECT_EQ(RectOffsetF(0, 0, 0, std::nanf("")).Hash(), RectOffsetF(0, 0, 0, inf).Hash());
    // NaN has many bit patterns. One with a flipped sign and another payload argument must still
    // end in the same hash.
    EXPECT_EQ(RectOffsetF(0, 0, 0, -std::nanf("7")).Hash(), RectOffsetF(0, 0, 0, inf).Hash());
    // The hash keeps the exact bits although equality is tolerant.
    EXPECT_NE(RectOffsetF(1, 1, 1, 1).Hash(), RectOffsetF(1.0000005f, 1, 1, 1).Hash());

    // The set uses the default hasher, so this also requires a std::hash specialisation for the
    // type that fits with ==.
    const std::unordered_set<RectOffsetF> set{RectOffsetF(1, 2, 3, 4)};
    EXPECT_EQ(set.count(RectOffsetF(1, 2, 3, 4)), 1u);
}

TEST(RectOffsetFTest, ToStringNamesEveryInset) {
    // Numbers appear in their short form: no trailing zeros, and 0.1f as 0.1 rather than with the
    // digits of its binary value.
    EXPECT_EQ(RectOffsetF(1, 2.5f, -3, 0).ToString(), "RectOffsetF (l:1 r:2.5 t:-3 b:0)");
    EXPECT_EQ(RectOffsetF(0.1f, 0, 0, 0).ToString(), "RectOffsetF (l:0.1 r:0 t:0 b:0)");
}

}  // namespace
