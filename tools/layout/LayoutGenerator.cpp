#include "LayoutGenerator.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace {

// --- Spacing, in board units
constexpr double EdgeMargin = 24;     // from the board's edge to any slot or silhouette
constexpr double SilhouetteGap = 32;  // at least this between two silhouettes
constexpr double SlotGap = 20;        // at least this between two slots of the tray
constexpr double TrayGap = 40;        // between the tray and the nearest silhouette
// From the board's bottom edge to the slots: the game draws a tray 18 units around them, which
// keeps the game's 12-unit margin from the edge like everything on the board.
constexpr double TrayEdgeMargin = 30;
constexpr double ReturnClearance = 16;     // between the return button and a silhouette
constexpr double MaxSilhouetteSize = 210;  // a few big silhouettes for the first levels
constexpr double SizeVariation = 0.08;     // silhouettes are up to 8% smaller than the biggest
constexpr double MaxNudgeX = 36;           // the hand-placed look: gentle, never a scramble
constexpr double MaxNudgeY = 28;

// SplitMix64: tiny, and the same numbers on every compiler and standard library, which the
// standard distributions do not promise.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    // In [-1, 1).
    double Signed() { return Unit() * 2 - 1; }
    // In [0, count).
    std::size_t Below(std::size_t count) { return static_cast<std::size_t>(Next() % count); }

private:
    std::uint64_t m_state;
};

// FNV-1a, so that a level's seed depends on its saved name only: inserting a level elsewhere in
// the list leaves every other board as it was.
std::uint64_t Seed(const std::string& text) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const unsigned char c : text) {
        hash = (hash ^ c) * 0x100000001B3ull;
    }
    return hash;
}

// An axis-aligned box by its edges; the generator works in these, the file holds centres.
struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double width() const { return x1 - x0; }
    double height() const { return y1 - y0; }
};

Box ToBox(const LayoutGenerator::Rect& r) {
    return {r.x - r.w / 2, r.y - r.h / 2, r.x + r.w / 2, r.y + r.h / 2};
}

