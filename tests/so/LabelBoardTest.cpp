// The places of the diagram labels on screen: labels of elements drawn close together (the rows
// of a nailed wall) stand clear of one another and inside the view, and keep their places while
// the camera stays.

#include "so/LabelBoard.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using so::LabelBoard;
using so::LabelBox;

/// A label of four lines of about 55 characters (an element's label) with its first baseline at
/// (x, y).
LabelBox labelAt(float x, float y) { return {x, y - 48.0f, x + 340.0f, y + 10.0f}; }

TEST(LabelBoard, LabelsOfCloseElementsStandApartAndInsideTheView) {
    const SbVec2s viewport(1100, 800);
    const SbMatrix camera = SbMatrix::identity();
    const struct {
        const char* name;
        float x, y, dy;
    } cases[] = {
        {"five nails 40 px apart", 400, 300, 40},
        {"five nails near the right edge", 1000, 300, 40},
        {"five nails at the top, touching", 200, 795, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LabelBoard board;
        std::vector<LabelBox> placed;
        int keys[5];
        for (int i = 0; i < 5; ++i) {
            const LabelBox own = labelAt(c.x, c.y + c.dy * static_cast<float>(i));
            const SbVec2f offset = board.place(&keys[i], own, viewport, camera);
            placed.push_back(own.moved(offset[0], offset[1]));
        }
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const LabelBox& b = placed[i];
            EXPECT_GE(b.left, 0.0f);
            EXPECT_GE(b.bottom, 0.0f);
            EXPECT_LE(b.right, 1100.0f);
            EXPECT_LE(b.top, 800.0f);
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(b.overlaps(placed[j])) << i << " over " << j;
        }
        // The first label keeps its own place beside its anchor when it fits there.
        if (c.x + 340.0f < 1100.0f && c.y + 10.0f < 800.0f) {
            EXPECT_FLOAT_EQ(placed[0].left, c.x);
            EXPECT_FLOAT_EQ(placed[0].top, c.y + 10.0f);
        }
        // Drawn again under the same camera, every label stays where it was.
        for (int i = 0; i < 5; ++i) {
            const LabelBox own = labelAt(c.x, c.y + c.dy * static_cast<float>(i));
            const SbVec2f offset = board.place(&keys[i], own, viewport, camera);
            EXPECT_FLOAT_EQ(own.moved(offset[0], offset[1]).bottom,
                            placed[static_cast<std::size_t>(i)].bottom);
        }
        EXPECT_EQ(board.size(), 5u);
        // Another camera places them anew; a label taken away leaves the board.
        SbMatrix zoomed = SbMatrix::identity();
        zoomed.setScale(2.0f);
        board.place(&keys[0], labelAt(c.x, c.y), viewport, zoomed);
        EXPECT_EQ(board.size(), 1u);
        board.forget(&keys[0]);
        EXPECT_EQ(board.size(), 0u);
    }
}

} // namespace