bool Overlap(const Box& a, const Box& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

struct Placement {
    std::vector<Box> cells;  // each silhouette stays inside its own cell, so none can overlap
    double slack = 0;        // the room the tightest cell leaves around a silhouette
};

// The silhouettes in `rows` staggered rows over `area`, each row's cells spread evenly across
// it. A cell that reaches into the return button's corner is cut below it when a silhouette
// still fits there (`shortenTop` false); otherwise the whole top row starts right of the button.
std::optional<Placement> PlaceRows(const Box& area, const Box& returnZone, int count, int rows,
                                   double size, bool shortenTop) {
    const double rowHeight = area.height() / rows;
    if (rowHeight < size + SilhouetteGap) {
        return std::nullopt;
    }
    std::vector<double> rowStart(rows, area.x0);
    if (shortenTop) {
        rowStart[0] = std::max(area.x0, returnZone.x1 - SilhouetteGap / 2);
    }
    // Greedy: each silhouette goes to the row where it would get the widest cell.
    std::vector<int> perRow(rows, 0);
    for (int i = 0; i < count; ++i) {
        int best = 0;
        double bestPitch = -1;
        for (int r = 0; r < rows; ++r) {
            const double pitch = (area.x1 - rowStart[r]) / (perRow[r] + 1);
            if (pitch > bestPitch + 1e-9) {
                best = r;
                bestPitch = pitch;
            }
        }
        ++perRow[best];
    }
    Placement placement;
    placement.slack = 1e9;
    for (int r = 0; r < rows; ++r) {
        if (perRow[r] == 0) {
            return std::nullopt;  // an empty row would leave a hole in the board
        }
        const double pitch = (area.x1 - rowStart[r]) / perRow[r];
        const double top = area.y1 - r * rowHeight;
        for (int k = 0; k < perRow[r]; ++k) {
            Box cell{rowStart[r] + k * pitch + SilhouetteGap / 2,
                     top - rowHeight + SilhouetteGap / 2,
                     rowStart[r] + (k + 1) * pitch - SilhouetteGap / 2, top - SilhouetteGap / 2};
            if (Overlap(cell, returnZone)) {
                cell.y1 = std::min(cell.y1, returnZone.y0);
            }
            if (cell.width() < size || cell.height() < size) {
                return std::nullopt;
            }
            placement.slack =
                std::min({placement.slack, cell.width() - size, cell.height() - size});
            placement.cells.push_back(cell);
        }
    }
    return placement;
}

// Slot centres of the tray, a row along the bottom edge, for silhouettes of `size`; nothing
// when they do not fit. A row leaves the most room for silhouettes on all three shapes, and the
// pictures wait in the same place on every level.
std::optional<std::vector<LayoutGenerator::Rect>> PlaceTray(const LayoutGenerator::Board& board,
                                                            int slots, double size) {
    const double pitch = (board.width - 2 * EdgeMargin) / slots;
    if (pitch < size + SlotGap) {
        return std::nullopt;
    }
    std::vector<LayoutGenerator::Rect> tray;
    for (int j = 0; j < slots; ++j) {
        tray.push_back({-board.width / 2 + EdgeMargin + (j + 0.5) * pitch,
                        -LayoutGenerator::BoardHeight / 2 + TrayEdgeMargin + size / 2, size, size});
    }
    return tray;
}

// Where the silhouettes' cells go: the board less its margins and the tray. Cells give up half
// a gap on each side, so the area reaches half a gap past the margins.
Box SilhouetteArea(const LayoutGenerator::Board& board, double size) {
    const double halfWidth = board.width / 2;
    const double halfHeight = LayoutGenerator::BoardHeight / 2;
    const double half = SilhouetteGap / 2;
    return {-halfWidth + EdgeMargin - half, -halfHeight + TrayEdgeMargin + size + TrayGap - half,
            halfWidth - EdgeMargin + half, halfHeight - EdgeMargin + half};
}

Box ReturnZone(const LayoutGenerator::Board& board) {
    const double left = -board.width / 2;
    const double top = LayoutGenerator::BoardHeight / 2;
    return {left, top - LayoutGenerator::ReturnButtonSize - ReturnClearance,
            left + LayoutGenerator::ReturnButtonSize + ReturnClearance, top};
}

std::string Describe(const char* field, std::size_t index) {
    return std::string(field) + "[" + std::to_string(index) + "]";
}

}  // namespace

const std::vector<LayoutGenerator::Board>& LayoutGenerator::Boards() {
    // The narrowest screen each layout is chosen for, each 640 units tall: 4:3, 16:10 (the
    // game's phone threshold, 1.6) and 1.9 (its wide threshold). A layout centred on a wider
    // screen fits it too; the game checks both ends of every range.
    static const std::vector<Board> boards = {
        {"tablet", BoardHeight * 4 / 3},
        {"phone", BoardHeight * 1.6},
        {"wide", BoardHeight * 1.9},
    };
    return boards;
}

LayoutGenerator::Layout LayoutGenerator::Generate(const Board& board, const std::string& levelName,
                                                  int pictureCount, int slotCount) {
    if (pictureCount < 1 || slotCount < 1 || slotCount > pictureCount) {
        throw std::runtime_error(levelName +
                                 ": needs at least one picture and between one slot "
                                 "and as many slots as pictures");
    }
    const Box returnZone = ReturnZone(board);
    // The biggest size at which the tray and the silhouettes both fit wins.
    for (double size = MaxSilhouetteSize; size >= MinSilhouetteSize; size -= 1) {
        const auto tray = PlaceTray(board, slotCount, size);
        if (!tray) {
            continue;
        }
        const Box area = SilhouetteArea(board, size);
        std::optional<Placement> best;
        for (int rows = 1; rows <= pictureCount; ++rows) {
            for (const bool shortenTop : {false, true}) {
                auto placement = PlaceRows(area, returnZone, pictureCount, rows, size, shortenTop);
                if (placement && (!best || placement->slack > best->slack + 1e-9)) {
                    best = std::move(placement);
                }
            }
        }
        if (!best) {
            continue;
        }

        Random random(Seed(levelName + "/" + board.name));
        // Deal the pictures over the cells in a shuffled order, so that the first pictures
        // dealt are not all found in the top row.
        std::vector<std::size_t> cellOf(pictureCount);
        for (std::size_t i = 0; i < cellOf.size(); ++i) {
            cellOf[i] = i;
        }
        for (std::size_t i = cellOf.size(); i > 1; --i) {
            std::swap(cellOf[i - 1], cellOf[random.Below(i)]);
        }

        Layout layout;
        layout.sources = *tray;
        for (int i = 0; i < pictureCount; ++i) {
            const Box& cell = best->cells[cellOf[i]];
            const double side =
                std::max(MinSilhouetteSize, std::floor(size * (1 - SizeVariation * random.Unit())));
            const double roomX = std::min((cell.width() - side) / 2, MaxNudgeX);
            const double roomY = std::min((cell.height() - side) / 2, MaxNudgeY);
            const double x = (cell.x0 + cell.x1) / 2 + roomX * random.Signed();
            const double y = (cell.y0 + cell.y1) / 2 + roomY * random.Signed();
            // Whole units read better in the file; the cells leave half a gap for the rounding.
            layout.destinations.push_back({std::round(x), std::round(y), side, side});
        }
        // Every slot must hold the biggest silhouette of the level.
        double biggest = 0;
        for (const Rect& r : layout.destinations) {
            biggest = std::max(biggest, r.w);
        }
        for (Rect& slot : layout.sources) {
            slot = {std::round(slot.x), std::round(slot.y), biggest, biggest};
        }
        return layout;
    }
    throw std::runtime_error(levelName + ": " + std::to_string(pictureCount) + " pictures and " +
                             std::to_string(slotCount) + " slots do not fit the " + board.name +
                             " board at the smallest size; give the level fewer pictures");
}

std::string LayoutGenerator::Check(const Board& board, const Layout& layout) {
    const Box boardBox{-board.width / 2, -BoardHeight / 2, board.width / 2, BoardHeight / 2};
    const Box returnButton{boardBox.x0, boardBox.y1 - ReturnButtonSize,
                           boardBox.x0 + ReturnButtonSize, boardBox.y1};
    auto inside = [&](const Box& b) {
        return b.x0 >= boardBox.x0 && b.x1 <= boardBox.x1 && b.y0 >= boardBox.y0 &&
               b.y1 <= boardBox.y1;
    };
    double biggestW = 0, biggestH = 0;
    for (std::size_t i = 0; i < layout.destinations.size(); ++i) {
        const Rect& r = layout.destinations[i];
        const Box b = ToBox(r);
        biggestW = std::max(biggestW, r.w);
        biggestH = std::max(biggestH, r.h);
        const std::string name = Describe("destinations", i);
        if (std::min(r.w, r.h) < MinSilhouetteSize) {
            return name + " is smaller than a finger needs";
        }
        if (!inside(b)) {
            return name + " is outside the board";
        }
        if (Overlap(b, returnButton)) {
            return name + " overlaps the return button";
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (Overlap(b, ToBox(layout.destinations[j]))) {
                return name + " overlaps " + Describe("destinations", j);
            }
        }
        for (std::size_t j = 0; j < layout.sources.size(); ++j) {
            if (Overlap(b, ToBox(layout.sources[j]))) {
                return name + " overlaps " + Describe("sources", j);
            }
        }
    }
    for (std::size_t i = 0; i < layout.sources.size(); ++i) {
        const Rect& r = layout.sources[i];
        const Box b = ToBox(r);
        const std::string name = Describe("sources", i);
        if (r.w < biggestW || r.h < biggestH) {
            return name + " is smaller than the biggest silhouette";
        }
        if (!inside(b)) {
            return name + " is outside the board";
        }
        if (Overlap(b, returnButton)) {
            return name + " overlaps the return button";
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (Overlap(b, ToBox(layout.sources[j]))) {
                return name + " overlaps " + Describe("sources", j);
            }
        }
    }
    return {};
}
